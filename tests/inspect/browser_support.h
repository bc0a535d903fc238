// What the page tests need besides the tool: headless Chromium to load and
// print a page, and poppler's pdftotext and pdftoppm to read back what it
// printed. POSIX only (browser_support_posix.cpp).
//
// Where a tool is missing a test skips, except when the environment has CI
// or PLEXARY_REQUIRE_BROWSER set: there the test fails, so that a machine
// that lacks the browser can never pass the page tests by skipping them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"

// The first of `names` found executable on PATH.
std::optional<std::string> FindOnPath(const std::vector<std::string>& names);

// Chromium: PLEXARY_CHROMIUM if set, else chromium or chromium-browser on
// PATH.
std::optional<std::string> FindChromium();

// True when a missing tool must fail the test rather than skip it.
bool BrowserRequired();

// Why the test cannot run: empty when Chromium and poppler's tools are all
// there, else what is missing and how to install it.
std::string MissingPageTools();

// Skips the test, or fails it under CI, when a page tool is missing.
#define PLEXARY_NEED_PAGE_TOOLS()                    \
  do {                                               \
    const std::string missing_ = MissingPageTools(); \
    if (!missing_.empty()) {                         \
      if (BrowserRequired())                         \
        FAIL() << missing_                           \
               << ", and CI or PLEXARY_REQUIRE_"     \
                  "BROWSER is set";                  \
      GTEST_SKIP() << missing_;                      \
    }                                                \
  } while (false)

class CHeadlessChromium {
 public:
  CHeadlessChromium(std::string program, const CScratchDir& scratch)
      : m_program(std::move(program)), m_scratch(scratch) {}

  // Runs Chromium once on `page` with `extra` flags and a fresh profile.
  CProgramResult Run(const std::vector<std::string>& extra, const std::filesystem::path& page);

  // Prints `page` into `pdf` on the paper the page asks for, without the
  // browser's own header and footer. Adds a gtest failure when it fails.
  void Print(const std::filesystem::path& page, const std::filesystem::path& pdf);

 private:
  std::string m_program;
  const CScratchDir& m_scratch;
  int m_runs = 0;
};

// A word of a printed page and its box in points, from the top left.
struct CPdfWord {
  std::string m_text;
  double m_left = 0;
  double m_top = 0;
  double m_right = 0;
  double m_bottom = 0;
};

// A printed page: its size in points and its words in the order they were
// drawn (pdftotext -raw -bbox). Of a page of 50,000 words or more,
// pdftotext gives only the first 50,000 words with boxes; all its text is
// then in m_bandText, read from the top down in bands.
struct CPdfPage {
  double m_width = 0;
  double m_height = 0;
  std::vector<CPdfWord> m_words;
  bool m_capped = false;
  std::string m_bandText;

  // The words, one space between two.
  std::string Text() const;
};

std::vector<CPdfPage> ReadPdf(const std::filesystem::path& pdf);

// A page rendered in grey: `m_pixels[y * m_width + x]`, 0 black to 255
// white.
struct CGreyImage {
  int m_width = 0;
  int m_height = 0;
  std::vector<unsigned char> m_pixels;
  double m_scale = 0;  // pixels per point

  unsigned char At(int x, int y) const {
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
  }
};

// Page `page` (from 1) of `pdf` rendered in grey at `dpi` by pdftoppm.
CGreyImage RenderGrey(const std::filesystem::path& pdf, int page, int dpi,
                      const CScratchDir& scratch);
