// test_key_decoder.cpp: terminal bytes to keys, each case also cut at every point.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace equalg::platform {
namespace {

using console::Key;
using console::KeyName;
using Keys = std::vector<Key>;

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Feeds the bytes in two parts, cut at `cut`, then lets the escape timeout pass if a key
// still waits: the keys must not depend on how the reads split the input.
Keys decode_cut(std::string_view in, std::size_t cut) {
  KeyDecoder d;
  Keys got;
  feed(d, bytes_of(in.substr(0, cut)), got);
  feed(d, bytes_of(in.substr(cut)), got);
  if (pending(d)) escape_timeout(d, got);
  EXPECT_FALSE(pending(d));
  return got;
}

struct DecodeCase {
  std::string_view bytes;
  Keys keys;
  std::string_view why;
};

void expect_decodes(const std::vector<DecodeCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      EXPECT_EQ(decode_cut(c.bytes, cut), c.keys) << "cut at " << cut;
    }
    // And one byte at a time.
    KeyDecoder d;
    Keys got;
    for (char ch : c.bytes) feed(d, bytes_of(std::string_view(&ch, 1)), got);
    if (pending(d)) escape_timeout(d, got);
    EXPECT_EQ(got, c.keys) << "byte at a time";
  }
}

constexpr Key byte(std::uint8_t code) { return Key{code}; }  // the key of a byte

TEST(KeyDecoder, ControlBytesAreTheirOwnKeys) {
  for (int code = 1; code < 32; ++code) {
    if (code == 0x1B) continue;  // ESC starts sequences; see LoneEscape
    const char ch = static_cast<char>(code);
    EXPECT_EQ(decode_cut(std::string_view(&ch, 1), 0), Keys{byte(static_cast<std::uint8_t>(code))})
        << "code " << code;
  }
}

TEST(KeyDecoder, PrintableAsciiAndDelete) {
  expect_decodes({
      {"a", {byte('a')}, "a letter"},
      {" ", {byte(' ')}, "the blank"},
      {"~", {byte('~')}, "last printable"},
      {"\x7f", {byte(8)}, "DEL is Backspace, as Linux terminals send it"},
      {"ab\x7f" "c", {byte('a'), byte('b'), byte(8), byte('c')}, "several keys in one read"},
  });
}

TEST(KeyDecoder, Utf8BecomesCodePage437) {
  expect_decodes({
      {"\xC3\xA8", {byte(0x8A)}, "è"},
      {"\xC3\xB9", {byte(0x97)}, "ù"},
      {"\xE2\x98\xBA", {byte(0x01)}, "☺ types the byte 1"},
      {"\xE2\x8C\x82", {byte(0x7F)}, "⌂ types the character 127"},
      {"\xC2\xA0", {byte(0xFF)}, "no-break space"},
      {"\xE2\x96\x88", {byte(0xDB)}, "full block, three bytes"},
      {"\xE2\x82\xAC", {}, "€ has no code page 437 form: ignored"},
      {"\xF0\x9F\x98\x80", {}, "four-byte character without a form"},
      {"a\xE2\x82\xAC" "b", {byte('a'), byte('b')}, "a dropped character leaves its neighbours"},
  });
}

TEST(KeyDecoder, BrokenUtf8IsDropped) {
  expect_decodes({
      {"\x80", {}, "a stray continuation byte"},
      {"\xC3" "a", {byte('a')}, "a lead byte cut short by ASCII"},
      {"\xC3\x1b[A", {KeyName::kUp}, "a lead byte cut short by a sequence"},
      {"\xC0\xAF", {}, "overlong form of /"},
      {"\xE0\x80\xAF", {}, "overlong three-byte form"},
      {"\xED\xA0\x80", {}, "a surrogate"},
      {"\xF4\x90\x80\x80", {}, "above U+10FFFF"},
      {"\xFF", {}, "never a UTF-8 byte"},
      {"\xC3", {}, "half a character at the timeout"},
  });
}

TEST(KeyDecoder, KeysWithoutAByteOfTheirOwn) {
  expect_decodes({
      {std::string_view("\0", 1), {KeyName::kCtrl2}, "NUL is Ctrl+2 (also Ctrl+Space)"},
      {"\x1b\x03", {KeyName::kCtrlBreak}, "Alt+Ctrl+C"},
      {"\x1b\x13", {KeyName::kPause}, "Alt+Ctrl+S"},
      {"\x1b\x10", {KeyName::kCtrlPrintScreen}, "Alt+Ctrl+P"},
      {"\xC2\x83", {KeyName::kCtrlBreak}, "Alt+Ctrl+C with the eighth bit set (U+0083)"},
      {"\xC2\x93", {KeyName::kPause}, "Alt+Ctrl+S with the eighth bit set (U+0093)"},
      {"\xC2\x90", {KeyName::kCtrlPrintScreen}, "Alt+Ctrl+P with the eighth bit set (U+0090)"},
      {"\x1b\x01", {KeyName::kOther}, "another Alt+Ctrl key"},
      {"\xC2\x81", {KeyName::kOther}, "another C1 character"},
      {"\x1b[57362u", {KeyName::kPause}, "kitty: Pause"},
      {"\x1b[57362;5u", {KeyName::kCtrlBreak}, "kitty: Ctrl+Pause is Ctrl+Break"},
      {"\x1b[57362;65u", {KeyName::kPause}, "kitty: Pause with Caps Lock on"},
      {"\x1b[57361;5u", {KeyName::kCtrlPrintScreen}, "kitty: Ctrl+Print Screen"},
      {"\x1b[57361u", {KeyName::kOther}, "kitty: Print Screen alone prints nothing here"},
      {"\x1b[57360;5u", {KeyName::kPause}, "kitty: Ctrl+Num Lock is the pause key"},
      {"\x1b[57359;5u", {KeyName::kCtrlBreak}, "kitty: Ctrl+Scroll Lock is Ctrl+Break"},
      {"\x1b[57360u", {KeyName::kNumLock}, "kitty: Num Lock alone"},
      {"\x1b[57358u", {KeyName::kCapsLock}, "kitty: Caps Lock"},
      {"\x1b[57362;3u", {KeyName::kOther}, "kitty: Alt+Pause"},
  });
}

TEST(KeyDecoder, AltWithACharacter) {
  expect_decodes({
      {"\x1b" "a", {KeyName::kAltCharacter}, "Alt+a"},
      {"\x1bZ", {KeyName::kAltCharacter}, "Alt+Shift+z"},
      {"\x1b" "5", {KeyName::kAltCharacter}, "Alt+5"},
      {"\x1b-", {KeyName::kAltCharacter}, "Alt+-"},
      {"\x1b=", {KeyName::kAltCharacter}, "Alt+="},
      {"\x1bO", {KeyName::kAltCharacter}, "Alt+Shift+o, once the timeout tells it from SS3"},
      {"\x1b!", {KeyName::kOther}, "Alt with punctuation"},
      {"\x1b ", {KeyName::kOther}, "Alt+Space"},
      {"\x1b\x7f", {KeyName::kOther}, "Alt+Backspace"},
      {"\x1b\xC3\xA8", {KeyName::kOther}, "Alt+è"},
      {"\x1b\xFF", {KeyName::kOther}, "ESC and a byte that starts nothing"},
  });
}

TEST(KeyDecoder, LoneEscape) {
  expect_decodes({
      {"\x1b", {byte(27)}, "Esc alone, at the timeout"},
      {"\x1b\x1b", {byte(27), byte(27)}, "Esc twice"},
      {"\x1b\x1b[A", {byte(27), KeyName::kUp}, "Esc, then an arrow"},
      {"\x1b[", {KeyName::kOther}, "Alt+[ at the timeout"},
      {"\x1b[1;5", {KeyName::kOther}, "a sequence cut short by the timeout"},
      {"\x1b[[", {KeyName::kOther}, "the Linux console's prefix alone"},
  });
  KeyDecoder d;
  Keys got;
  feed(d, bytes_of("\x1b"), got);
  EXPECT_TRUE(got.empty()) << "a lone ESC waits: it may begin a sequence";
  EXPECT_TRUE(pending(d));
  escape_timeout(d, got);
  EXPECT_EQ(got, Keys{byte(27)});
  EXPECT_FALSE(pending(d));
  escape_timeout(d, got);
  EXPECT_EQ(got, Keys{byte(27)}) << "a timeout with nothing pending adds nothing";
}

TEST(KeyDecoder, CursorKeys) {
  expect_decodes({
      {"\x1b[A", {KeyName::kUp}, "CSI form"},
      {"\x1b[B", {KeyName::kDown}, "CSI form"},
      {"\x1b[C", {KeyName::kRight}, "CSI form"},
      {"\x1b[D", {KeyName::kLeft}, "CSI form"},
      {"\x1bOA", {KeyName::kUp}, "SS3 form (application cursor keys)"},
      {"\x1bOD", {KeyName::kLeft}, "SS3 form"},
      {"\x1b[H", {KeyName::kHome}, "xterm Home"},
      {"\x1b[F", {KeyName::kEnd}, "xterm End"},
      {"\x1bOH", {KeyName::kHome}, "xterm Home, application mode"},
      {"\x1bOF", {KeyName::kEnd}, "xterm End, application mode"},
      {"\x1b[1~", {KeyName::kHome}, "Linux console and tmux Home"},
      {"\x1b[4~", {KeyName::kEnd}, "Linux console and tmux End"},
      {"\x1b[7~", {KeyName::kHome}, "rxvt Home"},
      {"\x1b[8~", {KeyName::kEnd}, "rxvt End"},
      {"\x1b[2~", {KeyName::kInsert}, "Ins"},
      {"\x1b[3~", {KeyName::kDelete}, "Del"},
      {"\x1b[5~", {KeyName::kPageUp}, "PgUp"},
      {"\x1b[6~", {KeyName::kPageDown}, "PgDn"},
      {"\x1b[Z", {KeyName::kShiftTab}, "Shift+Tab"},
  });
}

TEST(KeyDecoder, CursorKeysWithModifiers) {
  expect_decodes({
      {"\x1b[1;5D", {KeyName::kCtrlLeft}, "Ctrl+Left"},
      {"\x1b[1;5C", {KeyName::kCtrlRight}, "Ctrl+Right"},
      {"\x1b[1;5H", {KeyName::kCtrlHome}, "Ctrl+Home"},
      {"\x1b[1;5F", {KeyName::kCtrlEnd}, "Ctrl+End"},
      {"\x1b[4;5~", {KeyName::kCtrlEnd}, "Ctrl+End, tilde form"},
      {"\x1b[1;5~", {KeyName::kCtrlHome}, "Ctrl+Home, tilde form"},
      {"\x1b[5;5~", {KeyName::kCtrlPageUp}, "Ctrl+PgUp"},
      {"\x1b[6;5~", {KeyName::kCtrlPageDown}, "Ctrl+PgDn"},
      {"\x1b[1;6D", {KeyName::kCtrlLeft}, "Ctrl+Shift+Left acts as Ctrl+Left"},
      {"\x1b[1;2C", {KeyName::kRight}, "Shift+Right is Right"},
      {"\x1b[2;2~", {KeyName::kInsert}, "Shift+Ins is Ins"},
      {"\x1b[1;5A", {KeyName::kOther}, "Ctrl+Up has no action"},
      {"\x1b[3;5~", {KeyName::kOther}, "Ctrl+Del has no action"},
      {"\x1b[1;3D", {KeyName::kOther}, "Alt+Left"},
      {"\x1b[1;7C", {KeyName::kOther}, "Ctrl+Alt+Right"},
      {"\x1b[1;9C", {KeyName::kOther}, "Super+Right (kitty)"},
  });
}

TEST(KeyDecoder, FunctionKeys) {
  expect_decodes({
      {"\x1bOP", {KeyName::kFunction}, "F1, xterm"},
      {"\x1bOS", {KeyName::kFunction}, "F4, xterm"},
      {"\x1b[[A", {KeyName::kFunction}, "F1, Linux console"},
      {"\x1b[[E", {KeyName::kFunction}, "F5, Linux console"},
      {"\x1b[11~", {KeyName::kFunction}, "F1, VT220 style"},
      {"\x1b[15~", {KeyName::kFunction}, "F5"},
      {"\x1b[17~", {KeyName::kFunction}, "F6"},
      {"\x1b[21~", {KeyName::kFunction}, "F10"},
      {"\x1b[23~", {KeyName::kFunction}, "F11"},
      {"\x1b[24~", {KeyName::kFunction}, "F12"},
      {"\x1b[1;2P", {KeyName::kModifiedFunction}, "Shift+F1, xterm"},
      {"\x1b[1;5S", {KeyName::kModifiedFunction}, "Ctrl+F4, xterm"},
      {"\x1b[15;3~", {KeyName::kModifiedFunction}, "Alt+F5"},
      {"\x1b[24;2~", {KeyName::kModifiedFunction}, "Shift+F12"},
      {"\x1b[25~", {KeyName::kModifiedFunction}, "Shift+F3 on the Linux console (F13)"},
      {"\x1b[34~", {KeyName::kModifiedFunction}, "Shift+F10 on the Linux console (F20)"},
  });
}

TEST(KeyDecoder, UnknownSequencesAreConsumedWhole) {
  expect_decodes({
      {"\x1b[99~", {KeyName::kOther}, "an unknown tilde key"},
      {"\x1b[E", {KeyName::kOther}, "keypad 5"},
      {"\x1b[?1;2c", {KeyName::kOther}, "a private answer, not a key"},
      {"\x1b[200~x\x1b[201~", {KeyName::kOther, byte('x'), KeyName::kOther},
       "bracketed paste marks"},
      {"\x1bOM", {KeyName::kOther}, "keypad Enter in application mode"},
      {"\x1bO5P", {KeyName::kOther}, "SS3 with parameters"},
      {"\x1b[[Z", {KeyName::kOther}, "Linux console prefix with an unknown key"},
      {"\x1b[1;2;3;4;5;6;7;8;9A", {KeyName::kOther}, "longer than the decoder keeps"},
      {"\x1b[123456~", {KeyName::kOther}, "a number too long for any key"},
      {"\x1b[1 q", {KeyName::kOther}, "an intermediate byte"},
      {"\x1b[A\x1b[99~\x1b[B", {KeyName::kUp, KeyName::kOther, KeyName::kDown},
       "an unknown key between known ones"},
  });
}

TEST(KeyDecoder, SequencesCutShortByAnotherKey) {
  expect_decodes({
      {"\x1b[1\x03", {KeyName::kOther, byte(3)}, "a control byte ends the sequence and counts"},
      {"\x1b[\x1b[A", {KeyName::kOther, KeyName::kUp}, "ESC starts the next sequence"},
      {"\x1bO\x03", {KeyName::kAltCharacter, byte(3)}, "Alt+Shift+o, then Ctrl+C"},
      {"\x1b[[\r", {KeyName::kOther, byte(13)}, "the Linux console prefix, then Enter"},
  });
}

}  // namespace
}  // namespace equalg::platform
