// The words that must read nowhere in any grid of a run (--forbid), read
// once a run from their file, one a line, as the converter reads a source:
// blank and comment lines passed over, the encoding judged on the words
// alone, blanks around a word dropped. A word is kept out in each form the
// grids' letters can take (--case): as written, and in the capitals and
// small letters of the handheld's character set. Their automaton is built
// once and serves every puzzle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generate/letter_case.h"
#include "generate/line_error.h"
#include "generate/word_automaton.h"

class CForbiddenWords {
 public:
  // No word is forbidden.
  CForbiddenWords() = default;

  // Reads the words of `bytes`, a file's contents, in the forms `letterCase`
  // gives the grids. A fault has the line of the file it is on.
  static std::optional<CLineError> Read(std::string_view bytes, CLetterCase letterCase,
                                        CForbiddenWords& words);

  const CWordAutomaton& Automaton() const { return m_automaton; }
  bool IsEmpty() const { return m_forms.empty(); }
  // The length of the longest form, 0 for none.
  std::size_t Longest() const { return m_longest; }

  struct CFound {
    // The form found, in Palm Latin, and its word's line in the file.
    std::string_view m_form;
    std::uint32_t m_line = 0;
    // True when it reads backwards where it was found.
    bool m_backwards = false;
  };
  // The forbidden word that ends where `state` of the automaton was
  // reached, or none.
  std::optional<CFound> EndingAt(CWordAutomaton::CState state) const;
  // The first forbidden word that `text` spells, either way round.
  std::optional<CFound> FindIn(std::string_view text) const;

 private:
  struct CForm {
    std::string m_text;
    std::uint32_t m_line = 0;
  };
  void Build();

  std::vector<CForm> m_forms;
  // Each form forwards and backwards: pattern 2i is form i, 2i + 1 its
  // reverse.
  std::vector<std::string> m_reversed;
  CWordAutomaton m_automaton;
  std::size_t m_longest = 0;
};
