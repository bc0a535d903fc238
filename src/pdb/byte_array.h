// The byte buffer every record of the output is built in, and the helpers
// that put numbers and fixed text fields into it. Every number of more than
// one byte in a Palm database is big-endian, so the helpers write the most
// significant byte first, one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using CByteArray = std::vector<std::uint8_t>;

inline void AppendU8(CByteArray& out, std::uint8_t value) { out.push_back(value); }

inline void AppendU16(CByteArray& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

inline void AppendU24(CByteArray& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>((value >> 16) & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

inline void AppendU32(CByteArray& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  AppendU24(out, value);
}

inline void AppendZeros(CByteArray& out, std::size_t count) { out.insert(out.end(), count, 0); }

inline void AppendBytes(CByteArray& out, std::string_view bytes) {
  // As bytes, so that the copy is one block move rather than a conversion
  // of each char.
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data());
  out.insert(out.end(), first, first + bytes.size());
}

// A fixed text field of `width` bytes: the text, then zero bytes to the
// end of the field. A text of `width` bytes or more is cut to width - 1, so
// the field always ends with at least one zero byte.
inline void AppendFixedText(CByteArray& out, std::string_view text, std::size_t width) {
  if (width == 0) return;
  const std::size_t kept = text.size() < width ? text.size() : width - 1;
  AppendBytes(out, text.substr(0, kept));
  AppendZeros(out, width - kept);
}
