// Makes a source from a draft: a grid for every puzzle that has none, put
// in behind its "#puzzle" line, its words written in the grid's case, and a
// comment line at the top that names the seed and the options, so that
// the same grids can be made again (a seed comment already there, from a
// source fed back, gives way to the new one). Every other byte of the
// draft stays as it was.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generate/forbidden_words.h"
#include "generate/letter_case.h"
#include "generate/line_error.h"
#include "generate/puzzle_shape.h"

struct CGenerateSettings {
  std::uint64_t m_seed = 0;
  // For the puzzles whose "#puzzle" line gives none.
  std::optional<std::uint8_t> m_directions;
  std::optional<CGridSize> m_size;
  // The letters of free cells, in Palm Latin, each as often as given; by
  // default each puzzle's own letters, as often as its words use them.
  std::optional<std::string> m_fill;
  CLetterCase m_case = CLetterCase::kUpper;
  // Words that must read nowhere, and the file they came from, for a
  // message.
  CForbiddenWords m_forbidden;
  std::string m_forbiddenFile;
  // The options that shaped the grids, quoted, for the comment line.
  std::string m_optionsText;
};

// The text of the comment line at the top of a source made with `settings`.
std::string SeedComment(const CGenerateSettings& settings);

// True when `start`, the first bytes of a file, begin with a seed comment:
// a source this program made, which -o replaces without --force.
bool IsGeneratedSource(std::string_view start);

// A made source as its pieces in order: stretches of the draft, which it
// points into and which must outlive it, and the texts put in, which it
// holds. So the source takes no more than what was put into the draft.
class CMadeSource {
 public:
  void AppendDraft(std::string_view bytes) {
    if (!bytes.empty()) m_pieces.push_back(bytes);
  }
  void AppendText(std::string text) {
    if (text.empty()) return;
    m_texts.push_back(std::move(text));
    m_pieces.push_back(m_texts.back());
  }
  void Clear() {
    m_pieces.clear();
    m_texts.clear();
  }
  bool IsEmpty() const { return m_pieces.empty(); }
  const std::vector<std::string_view>& Pieces() const { return m_pieces; }
  std::string Joined() const;

 private:
  std::vector<std::string_view> m_pieces;
  // A deque, so that a text stays where it is as more come.
  std::deque<std::string> m_texts;
};

struct CGenerated {
  // The first fault of the draft, or of a puzzle that cannot be made; the
  // source is then empty.
  std::optional<CLineError> m_fault;
  // In draft order, faults or not.
  std::vector<CLineError> m_warnings;
};

// Makes the source of `draft` into `source`, empty on a fault.
CGenerated GenerateSource(std::string_view draft, const CGenerateSettings& settings,
                          CMadeSource& source);
// The same, the source in one string.
CGenerated GenerateSource(std::string_view draft, const CGenerateSettings& settings,
                          std::string& source);
