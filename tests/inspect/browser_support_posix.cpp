/*
 * Finds Chromium and the poppler tools, drives them as child processes and turns what they write
 * into values a test can compare. A page goes in through Run, which Print uses to make a PDF;
 * ReadPdf then takes the words and their boxes from that PDF, and RenderGrey its pixels. Both
 * readers dereference what FindOnPath returns, so MissingPageTools has to come back empty before
 * they are called. Print, ReadPdf and RenderGrey record a failing tool as a non-fatal test failure
 * and still return.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "inspect/browser_support.h"

namespace fs = std::filesystem;

namespace {

// A number attribute of a pdftotext -bbox line: `name="12.5"`.
double Attribute(const std::string& line, const std::string& name) {
  // The leading space keeps a name from matching the tail of a longer one. The 3 skips that space,
  // the equals sign and the opening quote; atof then stops at the closing quote. A missing
  // attribute reads as 0.
  const std::size_t at = line.find(" " + name + "=\"");
  return at == std::string::npos ? 0 : std::atof(line.c_str() + at + name.size() + 3);
}

std::string DecodeEntities(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    bool decoded = false;
    for (const auto& [entity, character] : kEntities) {
      // One pass, so the result of a decoding is not decoded again: "&amp;lt;" becomes "&lt;" and
      // stays so. After a match, i moves on by the entity's length less one, since the loop adds
      // the last step.
      if (text.compare(i, std::strlen(entity), entity) == 0) {
        out += character;
        i += std::strlen(entity) - 1;
        decoded = true;
        break;
      }
    }
    if (!decoded) out += text[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> FindOnPath(const std::vector<std::string>& names) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path ? path : "/usr/bin:/bin");
  std::string directory;
  // Directories are the outer loop, so an earlier directory wins over an earlier name. An empty
  // PATH gives no directory and so no result; the default applies just when PATH is unset.
  while (std::getline(directories, directory, ':')) {
    for (const auto& name : names) {
      const fs::path candidate = fs::path(directory) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindChromium() {
  // The variable wins over PATH and is taken as it stands, so a wrong path shows up when the
  // browser is run, not here.
  if (const char* given = std::getenv("PLEXARY_CHROMIUM")) return given;
  return FindOnPath({"chromium", "chromium-browser"});
}

bool BrowserRequired() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, whereas "0" or "false" counts as set.
    return value != nullptr && *value != '\0';
  };
  return set("CI") || set("PLEXARY_REQUIRE_BROWSER");
}

std::string MissingPageTools() {
  std::string missing;
  if (!FindChromium()) missing = "chromium is not installed";
  if (!FindOnPath({"pdftotext"}) || !FindOnPath({"pdftoppm"}))
    missing +=
        std::string(missing.empty() ? "" : "; ") + "pdftotext and pdftoppm are not installed";
  if (!missing.empty())
    missing +=
        " (on Debian: apt-get install chromium fonts-dejavu-core poppler-utils, or run "
        "bash .ci/test.sh)";
  return missing;
}

CProgramResult CHeadlessChromium::Run(const std::vector<std::string>& extra, const fs::path& page) {
  // The counter gives every run a profile directory of its own, "profile-1" for the first, so that
  // no state or lock of one run reaches the next.
  const fs::path profile = m_scratch.Path() / ("profile-" + std::to_string(++m_runs));
  fs::create_directory(profile);
  std::vector<std::string> arguments = {"300",
                                        m_program,
                                        "--headless",
                                        "--disable-gpu",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--disable-quic",
                                        "--user-data-dir=" + profile.string()};
  // Chromium refuses to start as root with its sandbox on, which is the usual case in a container.
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back("file://" + page.string());
  // The first argument, 300, is the limit in seconds for timeout, which ends a browser that hangs
  // and reports it through its exit status. The page path has to be absolute to make a valid file
  // URL.
  return RunProgram("/usr/bin/timeout", arguments);
}

void CHeadlessChromium::Print(const fs::path& page, const fs::path& pdf) {
  // Untagged, which prints a grid of thousands of cells in a third of the
  // time and lays it out the same.
  const CProgramResult run = Run(
      {"--no-pdf-header-footer", "--disable-pdf-tagging", "--print-to-pdf=" + pdf.string()}, page);
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  EXPECT_TRUE(fs::exists(pdf)) << run.m_stderr;
}

std::string CPdfPage::Text() const {
  std::string text;
  for (const auto& word : m_words) text += (text.empty() ? "" : " ") + word.m_text;
  return text;
}

namespace {

// pdftotext -raw -bbox of `extra` (pages, an area) as pages of words.
std::vector<CPdfPage> ReadWords(const fs::path& pdf, std::vector<std::string> extra) {
  extra.insert(extra.begin(), {"-raw", "-bbox"});
  // The options must stand before the file name, and "-" as the output sends the text to stdout.
  extra.insert(extra.end(), {pdf.string(), "-"});
  const CProgramResult run = RunProgram(*FindOnPath({"pdftotext"}), extra);
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  std::vector<CPdfPage> pages;
  std::istringstream lines(run.m_stdout);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("<page ") != std::string::npos) {
      CPdfPage page;
      page.m_width = Attribute(line, "width");
      page.m_height = Attribute(line, "height");
      pages.push_back(std::move(page));
    } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
      // The word lies between the end of its opening tag and the closing tag. Its own angle
      // brackets are entities at this point, so the first '>' is the tag's.
      const std::size_t open = line.find('>') + 1;
      const std::size_t close = line.rfind("</word>");
      pages.back().m_words.push_back({DecodeEntities(line.substr(open, close - open)),
                                      Attribute(line, "xMin"), Attribute(line, "yMin"),
                                      Attribute(line, "xMax"), Attribute(line, "yMax")});
    }
  }
  return pages;
}

}  // namespace

std::vector<CPdfPage> ReadPdf(const fs::path& pdf) {
  // pdftotext keeps 50,000 words of a page and drops the rest unseen, also
  // from their boxes; only its plain text keeps to an area, so a page near
  // that is read again in bands, each well below it.
  constexpr std::size_t kNearTheCap = 45000;
  constexpr int kBands = 4;
  std::vector<CPdfPage> pages = ReadWords(pdf, {});
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (pages[p].m_words.size() < kNearTheCap) continue;
    const std::string number = std::to_string(p + 1);
    // Rounded up so that the bands reach the bottom edge: a height of 841.89 gives 841 / 4 + 1 =
    // 211, and four bands cover 844. Points serve as pixels here because pdftotext measures an
    // area at 72 dpi by default.
    const int band = static_cast<int>(pages[p].m_height) / kBands + 1;
    pages[p].m_capped = true;
    for (int b = 0; b < kBands; ++b) {
      const CProgramResult run =
          RunProgram(*FindOnPath({"pdftotext"}),
                     {"-raw", "-f", number, "-l", number, "-x", "0", "-y", std::to_string(b * band),
                      "-W", std::to_string(static_cast<int>(pages[p].m_width) + 1), "-H",
                      std::to_string(band), pdf.string(), "-"});
      EXPECT_EQ(0, run.m_status) << run.m_stderr;
      pages[p].m_bandText += run.m_stdout;
    }
  }
  return pages;
}

CGreyImage RenderGrey(const fs::path& pdf, int page, int dpi, const CScratchDir& scratch) {
  const fs::path prefix = scratch.Path() / ("grey-" + std::to_string(page));
  const std::string number = std::to_string(page);
  const CProgramResult run = RunProgram(
      *FindOnPath({"pdftoppm"}), {"-gray", "-singlefile", "-r", std::to_string(dpi), "-f", number,
                                  "-l", number, pdf.string(), prefix.string()});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  CGreyImage image;
  // Pixels for each PDF point, of which an inch has 72: 144 dpi gives 2.
  image.m_scale = dpi / 72.0;
  // A binary PGM: "P5", the width and height, the largest value, one byte
  // a pixel.
  const std::string file = ReadFileBytes(prefix.string() + ".pgm");
  std::istringstream header(file);
  std::string magic;
  int largest = 0;
  header >> magic >> image.m_width >> image.m_height >> largest;
  EXPECT_EQ("P5", magic);
  EXPECT_EQ(255, largest);
  // After the last number tellg stands on the single whitespace byte that ends the header. For
  // "P5\n612 792\n255\n" it is 14, and the pixels begin at 15.
  const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  image.m_pixels.assign(file.begin() + static_cast<std::ptrdiff_t>(start), file.end());
  EXPECT_EQ(static_cast<std::size_t>(image.m_width) * static_cast<std::size_t>(image.m_height),
            image.m_pixels.size());
  return image;
}
