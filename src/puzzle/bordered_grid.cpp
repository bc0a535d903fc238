#include "puzzle/bordered_grid.h"

#include <algorithm>

void CBorderedGrid::SetShape(std::int32_t width, std::int32_t height) {
  m_width = width;
  m_height = height;
  const std::ptrdiff_t pitch =
      std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(height) + 2, kFixedPitch);
  // Mostly the last grid's, as every grid of up to 30 rows has.
  if (pitch == m_pitch) return;
  m_pitch = pitch;
  for (std::size_t direction = 0; direction < m_strides.size(); ++direction)
    m_strides[direction] = StrideOf(direction, m_pitch);
}
