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

}  // namespace
}  // namespace equalg::platform
