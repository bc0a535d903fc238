/*
 * Builds one JSON document by appending to a single string that is handed from helper to helper,
 * so the text must be written strictly in order. DatabaseJson writes the outer object and leaves
 * the nested lists to AppendPuzzle and AppendBucket. Texts take one of two paths by encoding: Palm
 * Latin bytes are converted and come out as ASCII, while UTF-8 names pass through with little
 * change.
 */
#include "database_json.h"

#include <cstdio>
#include <string_view>

#include "source/palm_latin.h"

namespace {

void AppendEscape(std::string& out, char32_t character) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(character));
  out += escape;
}

// A string of Palm Latin bytes, every byte one character.
void AppendPalmText(std::string& out, std::string_view bytes) {
  out += '"';
  for (const char byte : bytes) {
    // Where char is signed, byte 0xE9 would be negative; the cast makes it 233 before the lookup.
    const char32_t character = PalmLatinToUnicode(static_cast<std::uint8_t>(byte));
    if (character == '"' || character == '\\') {
      out += '\\';
      out += static_cast<char>(character);
    } else if (character >= 0x20 && character < 0x7F) {
      out += static_cast<char>(character);
    } else {
      AppendEscape(out, character);
    }
  }
  out += '"';
}

// A string already in UTF-8.
void AppendUtf8Text(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      // Bytes from 0x80 up belong to multi-byte sequences and must not come here; the unsigned
      // comparison keeps them out.
      AppendEscape(out, static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  out += '"';
}

// The name is not escaped, so it must hold no quote or backslash; the callers pass literals.
void AppendNumber(std::string& out, std::string_view name, std::size_t value) {
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(value);
}

void AppendPuzzle(std::string& out, const CPuzzleView& puzzle, std::string_view name) {
  out += "{\"name\":";
  AppendUtf8Text(out, name);
  out += ',';
  AppendNumber(out, "width", puzzle.m_width);
  out += ',';
  AppendNumber(out, "height", puzzle.m_height);
  out += ",\"grid\":";
  AppendPalmText(out, puzzle.m_grid);
  out += ",\"words\":[";
  for (std::size_t i = 0; i < puzzle.m_placements.size(); ++i) {
    const CDecodedPlacement placement = puzzle.m_placements[i];
    out += i == 0 ? "{\"word\":" : ",{\"word\":";
    AppendPalmText(out, SpellPlacement(puzzle, placement));
    out += ',';
    AppendNumber(out, "column", placement.m_column);
    out += ',';
    AppendNumber(out, "row", placement.m_row);
    out += ',';
    AppendNumber(out, "length", placement.m_length);
    out += ',';
    AppendNumber(out, "direction", placement.m_direction);
    out += '}';
  }
  out += "]}";
}

void AppendBucket(std::string& out, const CBucketView& bucket) {
  out += '{';
  AppendNumber(out, "length", bucket.m_wordLength);
  out += ",\"words\":[";
  bool first = true;
  for (const CEntryView& entry : bucket.m_entries) {
    out += first ? "{\"word\":" : ",{\"word\":";
    first = false;
    AppendPalmText(out, entry.m_word);
    out += ",\"text\":";
    AppendPalmText(out, entry.m_text);
    out += '}';
  }
  out += "]}";
}

}  // namespace

std::string DatabaseJson(const CDatabaseView& database, const std::vector<std::string>& names) {
  std::string out = "{\"name\":";
  AppendPalmText(out, database.m_header.m_name);
  out += ",\"info\":";
  AppendPalmText(out, database.m_catalogue.m_info);
  out += ",\"puzzles\":[";
  const auto& puzzles = database.m_catalogue.m_puzzles;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    if (i > 0) out += ',';
    // With two names, the third puzzle is called "Puzzle 3". Either branch yields a temporary
    // string that lives until the call returns, which keeps the view passed on valid.
    AppendPuzzle(out, puzzles[i], i < names.size() ? names[i] : "Puzzle " + std::to_string(i + 1));
  }
  out += "],\"buckets\":[";
  for (std::size_t i = 0; i < database.m_buckets.size(); ++i) {
    if (i > 0) out += ',';
    AppendBucket(out, database.m_buckets[i]);
  }
  out += "]}\n";
  return out;
}
