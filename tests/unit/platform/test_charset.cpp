// test_charset.cpp: code page 437 in the terminal's character set.
#include "platform/charset.h"

#include <gtest/gtest.h>

namespace equalg::platform {
namespace {

TEST(Charset, Utf8NeedsNoTable) {
  EXPECT_FALSE(glyphs_for_codeset("UTF-8").has_value());
}

TEST(Charset, SingleByteSets) {
  struct Case {
    const char* codeset;
    std::uint8_t byte;
    const char* sent;
    const char* why;
  };
  const Case cases[] = {
      {"ISO-8859-1", 'A', "A", "ASCII as it is"},
      {"ISO-8859-1", 0x8A, "\xE8", "è, in the program's texts"},
      {"ISO-8859-1", 0x97, "\xF9", "ù"},
      {"ISO-8859-1", 0xB0, "?", "a shade block Latin-1 lacks"},
      {"ISO-8859-1", 0x01, "?", "the picture of a control byte"},
      {"ANSI_X3.4-1968", 0x8A, "?", "the C locale: ASCII only"},
      {"ANSI_X3.4-1968", '~', "~", "ASCII as it is"},
      {"NO-SUCH-CHARSET", 0x8A, "?", "a set iconv does not know: ASCII only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto glyphs = glyphs_for_codeset(c.codeset);
    ASSERT_TRUE(glyphs.has_value());
    EXPECT_EQ((*glyphs)[c.byte], c.sent);
  }
}

TEST(Charset, LocaleNameAsPosixOrdersTheVariables) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    std::string_view name;
    const char* why;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "", "none set"},
      {nullptr, nullptr, "it_IT.UTF-8", "it_IT.UTF-8", "LANG alone"},
      {nullptr, "en_US.ISO-8859-1", "it_IT.UTF-8", "en_US.ISO-8859-1", "LC_CTYPE before LANG"},
      {"C", "en_US.ISO-8859-1", "it_IT.UTF-8", "C", "LC_ALL before both"},
      {"", "", "it_IT.UTF-8", "it_IT.UTF-8", "an empty variable counts as unset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ctype_locale_name(c.lc_all, c.lc_ctype, c.lang), c.name);
  }
}

TEST(Charset, ScreenCodesetOfALocale) {
  struct Case {
    std::string_view name;
    const char* installed;
    const char* codeset;
    const char* why;
  };
  const Case cases[] = {
      {"", "ANSI_X3.4-1968", "UTF-8", "no locale named: the C locale, taken as UTF-8"},
      {"C", "ANSI_X3.4-1968", "UTF-8", "the C locale named"},
      {"POSIX", "ANSI_X3.4-1968", "UTF-8", "the POSIX locale named"},
      {"C.UTF-8", "UTF-8", "UTF-8", "the C library's UTF-8 locale"},
      {"en_US.ISO-8859-1", "ISO-8859-1", "ISO-8859-1", "a single-byte set, installed"},
      {"en_US", "ISO-8859-1", "ISO-8859-1", "the set an installed locale has without naming it"},
      {"de_DE.ISO-8859-15@euro", nullptr, "ISO-8859-15", "not installed: the set its name gives"},
      {"en_US.UTF-8", nullptr, "UTF-8", "not installed, UTF-8 named"},
      {"fr_FR", nullptr, "UTF-8", "not installed, no set named: the C locale's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(screen_codeset(c.name, c.installed), c.codeset);
  }
}

}  // namespace
}  // namespace equalg::platform
