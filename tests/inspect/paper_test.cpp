// Which paper a page is laid out for: the option's, or the locale's.
#include "inspect/paper.h"

#include <gtest/gtest.h>

// The territory decides, not the language: en_CA and fr_CA both give Letter, while en_GB gives A4.
// Encoding and modifier play no part, and a lower-case territory counts as well.
TEST(Paper, ALocaleOfALetterCountryPrintsOnLetter) {
  struct Case {
    const char* locale;
    CPaper paper;
  };
  // The last rows fix the fallback to A4: no territory at all ("C", "en", "USA"), or one that
  // merely begins like a listed one ("en_USA").
  const Case cases[] = {
      {"en_US.UTF-8", CPaper::kLetter},
      {"en_US", CPaper::kLetter},
      {"es_US.utf8", CPaper::kLetter},
      {"en_CA.UTF-8", CPaper::kLetter},
      {"fr_CA", CPaper::kLetter},
      {"es_MX.UTF-8", CPaper::kLetter},
      {"fil_PH", CPaper::kLetter},
      {"en_PH.UTF-8", CPaper::kLetter},
      {"es_CL.UTF-8", CPaper::kLetter},
      {"es_CO", CPaper::kLetter},
      {"es_VE@euro", CPaper::kLetter},
      {"es_PR.UTF-8", CPaper::kLetter},
      {"en_us.utf8", CPaper::kLetter},
      {"en_GB.UTF-8", CPaper::kA4},
      {"de_DE.UTF-8", CPaper::kA4},
      {"fr_FR@euro", CPaper::kA4},
      {"es_ES", CPaper::kA4},
      {"pt_BR.UTF-8", CPaper::kA4},
      {"en_AU.UTF-8", CPaper::kA4},
      {"C", CPaper::kA4},
      {"C.UTF-8", CPaper::kA4},
      {"POSIX", CPaper::kA4},
      {"", CPaper::kA4},
      {"en", CPaper::kA4},
      {"USA", CPaper::kA4},
      {"en_USA", CPaper::kA4},
  };
  for (const auto& c : cases) EXPECT_EQ(c.paper, PaperOfLocale(c.locale)) << c.locale;
}

// Null stands for an unset variable, and an empty one is passed over in the same way. The first
// that has a value settles it even if that gives A4: de_DE in the second place beats en_US in the
// third.
TEST(Paper, TheFirstOfLcAllLcPaperAndLangThatIsSetDecides) {
  struct Case {
    const char* lcAll;
    const char* lcPaper;
    const char* lang;
    CPaper paper;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, CPaper::kA4},
      {nullptr, nullptr, "en_US.UTF-8", CPaper::kLetter},
      {nullptr, "de_DE.UTF-8", "en_US.UTF-8", CPaper::kA4},
      {nullptr, "en_CA.UTF-8", "de_DE.UTF-8", CPaper::kLetter},
      {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", CPaper::kA4},
      {"en_US.UTF-8", "de_DE.UTF-8", nullptr, CPaper::kLetter},
      {"", "", "en_US.UTF-8", CPaper::kLetter},
      {"", "", "", CPaper::kA4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.paper, PaperOfEnvironment(c.lcAll, c.lcPaper, c.lang))
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcPaper ? c.lcPaper : "-") << " "
        << (c.lang ? c.lang : "-");
}

// The whole text must match apart from case, so "letters" and "a4 " with its trailing space give
// no value.
TEST(Paper, TheOptionNamesEitherPaperInAnyCase) {
  EXPECT_EQ(CPaper::kA4, ParsePaper("a4"));
  EXPECT_EQ(CPaper::kA4, ParsePaper("A4"));
  EXPECT_EQ(CPaper::kLetter, ParsePaper("letter"));
  EXPECT_EQ(CPaper::kLetter, ParsePaper("LETTER"));
  for (const char* other : {"", "a5", "legal", "letters", "a4 ", "us"})
    EXPECT_FALSE(ParsePaper(other).has_value()) << other;
  // What an @page rule and the layout take.
  EXPECT_EQ("A4", SizeOf(CPaper::kA4).m_cssName);
  // Sizes are in millimetres and compared exactly, without a tolerance.
  EXPECT_EQ(297.0, SizeOf(CPaper::kA4).m_height);
  EXPECT_EQ("letter", SizeOf(CPaper::kLetter).m_cssName);
  EXPECT_EQ(215.9, SizeOf(CPaper::kLetter).m_width);
}
