// Every form a UTF-8 reader must tell apart, and texts that put each at
// every place against the blocks of 16 and 32 bytes that vectorised
// readers take at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CUtf8Form {
  std::string m_name;
  std::string m_bytes;
};

inline std::vector<CUtf8Form> Utf8Forms() {
  std::vector<CUtf8Form> forms = {
      {"ASCII", "a"},
      {"the smallest two-byte character", "\xC2\x80"},
      {"a C1 control the handheld has", "\xC2\x81"},
      {"no-break space", "\xC2\xA0"},
      {"e acute", "\xC3\xA9"},
      {"y diaeresis", "\xC3\xBF"},
      {"A macron", "\xC4\x80"},
      {"OE ligature", "\xC5\x92"},
      {"f hook", "\xC6\x92"},
      {"the largest two-byte character", "\xDF\xBF"},
      {"the smallest three-byte character", "\xE0\xA0\x80"},
      {"euro sign", "\xE2\x82\xAC"},
      {"the last before the surrogates", "\xED\x9F\xBF"},
      {"the first after the surrogates", "\xEE\x80\x80"},
      {"byte order mark", "\xEF\xBB\xBF"},
      {"the largest three-byte character", "\xEF\xBF\xBF"},
      {"the smallest four-byte character", "\xF0\x90\x80\x80"},
      {"an emoji", "\xF0\x9F\x98\x80"},
      {"a four-byte character led by F3", "\xF3\xBF\xBF\xBF"},
      {"the largest character", "\xF4\x8F\xBF\xBF"},
      {"overlong NUL", "\xC0\x80"},
      {"overlong two-byte form", "\xC1\xBF"},
      {"overlong three-byte form", "\xE0\x80\x80"},
      {"the largest overlong three-byte form", "\xE0\x9F\xBF"},
      {"overlong four-byte form", "\xF0\x80\x80\x80"},
      {"the largest overlong four-byte form", "\xF0\x8F\xBF\xBF"},
      {"the first surrogate", "\xED\xA0\x80"},
      {"the last surrogate", "\xED\xBF\xBF"},
      {"U+110000", "\xF4\x90\x80\x80"},
      {"led by F5", "\xF5\x80\x80\x80"},
      {"led by F7", "\xF7\xBF\xBF\xBF"},
      {"five-byte lead", "\xF8\x88\x80\x80\x80"},
      {"FE", "\xFE"},
      {"FF", "\xFF"},
      {"a stray continuation byte", "\x80"},
      {"the last continuation byte alone", "\xBF"},
      {"two continuation bytes", "\x80\xBF"},
      {"a two-byte lead alone", "\xC3"},
      {"a two-byte lead before ASCII",
       "\xC3"
       "a"},
      {"two leads", "\xC3\xC3"},
      {"a three-byte character broken off", "\xE2\x82"},
      {"a three-byte character broken off by ASCII",
       "\xE2\x82"
       "a"},
      {"a four-byte character broken off", "\xF0\x9F\x98"},
      {"a four-byte character broken off by a letter", "\xF0\x9F\xC3\xA9"},
      {"a Windows-1252 letter", "caf\xE9"},
  };
  // Every lead byte with the continuation bytes it takes, and every other
  // byte of 0x80 and above alone.
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    std::string bytes(1, static_cast<char>(lead));
    const int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    const char first = lead == 0xE0 ? '\xA0' : lead == 0xF0 ? '\x90' : '\xA9';
    for (int i = 0; i < continuations && lead <= 0xF4; ++i) bytes += i == 0 ? first : '\xA9';
    forms.push_back({"the byte " + std::to_string(lead) + " and what it leads", bytes});
  }
  return forms;
}

// What may stand around a form: ASCII, or two-byte letters, which put the
// ends of blocks in the middle of a character.
inline std::string Filler(std::size_t bytes, bool letters) {
  std::string filler;
  while (filler.size() + 2 <= bytes && letters) filler += "\xC3\xA9";
  filler.resize(bytes, 'x');
  return filler;
}

// `form` after `before` bytes of filler and before `after` bytes of it, for
// every `before` from 0 to 70 (across the ends of the first blocks of 16
// and 32 bytes and of a second block of 32) and some past the 128 bytes
// that ASCII is passed a step, each filler, and a few `after`s, among them
// none, so that a form ends the text too.
template <typename CVisit>
void ForEachPlacing(const std::string& form, CVisit visit) {
  std::vector<std::size_t> befores;
  for (std::size_t before = 0; before <= 70; ++before) befores.push_back(before);
  for (const std::size_t before :
       std::vector<std::size_t>{127, 128, 129, 159, 160, 255, 256, 257, 300})
    befores.push_back(before);
  for (const bool letters : {false, true}) {
    for (const std::size_t before : befores) {
      for (const std::size_t after :
           {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{40}}) {
        visit(Filler(before, letters) + form + Filler(after, letters));
      }
    }
  }
}
