// One source saved in 8-bit, in UTF-8 and in UTF-8 behind a byte order
// mark, each read from a mapped file and through a pipe: six ways that take
// different paths through the reader (lines taken as they lie, converted
// many at a time, copied from a stream) and must give one database and one
// set of messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/palm_latin.h"
#include "support/conversion.h"
#include "support/fifo_conversion.h"
#include "support/scratch_dir.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Word lines in Palm Latin, a quarter of their letters accented, some
// with CR LF, enough of them to fill several reads of a pipe.
std::string AccentedWords(std::size_t count) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz\xE0\xE7\xE8\xE9\xEA\xF1\xF6\xFC";
  std::uint32_t state = 7;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  const auto letter = [&] {
    return next() % 4 == 0 ? kLetters[26 + next() % 8] : kLetters[next() % 26];
  };
  std::string lines = "#words\n";
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t n = 3 + next() % 12; n > 0; --n) lines += letter();
    lines += '\t';
    for (std::size_t n = 20 + next() % 40; n > 0; --n) lines += next() % 6 == 0 ? ' ' : letter();
    lines += letter();
    lines += i % 7 == 0 ? "\r\n" : "\n";
  }
  return lines;
}

std::string AsciiWords(std::size_t count) {
  std::string lines = "#words\n";
  for (std::size_t i = 0; i < count; ++i)
    lines += std::string(3 + i % 12, static_cast<char>('a' + i % 26)) + "\tword number " +
             std::to_string(i) + "\n";
  return lines;
}

struct CForm {
  std::string m_name;
  std::string m_source;
  bool m_pipe;
};

// The six forms of `palmLatin`.
std::vector<CForm> FormsOf(const std::string& palmLatin) {
  const std::string utf8 = PalmLatinToUtf8(palmLatin);
  std::vector<CForm> forms;
  for (const bool pipe : {false, true}) {
    const std::string way = pipe ? ", through a pipe" : ", from a file";
    forms.push_back({"8-bit" + way, palmLatin, pipe});
    forms.push_back({"UTF-8" + way, utf8, pipe});
    forms.push_back(
        {"UTF-8 with a byte order mark" + way, std::string(kByteOrderMark) + utf8, pipe});
  }
  return forms;
}

// What a run showed, each message's quotes of the source in UTF-8: an
// 8-bit source's are its Palm Latin bytes. The outcome names the database
// file in UTF-8 either way.
std::vector<std::string> ShownInUtf8(const CConversion& run, bool eightBit) {
  std::vector<std::string> shown = run.m_shown;
  if (eightBit)
    for (std::string& text : shown) text = PalmLatinToUtf8(text);
  shown.push_back(run.m_outcome);
  return shown;
}

}  // namespace

TEST(EveryForm, GivesTheSameDatabaseAndTheSameMessages) {
  struct Case {
    std::string m_name;
    std::string m_source;  // in Palm Latin
    std::string m_options;
  };
  const std::string ascii = AsciiWords(6000);
  const std::string accentedRows =
      "#puzzle \"\xC9t\xE9\"\n\xC9T\xC9Z\n\xC0"
      "BCD\n\xDC\xD6\xC4X\n#puzzle_words\n\xC9T\xC9\n\xC4\xD6\xDC\n\xC9T\xC9\n#puzzle_end\n";
  const std::vector<Case> cases = {
      {"a quarter of the letters accented", AccentedWords(5000), ""},
      {"the same, every word in upper case", AccentedWords(3000), "-wu"},
      {"ASCII but for the first word", "#words\ncaf\xE9\tnoir\n" + ascii.substr(7), ""},
      {"ASCII but for the last word",
       ascii + "cr\xE8me\tbr\xFBl\xE9"
               "e\n",
       ""},
      {"ASCII but for a word far in", ascii + "cr\xE8me\n" + ascii.substr(7), ""},
      {"ASCII throughout", ascii, ""},
      {"accents in comments and blank lines only",
       "; \xE9t\xE9\n" + ascii + "\n  \n; \xE0 la fin\n", ""},
      {"a title, an info and puzzles before the words",
       "#title \"Caf\xE9\"\n#Info \"Trouvez les mots fran\xE7"
       "ais\"\n" +
           accentedRows + AccentedWords(500),
       ""},
      {"lines near the longest, of accented letters",
       "#words\n" + std::string(500, '\xE9') + "\t" + std::string(10, '\xE0') + "\n" +
           std::string(511, '\xFC') + "\n" + ascii.substr(7),
       ""},
      {"a line one character too long, far in",
       AccentedWords(2000) + std::string(512, '\xE9') + "\n" + ascii.substr(7), ""},
      {"a NUL line behind accented words",
       AccentedWords(2000) + "ab" + std::string(1, '\0') + "c\n" + ascii.substr(7), ""},
      {"a repeated accented puzzle word and a directive among the words",
       accentedRows + AccentedWords(300) + "  #words\n" + AccentedWords(300).substr(7), ""},
      {"an unknown directive with an accent", "#mot\xE9 \"x\"\n", ""},
      {"an empty word behind accented words", AccentedWords(1000) + " \tonly a text\n", ""},
      {"no line feed at the end", AccentedWords(1000) + "fin\xE9", ""},
      {"0x1A ends the source",
       AccentedWords(1000) + "\x1A"
                             "caf\xE9\n",
       ""},
  };
  for (const Case& c : cases) {
    const std::vector<CForm> forms = FormsOf(c.m_source);
    CScratchDir first;
    const CMemoryConversion expected = ConvertInMemory(first, forms[0].m_source, c.m_options);
    const std::vector<std::string> expectedShown = ShownInUtf8(expected, true);
    for (std::size_t f = 1; f < forms.size(); ++f) {
      const CForm& form = forms[f];
      const std::string where = c.m_name + ", " + form.m_name;
      CScratchDir dir;
      const CMemoryConversion run = form.m_pipe
                                        ? ConvertThroughFifo(dir, form.m_source, c.m_options)
                                        : ConvertInMemory(dir, form.m_source, c.m_options);
      EXPECT_EQ(expected.m_status, run.m_status) << where << ": " << run.Last();
      EXPECT_EQ(expectedShown, ShownInUtf8(run, f % 3 == 0)) << where;
      EXPECT_TRUE(expected.m_output.m_files == run.m_output.m_files)
          << where << ": the databases differ";
    }
  }
}
