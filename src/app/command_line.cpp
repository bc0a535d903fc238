#include "app/command_line.h"

#include <algorithm>

#include "platform/source_file.h"
#include "source/palm_latin.h"

namespace {

constexpr std::string_view kDefaultSource = "plexary.txt";
constexpr std::size_t kTitleLength = 79;
constexpr std::string_view kOptionSeparators = "/- ";

constexpr std::string_view kCheckOption = "check";
constexpr std::string_view kForceOption = "force";

constexpr std::string_view kBadCaseOption =
    "Invalid character case modifier, use -wu[pper] or -wl[ower]!";

constexpr std::string_view kUsage =
    R"(Usage: plexary [SOURCE [OPTION...]]

Converts a word-game source file (word-search puzzles and/or a word list)
into a Palm OS database, <title>.pdb, for the handheld game.

SOURCE is always the first argument; without it plexary reads plexary.txt
in the working directory. The title, and so the output file name, is SOURCE
up to its first ".txt" (or ".TXT"), unless the source sets it with #title.

The source, one directive a line (";" starts a comment line):
  #title "Animals"       names the database; #Info "text" describes it
  #puzzle "Farm"         starts a puzzle: the grid rows follow, one a line
  #puzzle_words          then the words hidden in the grid, one a line,
  #puzzle_end            each in any of the eight directions
  #words                 last: to the end of the file, a word, TAB, a text

Options (after SOURCE; "-", "/" or nothing in front, any order: "wu" is -wu;
but a word that looks like a file, ending in .txt, holding a "/" or naming a
file or folder, sets no option and is refused as a second source):
  -r<chars>  remove these characters from every word of the word section;
             S stands for a space and M for a minus
  -wu        upper-case the words of the word section
  -wl        lower-case the words of the word section
  -s         silent: print nothing, only set the exit status
  --check    check the source and report as usual, but write no file
  -f         replace <title>.pdb even when it is no Palm database
             (also --force)

  --help     print this text (also -h, -? or /?)
  --version  print the version

Example: animals.txt holds
  #title "Animals"
  #puzzle "Farm"
  CAT
  ODE
  WEB
  #puzzle_words
  CAT
  COW
  #puzzle_end
  #words
  dog<TAB>a loyal pet
and "plexary animals.txt -wu" writes Animals.pdb.

The database replaces an earlier <title>.pdb only once it is complete, and
only when that file is a Palm database (or empty), unless -f is given; a
symbolic link is followed and the file it names replaced.

Errors and warnings read FILE:LINE: error: TEXT, which editors jump to.
Exit status: 0 when the database was written, 1 on any failure.
The source format is described in plexary(5) and in README.md
()" PLEXARY_DOC_PLACE R"().
)";

constexpr std::string_view kVersion = "plexary " PLEXARY_VERSION "\n";

// The command line's blanks: every byte from 1 to 32.
bool IsCommandLineBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

std::string ExpandStripSet(std::string_view spelled) {
  std::string set(spelled);
  // The option separators cut tokens, so a space and a minus are spelled
  // as S and M.
  std::replace(set.begin(), set.end(), 'S', ' ');
  std::replace(set.begin(), set.end(), 'M', '-');
  return set;
}

std::string UnknownOption(std::string_view spelled) {
  return "Unknown option \"" + std::string(spelled) + "\" ignored.";
}

// A word that begins with "--" is one long option, up to the next space;
// the one-letter grammar would take "--dry-run" for -r with "un".
void ParseLongOption(std::string_view name, std::string_view spelled, CCommandLine& parsed) {
  if (name == kCheckOption) {
    parsed.m_options.m_check = true;
  } else if (name == kForceOption) {
    parsed.m_options.m_force = true;
  } else {
    parsed.m_warnings.push_back(UnknownOption(spelled));
  }
}

// Takes the short option `token`, typed as `spelled`, into `parsed`;
// false for a fault, which ends the parse.
bool ParseShortOption(std::string_view token, std::string_view spelled, CCommandLine& parsed) {
  COptions& into = parsed.m_options;
  switch (token[0]) {
    case 'r':
      into.m_stripSet = ExpandStripSet(token.substr(1));
      return true;
    case 's':
      into.m_silent = true;
      return true;
    case 'f':
      into.m_force = true;
      return true;
    case 'w':
      if (token.size() > 1 && token[1] == 'u') {
        into.m_caseMode = CCaseMode::kUpper;
      } else if (token.size() > 1 && token[1] == 'l') {
        into.m_caseMode = CCaseMode::kLower;
      } else {
        parsed.m_error = kBadCaseOption;
        return false;
      }
      return true;
    default:
      parsed.m_warnings.push_back(UnknownOption(spelled));
      return true;
  }
}

// Takes the options behind the path into `parsed`; the first fault ends
// the parse with m_error set.
void ParseOptions(std::string_view options, CCommandLine& parsed) {
  std::size_t position = 0;
  for (;;) {
    const std::size_t previousEnd = position;
    position = options.find_first_not_of(kOptionSeparators, position);
    if (position == std::string_view::npos) return;
    // The word the token stands in: from behind the last space.
    const std::size_t space = options.rfind(' ', position);
    const std::size_t wordStart = space == std::string_view::npos ? 0 : space + 1;
    const std::size_t wordEnd = std::min(options.find(' ', position), options.size());
    if (position == wordStart + 2 && options.substr(wordStart, 2) == "--") {
      ParseLongOption(options.substr(position, wordEnd - position),
                      options.substr(wordStart, wordEnd - wordStart), parsed);
      position = wordEnd;
      continue;
    }
    const std::size_t end =
        std::min(options.find_first_of(kOptionSeparators, position), options.size());
    const std::size_t spelledStart = std::max(wordStart, previousEnd);
    if (!ParseShortOption(options.substr(position, end - position),
                          options.substr(spelledStart, end - spelledStart), parsed))
      return;
    position = end;
  }
}

// A word of the one-string grammar behind the path, quotes removed, and
// where it lies in the text, quotes and all.
struct CWord {
  std::string m_text;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
};

// The words of the one-string grammar behind the path: separated by
// blanks, a double-quoted stretch belonging to its word.
std::vector<CWord> WordsIn(std::string_view text) {
  std::vector<CWord> words;
  CWord word;
  bool quoted = false;
  bool inWord = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (!quoted && IsCommandLineBlank(c)) {
      if (inWord) {
        word.m_end = at;
        words.push_back(std::move(word));
      }
      word = CWord{};
      inWord = false;
      continue;
    }
    if (!inWord) word.m_begin = at;
    inWord = true;
    if (c == '"') {
      quoted = !quoted;
    } else {
      word.m_text.push_back(c);
    }
  }
  if (inWord) {
    word.m_end = text.size();
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (CWord& word : WordsIn(text)) words.push_back(std::move(word.m_text));
  return words;
}

// The option text without the words that look like a file, which set no
// option: each is blanked where it lies, so the others keep their place.
std::string WithoutFileNames(std::string_view options) {
  std::string kept(options);
  for (const CWord& word : WordsIn(options)) {
    if (LooksLikeAFile(word.m_text))
      std::fill(kept.begin() + static_cast<std::ptrdiff_t>(word.m_begin),
                kept.begin() + static_cast<std::ptrdiff_t>(word.m_end), ' ');
  }
  return kept;
}

// The title a path gives: its first 79 bytes, but never part of a
// character of a path typed in UTF-8, then cut before ".txt" or ".TXT".
std::string TitleOf(std::string_view path) {
  std::size_t length = std::min(path.size(), kTitleLength);
  if (length < path.size() && IsMultiByteUtf8(path)) {
    while (length > 0 && (static_cast<unsigned char>(path[length]) & 0xC0) == 0x80) --length;
  }
  std::string title(path.substr(0, length));
  std::size_t cut = title.find(".txt");
  if (cut == std::string::npos) cut = title.find(".TXT");
  if (cut != std::string::npos) title.resize(cut);
  return title;
}

// A command line typed in UTF-8 spells the characters to strip in UTF-8,
// but the words they are stripped from are Palm Latin.
void ConvertStripSet(std::string_view wholeLine, CCommandLine& parsed) {
  if (!IsMultiByteUtf8(wholeLine)) return;
  const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(parsed.m_options.m_stripSet);
  if (conversion.m_fault != CConversionFault::kNone)
    parsed.m_error = DescribeConversionFault(conversion);
}

// The rest of the parse, once the path is known.
CCommandLine Complete(std::string_view path, std::string_view options, std::string_view wholeLine) {
  CCommandLine parsed;
  parsed.m_options.m_sourcePath = path;
  ParseOptions(options, parsed);
  if (!parsed.m_error.empty()) return parsed;
  parsed.m_options.m_title = TitleOf(path);
  ConvertStripSet(wholeLine, parsed);
  return parsed;
}

}  // namespace

bool LooksLikeAFile(std::string_view word) {
  if (word.empty() || word.front() == '-' || word.front() == '/') return false;
  if (word.ends_with(".txt") || word.ends_with(".TXT")) return true;
  if (word.find_first_of("/\\") != std::string_view::npos) return true;
  return KindOfPath(std::string(word)) != CPathKind::kNothing;
}

CCommandLine ParseCommandLine(std::string_view commandLine) {
  if (commandLine.empty()) return Complete(kDefaultSource, "", "");
  std::size_t start = 0;
  while (start < commandLine.size() && IsCommandLineBlank(commandLine[start])) ++start;
  std::size_t end;
  std::size_t options;
  if (start < commandLine.size() && commandLine[start] == '"') {
    ++start;
    end = std::min(commandLine.find('"', start), commandLine.size());
    options = std::min(end + 1, commandLine.size());
  } else {
    // Only the space ends an unquoted path; a tab belongs to it.
    end = std::min(commandLine.find(' ', start), commandLine.size());
    options = end;
  }
  CCommandLine parsed = Complete(commandLine.substr(start, end - start),
                                 WithoutFileNames(commandLine.substr(options)), commandLine);
  parsed.m_words = WordsOf(commandLine.substr(options));
  return parsed;
}

CCommandLine ParseArguments(std::span<const char* const> arguments) {
  if (arguments.empty()) return Complete(kDefaultSource, "", "");
  // A space is a separator of the options, so it joins them safely.
  std::string options;
  for (const char* argument : arguments.subspan(1))
    if (!LooksLikeAFile(argument)) options.append(" ").append(argument);
  const std::string_view path = arguments[0];
  const std::string wholeLine = std::string(path) + options;
  CCommandLine parsed = Complete(path, options, wholeLine);
  parsed.m_words.assign(arguments.begin() + 1, arguments.end());
  return parsed;
}

std::optional<std::string> InformationRequest(std::span<const char* const> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::string_view only = arguments[0];
  if (only == "--help" || only == "-h" || only == "-?" || only == "/?") return std::string(kUsage);
  if (only == "--version") return std::string(kVersion);
  return std::nullopt;
}

std::optional<std::string> InformationRequest(std::string_view commandLine) {
  const std::vector<std::string> words = WordsOf(commandLine);
  if (words.size() != 1) return std::nullopt;
  const char* const only[] = {words[0].c_str()};
  return InformationRequest(only);
}
