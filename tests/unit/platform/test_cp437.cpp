// test_cp437.cpp: the code page 437 table, its UTF-8 form and its reverse.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string_view>

namespace equalg::platform {
namespace {

struct GlyphCase {
  std::uint8_t byte;
  char32_t cp;
  std::string_view utf8;
  std::string_view why;
};

constexpr GlyphCase kGlyphs[] = {
    {0x00, U' ', " ", "the byte 0 shows as a blank"},
    {0x01, U'\u263A', "\xE2\x98\xBA", "first picture of the control range"},
    {0x07, U'\u2022', "\xE2\x80\xA2", "the bell's picture"},
    {0x0D, U'\u266A', "\xE2\x99\xAA", "carriage return's picture"},
    {0x1B, U'\u2190', "\xE2\x86\x90", "escape's picture"},
    {0x1F, U'\u25BC', "\xE2\x96\xBC", "last picture of the control range"},
    {0x20, U' ', " ", "the blank"},
    {0x41, U'A', "A", "ASCII"},
    {0x7E, U'~', "~", "last ASCII character"},
    {0x7F, U'\u2302', "\xE2\x8C\x82", "DEL's picture, the house"},
    {0x80, U'\u00C7', "\xC3\x87", "first of the upper half"},
    {0x8A, U'\u00E8', "\xC3\xA8", "è of the program's texts"},
    {0x97, U'\u00F9', "\xC3\xB9", "ù of the program's texts"},
    {0x9E, U'\u20A7', "\xE2\x82\xA7", "peseta sign"},
    {0xB3, U'\u2502', "\xE2\x94\x82", "box drawing"},
    {0xDB, U'\u2588', "\xE2\x96\x88", "full block"},
    {0xE1, U'\u00DF', "\xC3\x9F", "sharp s, not beta"},
    {0xE6, U'\u00B5', "\xC2\xB5", "micro sign"},
    {0xFA, U'\u00B7', "\xC2\xB7", "middle dot"},
    {0xFF, U'\u00A0', "\xC2\xA0", "no-break space"},
};

TEST(Cp437, GlyphsAndTheirUtf8) {
  for (const auto& c : kGlyphs) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(cp437_to_unicode(c.byte), c.cp);
    std::string out = "x";
    append_utf8(out, c.byte);
    EXPECT_EQ(out, "x" + std::string(c.utf8)) << "appends, keeping what was there";
  }
}

TEST(Cp437, EveryByteComesBackFromItsCharacter) {
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(byte)), byte) << "byte " << b;
  }
  EXPECT_EQ(unicode_to_cp437(U' '), 0x20) << "the blank is 32, not 0";
}

TEST(Cp437, CharactersWithoutAByte) {
  constexpr char32_t kNone[] = {
      U'\u0000', U'\u0001', U'\u001F', U'\u007F',  // code page 437 has pictures there
      U'\u0083',                                   // a C1 control
      U'\u20AC',                                   // euro sign
      U'\u00E3',                                   // ã: not in the code page
      U'\U0001F600',                               // beyond the basic plane
  };
  for (char32_t cp : kNone) {
    EXPECT_EQ(unicode_to_cp437(cp), std::nullopt) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

}  // namespace
}  // namespace equalg::platform
