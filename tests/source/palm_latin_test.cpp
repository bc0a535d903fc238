#include "source/palm_latin.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/utf8_decoder.h"
#include "support/bytes.h"
#include "support/utf8_forms.h"
#include "support/vector_ways.h"

namespace {

std::string AllBytes(int first, int end) {
  std::string bytes;
  for (int b = first; b < end; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// Converts `utf8` as a line would be; the converted bytes, or the message.
std::string Convert(std::string utf8, bool cutShort = false) {
  const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(utf8, cutShort);
  if (conversion.m_fault != CConversionFault::kNone) return DescribeConversionFault(conversion);
  return utf8;
}

// The conversion one character at a time, straight from the decoder and
// the table: the bytes, and how it ends.
struct CExpected {
  std::string m_bytes;
  CConversionFault m_fault = CConversionFault::kNone;
  char32_t m_character = 0;
};
CExpected ConvertByDecoder(const std::string& utf8, bool cutShort) {
  CExpected expected;
  CUtf8Decoder decoder;
  for (const char c : utf8) {
    const CUtf8Decoder::CStep step = decoder.Step(static_cast<std::uint8_t>(c));
    if (step == CUtf8Decoder::CStep::kInvalid) {
      expected.m_fault = CConversionFault::kInvalid;
      return expected;
    }
    if (step == CUtf8Decoder::CStep::kCharacter) {
      const auto byte = UnicodeToPalmLatin(decoder.Character());
      if (!byte) {
        expected.m_fault = CConversionFault::kUnmappable;
        expected.m_character = decoder.Character();
        return expected;
      }
      expected.m_bytes.push_back(static_cast<char>(*byte));
    }
  }
  if (decoder.InSequence() && !cutShort) expected.m_fault = CConversionFault::kInvalid;
  return expected;
}

}  // namespace

// Each way of converting, with vectors and without, in place and into
// storage of its own, must give what the decoder and the table give,
// character by character, wherever a form lies against the blocks: the
// same bytes up to the same fault, and the same character named.
TEST(PalmLatin, EveryWayConvertsAsTheDecoderReads) {
  const std::vector<CVectors> ways = VectorsOfThisMachine();
  for (const CUtf8Form& form : Utf8Forms()) {
    ForEachPlacing(form.m_bytes, [&](const std::string& text) {
      for (const bool cutShort : {false, true}) {
        const CExpected expected = ConvertByDecoder(text, cutShort);
        for (const CVectors vectors : ways) {
          for (const bool inPlace : {true, false}) {
            // On the heap, of their exact sizes, so that a read or a write
            // past either end shows under AddressSanitizer.
            const auto from = std::make_unique<char[]>(text.size());
            std::copy(text.begin(), text.end(), from.get());
            const auto storage = std::make_unique<char[]>(text.size());
            char* const to = inPlace ? from.get() : storage.get();
            const CUtf8Conversion conversion =
                ConvertUtf8ToPalmLatin({from.get(), text.size()}, to, cutShort, vectors);
            const std::string where = form.m_name + ", " + NameOf(vectors) +
                                      (inPlace ? " in place" : " into storage") +
                                      (cutShort ? ", cut short: " : ": ") + Hex(text);
            ASSERT_EQ(expected.m_fault, conversion.m_fault) << where;
            ASSERT_EQ(expected.m_character, conversion.m_character) << where;
            ASSERT_EQ(Hex(expected.m_bytes), Hex(std::string_view(to, conversion.m_length)))
                << where;
          }
        }
      }
    });
  }
}

TEST(PalmLatin, EveryByteRoundTripsThroughUnicode) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const char32_t character = PalmLatinToUnicode(byte);
    EXPECT_EQ(byte, UnicodeToPalmLatin(character)) << b;
    seen.insert(character);
  }
  EXPECT_EQ(256u, seen.size());

  const std::string all = AllBytes(0, 256);
  EXPECT_EQ(all, Convert(PalmLatinToUtf8(all)));
}

TEST(PalmLatin, BytesShowTheHandheldsCharacters) {
  // Written as characters, not numbers, so that a slip in the table's
  // hexadecimal shows here.
  EXPECT_EQ("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ♦♣♥♠‘’“”•–—˜™š\u009Bœ\u009D\u009EŸ",
            PalmLatinToUtf8(AllBytes(0x80, 0xA0)));
  EXPECT_EQ(
      "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
      "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
      "àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ",
      PalmLatinToUtf8(AllBytes(0xA0, 0x100)));
  EXPECT_EQ(AllBytes(0, 0x80), PalmLatinToUtf8(AllBytes(0, 0x80)));
}

TEST(PalmLatin, ConvertsUtf8InPlace) {
  struct Case {
    std::string utf8;
    std::string palmLatin;
  };
  const Case cases[] = {
      {"", ""},
      {"dog\tA loyal pet", "dog\tA loyal pet"},
      {"café", "caf\xE9"},
      {"ÉTÉ", "\xC9T\xC9"},
      {"œuf ß €",
       "\x9C"
       "uf \xDF \x80"},
      {"♦♣♥♠", "\x8D\x8E\x8F\x90"},
      {"\u0081\u009B\u009D\u009E", "\x81\x9B\x9D\x9E"},
      {"„Grüße“",
       "\x84Gr\xFC\xDF"
       "e\x93"},
      // Long ASCII runs between letters move up by the bytes saved.
      {"é0123456789abcdefé0123456789abcdefghé",
       "\xE9"
       "0123456789abcdef\xE9"
       "0123456789abcdefgh\xE9"},
      {"0123456789abcdefghijé", "0123456789abcdefghij\xE9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(c.palmLatin), Hex(Convert(c.utf8))) << c.utf8;
}

TEST(PalmLatin, CharactersTheHandheldLacksAreRefused) {
  struct Case {
    std::string utf8;
    std::string message;
  };
  const Case cases[] = {
      // Windows-1252 has these three, Palm Latin not.
      {"Žiga", "Character U+017D cannot be shown on the handheld!"},
      {"žaba", "Character U+017E cannot be shown on the handheld!"},
      {"a›b", "Character U+203A cannot be shown on the handheld!"},
      {"smile 😀", "Character U+1F600 cannot be shown on the handheld!"},
      {"一二", "Character U+4E00 cannot be shown on the handheld!"},
      {"\u0080", "Character U+0080 cannot be shown on the handheld!"},
      {"\u0100", "Character U+0100 cannot be shown on the handheld!"},
      {"\uFEFFdog", "Character U+FEFF cannot be shown on the handheld!"},
      {"\U0010FFFF", "Character U+10FFFF cannot be shown on the handheld!"},
      // The first fault of the text is the one reported.
      {"é€😀一", "Character U+1F600 cannot be shown on the handheld!"},
      {"一\xFF", "Character U+4E00 cannot be shown on the handheld!"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message, Convert(c.utf8)) << c.utf8;
}

TEST(PalmLatin, InvalidSequencesAreRefused) {
  const char* const cases[] = {
      "\x80",     // continuation byte without a lead
      "caf\xE9",  // Windows-1252
      "\xC0\xAF",
      "\xC1\xBF",          // overlong two-byte forms
      "\xE0\x80\xAF",      // overlong three-byte form
      "\xF0\x80\x80\xAF",  // overlong four-byte form
      "\xED\xA0\x80",      // surrogate half
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xC3x",
      "\xE2\x82x",  // sequence broken off by another character
      "caf\xC3",    // sequence broken off by the end
      "\xE2\x82",
      "\xEF\xBB",
  };
  for (const char* utf8 : cases) EXPECT_EQ("Line is not valid UTF-8!", Convert(utf8)) << Hex(utf8);
}

TEST(PalmLatin, TextCutShortDropsItsBrokenLastCharacter) {
  EXPECT_EQ("caf", Convert("caf\xC3", true));
  EXPECT_EQ("\x8F", Convert("♥\xE2\x99", true));
  EXPECT_EQ("Line is not valid UTF-8!", Convert("\xC3x", true));
  EXPECT_EQ("Character U+1F600 cannot be shown on the handheld!",
            Convert("\xF0\x9F\x98\x80\xF0\x9F", true));
}

TEST(PalmLatin, AFailedConversionLeavesTheStringAsItWas) {
  std::string text = "café 😀";
  ConvertUtf8ToPalmLatin(text);
  EXPECT_EQ("café 😀", text);
}

TEST(PalmLatin, MultiByteUtf8IsRecognised) {
  struct Case {
    std::string text;
    bool cutShort;
    bool multiByte;
  };
  const Case cases[] = {
      {"", false, false},
      {"words.txt -wu", false, false},
      {"words.txt -ré", false, true},
      {"\xEF\xBB\xBF", false, true},
      {"caf\xE9.txt -ré", false, false},  // one byte not UTF-8 spoils all
      {"\"😀.txt\"", false, true},         // valid, though not in Palm Latin
      {"caf\xC3", false, false},
      {"caf\xC3", true, true},
      {"cafe", true, false},
      {"\xC3x", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.multiByte, IsMultiByteUtf8(c.text, c.cutShort)) << Hex(c.text) << " " << c.cutShort;
}
