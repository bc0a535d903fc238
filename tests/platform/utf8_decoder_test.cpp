#include "platform/utf8_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/processor.h"
#include "support/bytes.h"
#include "support/utf8_forms.h"
#include "support/vector_ways.h"

namespace {

// The bytes of `text` before the first character that is none or breaks
// off, as the decoder tells one byte at a time.
std::size_t CountByDecoder(const std::string& text) {
  CUtf8Decoder decoder;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (decoder.Step(static_cast<std::uint8_t>(text[i]))) {
      case CUtf8Decoder::CStep::kInvalid:
        return start;
      case CUtf8Decoder::CStep::kCharacter:
        start = i + 1;
        break;
      case CUtf8Decoder::CStep::kPending:
        break;
    }
  }
  return start;
}

// True when the decoder finds a byte that is no part of a character; a
// character that breaks off at the end is none such yet.
bool HoldsAFault(const std::string& text) {
  CUtf8Decoder decoder;
  for (const char c : text)
    if (decoder.Step(static_cast<std::uint8_t>(c)) == CUtf8Decoder::CStep::kInvalid) return true;
  return false;
}

}  // namespace

// Every way of counting, with the widest vectors and without, must stop
// where the decoder finds the first fault, wherever a form lies against
// the blocks: the start of a character that is none or breaks off.
TEST(Utf8Scan, EveryWayStopsWhereTheDecoderDoes) {
  const std::vector<CVectors> ways = VectorsOfThisMachine();
  for (const CUtf8Form& form : Utf8Forms()) {
    ForEachPlacing(form.m_bytes, [&](const std::string& text) {
      // On the heap, of its exact size, so that a read past its end shows
      // under AddressSanitizer.
      const auto bytes = std::make_unique<std::uint8_t[]>(text.size());
      std::copy(text.begin(), text.end(), bytes.get());
      const std::size_t expected = CountByDecoder(text);
      for (const CVectors vectors : ways) {
        ASSERT_EQ(expected, CountLeadingUtf8(bytes.get(), text.size(), vectors))
            << form.m_name << ", " << NameOf(vectors) << ": " << Hex(text);
      }
      // The ASCII at the front, counted for a long text as for a short one.
      ASSERT_EQ(CountLeadingAscii(bytes.get(), text.size()),
                CountLeadingAsciiOfMany(bytes.get(), text.size()))
          << form.m_name << ": " << Hex(text);
    });
  }
}

// A stream's pieces may split a character anywhere: the check tells the
// whole as a single look at it does.
TEST(Utf8Scan, ACheckPieceByPieceAgreesWithOneLook) {
  for (const CUtf8Form& form : Utf8Forms()) {
    for (const bool letters : {false, true}) {
      const std::string text = Filler(21, letters) + form.m_bytes + Filler(21, letters);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
      const bool whole = CountByDecoder(text) == text.size();
      for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); second += 3) {
          CUtf8Check check;
          check.Take({bytes, first});
          check.Take({bytes + first, second - first});
          const bool taken = check.Take({bytes + second, text.size() - second});
          ASSERT_EQ(whole, check.Whole()) << form.m_name << " split at " << first << ", " << second;
          // A fault is told as soon as its piece is taken; a character
          // broken off at the end is not one yet.
          ASSERT_EQ(!HoldsAFault(text), taken)
              << form.m_name << " split at " << first << ", " << second;
        }
      }
    }
  }
}
