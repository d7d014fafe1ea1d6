// key_decoder.cpp: terminal input bytes to Key values. No I/O, no clock.
#include "platform/key_decoder.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/cp437.h"

namespace equalg::platform {

namespace {

using console::Key;
using console::KeyName;
using State = KeyDecoder::State;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kDel = 0x7F;
constexpr std::uint8_t kBackspace = 8;
constexpr char32_t kFirstC1 = 0x80;  // C1 characters: U+0080 .. U+009F
constexpr char32_t kLastC1 = 0x9F;

// Alt+Ctrl with a letter: ESC and the control byte, or the C1 character 0x80 + the control
// byte from a terminal that sets the eighth bit for Alt. Other Alt+Ctrl keys are kOther.
constexpr std::pair<std::uint8_t, KeyName> kAltControlKeys[] = {
    {0x03, KeyName::kCtrlBreak},        // Alt+Ctrl+C
    {0x13, KeyName::kPause},            // Alt+Ctrl+S
    {0x10, KeyName::kCtrlPrintScreen},  // Alt+Ctrl+P
};

KeyName alt_control_key(std::uint8_t control) {
  for (const auto& [code, name] : kAltControlKeys) {
    if (code == control) return name;
  }
  return KeyName::kOther;
}

// A key reported by a sequence, and what it is with each modifier held: Shift alone, Ctrl
// (with or without Shift), Alt or any other modifier.
struct SequenceKey {
  std::string_view text;  // the bytes after ESC [ or ESC O, modifier parameter left out
  KeyName plain;
  KeyName shift;
  KeyName ctrl;
  KeyName alt;
};

// Cursor-block keys: Shift gives the plain key, as on the PC's separate cursor block.
constexpr SequenceKey cursor_key(std::string_view text, KeyName plain, KeyName ctrl) {
  return {text, plain, plain, ctrl, KeyName::kOther};
}
// F1 .. F12: any modifier makes a modified function key.
constexpr SequenceKey function_key(std::string_view text) {
  return {text, KeyName::kFunction, KeyName::kModifiedFunction, KeyName::kModifiedFunction,
          KeyName::kModifiedFunction};
}
// F13 .. F20, which the Linux console sends for Shift+F3 .. Shift+F10.
constexpr SequenceKey shifted_function_key(std::string_view text) {
  return {text, KeyName::kModifiedFunction, KeyName::kModifiedFunction,
          KeyName::kModifiedFunction, KeyName::kModifiedFunction};
}
// Keys of the kitty keyboard protocol; Ctrl+Pause and Ctrl+Scroll Lock are Ctrl+Break and
// Ctrl+Num Lock is the pause key, as on the PC.
constexpr SequenceKey kitty_key(std::string_view text, KeyName plain, KeyName ctrl) {
  return {text, plain, plain, ctrl, KeyName::kOther};
}

// Bytes after ESC [, as xterm, tmux, the Linux console and kitty send them.
constexpr SequenceKey kCsiKeys[] = {
    cursor_key("A", KeyName::kUp, KeyName::kOther),
    cursor_key("B", KeyName::kDown, KeyName::kOther),
    cursor_key("C", KeyName::kRight, KeyName::kCtrlRight),
    cursor_key("D", KeyName::kLeft, KeyName::kCtrlLeft),
    cursor_key("H", KeyName::kHome, KeyName::kCtrlHome),  // xterm
    cursor_key("F", KeyName::kEnd, KeyName::kCtrlEnd),
    cursor_key("1~", KeyName::kHome, KeyName::kCtrlHome),  // Linux console, tmux
    cursor_key("4~", KeyName::kEnd, KeyName::kCtrlEnd),
    cursor_key("7~", KeyName::kHome, KeyName::kCtrlHome),  // rxvt
    cursor_key("8~", KeyName::kEnd, KeyName::kCtrlEnd),
    cursor_key("2~", KeyName::kInsert, KeyName::kOther),
    cursor_key("3~", KeyName::kDelete, KeyName::kOther),
    cursor_key("5~", KeyName::kPageUp, KeyName::kCtrlPageUp),
    cursor_key("6~", KeyName::kPageDown, KeyName::kCtrlPageDown),
    cursor_key("Z", KeyName::kShiftTab, KeyName::kOther),
    function_key("P"),  // F1 .. F4 when a modifier is held (ESC [ 1 ; 5 P)
    function_key("Q"),
    function_key("R"),
    function_key("S"),
    function_key("11~"),  // F1 .. F5, VT220 style
    function_key("12~"),
    function_key("13~"),
    function_key("14~"),
    function_key("15~"),
    function_key("17~"),  // F6 .. F12
    function_key("18~"),
    function_key("19~"),
    function_key("20~"),
    function_key("21~"),
    function_key("23~"),
    function_key("24~"),
    shifted_function_key("25~"),
    shifted_function_key("26~"),
    shifted_function_key("28~"),
    shifted_function_key("29~"),
    shifted_function_key("31~"),
    shifted_function_key("32~"),
    shifted_function_key("33~"),
    shifted_function_key("34~"),
    kitty_key("57358u", KeyName::kCapsLock, KeyName::kCapsLock),
    kitty_key("57359u", KeyName::kScrollLock, KeyName::kCtrlBreak),
    kitty_key("57360u", KeyName::kNumLock, KeyName::kPause),
    kitty_key("57361u", KeyName::kOther, KeyName::kCtrlPrintScreen),  // Print Screen
    kitty_key("57362u", KeyName::kPause, KeyName::kCtrlBreak),        // Pause
};

// Bytes after ESC O: the cursor keys in application mode and F1 .. F4.
constexpr SequenceKey kSs3Keys[] = {
    cursor_key("A", KeyName::kUp, KeyName::kOther),
    cursor_key("B", KeyName::kDown, KeyName::kOther),
    cursor_key("C", KeyName::kRight, KeyName::kCtrlRight),
    cursor_key("D", KeyName::kLeft, KeyName::kCtrlLeft),
    cursor_key("H", KeyName::kHome, KeyName::kCtrlHome),
    cursor_key("F", KeyName::kEnd, KeyName::kCtrlEnd),
    function_key("P"),
    function_key("Q"),
    function_key("R"),
    function_key("S"),
};

// Modifier parameter m: m - 1 is a mask of these (xterm, kitty).
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 4;
constexpr int kLockBits = 64 | 128;  // Caps Lock and Num Lock states (kitty): no modifiers

KeyName with_modifier(const SequenceKey& key, int modifier) {
  const int mask = (modifier - 1) & ~kLockBits;
  if (mask <= 0) return key.plain;
  // Alt (2) and kitty's Super, Hyper and Meta (8, 16, 32), with or without the others.
  if ((mask & ~(kShiftBit | kCtrlBit)) != 0) return key.alt;
  if ((mask & kCtrlBit) != 0) return key.ctrl;
  return key.shift;
}

// A CSI or SS3 sequence taken apart: ESC [ number ; modifier final. Sub-parameters after ':'
// and a third field (kitty's text) are skipped.
struct Sequence {
  int number = -1;  // -1: none given
  int modifier = 1;
  char final = 0;
};

constexpr std::size_t kMaxNumberDigits = 5;  // 57362 has five

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<Sequence> parse_sequence(std::string_view bytes) {
  Sequence s;
  s.final = bytes.back();
  const std::string_view params = bytes.substr(0, bytes.size() - 1);
  std::size_t i = 0;
  for (int field = 0;; ++field) {
    const std::size_t start = i;
    while (i < params.size() && is_digit(params[i])) ++i;
    const std::size_t digits = i - start;
    if (digits > kMaxNumberDigits || field > 2) return std::nullopt;
    if (digits > 0) {
      int value = 0;
      std::from_chars(params.data() + start, params.data() + i, value);
      if (field == 0) s.number = value;
      if (field == 1) s.modifier = value;
    }
    while (i < params.size() && (params[i] == ':' || is_digit(params[i]))) ++i;
    if (i == params.size()) return s;
    if (params[i] != ';') return std::nullopt;  // private markers and intermediates
    ++i;
  }
}

KeyName look_up(std::span<const SequenceKey> table, std::string_view text, int modifier) {
  for (const SequenceKey& key : table) {
    if (key.text == text) return with_modifier(key, modifier);
  }
  return KeyName::kOther;
}

// ESC [ 1 ; 5 C and ESC [ C are the same key: the number 1 before a letter only carries the
// modifier.
KeyName decode_csi(std::string_view bytes) {
  const std::optional<Sequence> s = parse_sequence(bytes);
  if (!s) return KeyName::kOther;
  std::array<char, kMaxNumberDigits + 1> text{};
  char* end = text.data();
  const bool letter_final = s->final != '~' && s->final != 'u';
  if (s->number >= 0 && !(letter_final && s->number == 1)) {
    end = std::to_chars(end, text.data() + kMaxNumberDigits, s->number).ptr;
  }
  *end++ = s->final;
  return look_up(kCsiKeys, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())),
                 s->modifier);
}

KeyName decode_ss3(std::string_view bytes) {
  if (bytes.size() != 1) return KeyName::kOther;
  return look_up(kSs3Keys, bytes, 1);
}

bool is_alt_character(std::uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         b == '-' || b == '=';
}

bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }  // with intermediates

class Decoder {
 public:
  Decoder(KeyDecoder& d, std::vector<Key>& out) : d_(d), out_(out) {}

  void step(std::uint8_t b) {
    switch (d_.state) {
      case State::kGround: ground(b); return;
      case State::kEscape: escape(b); return;
      case State::kCsi: csi(b); return;
      case State::kSs3: ss3(b); return;
      case State::kLinuxFunction: linux_function(b); return;
      case State::kUtf8: utf8(b); return;
    }
  }

  // What an incomplete key is when nothing more comes for it.
  void abandon() {
    const State state = d_.state;
    d_.state = State::kGround;
    switch (state) {
      case State::kGround: return;
      case State::kEscape: emit(std::uint8_t{kEsc}); return;
      case State::kSs3:
        emit(d_.length == 0 && !d_.too_long ? KeyName::kAltCharacter : KeyName::kOther);
        return;
      case State::kCsi:
      case State::kLinuxFunction: emit(KeyName::kOther); return;
      case State::kUtf8:
        if (d_.after_escape) emit(KeyName::kOther);
        return;
    }
  }

 private:
  void emit(Key key) { out_.push_back(key); }

  void ground(std::uint8_t b) {
    if (b == kEsc) {
      d_.state = State::kEscape;
    } else if (b == kDel) {
      emit(kBackspace);  // what Linux terminals send for Backspace
    } else if (b == 0) {
      emit(KeyName::kCtrl2);  // terminals send NUL for Ctrl+2 (and Ctrl+Space)
    } else if (b < 0x80) {
      emit(b);  // every control byte keeps its code
    } else {
      start_utf8(b, false);
    }
  }

  void escape(std::uint8_t b) {
    if (b == kEsc) {
      emit(std::uint8_t{kEsc});  // the first was the Esc key; the second starts anew
      return;
    }
    if (b == '[' || b == 'O') {
      d_.state = b == '[' ? State::kCsi : State::kSs3;
      d_.length = 0;
      d_.too_long = false;
      return;
    }
    if (b >= 0x80) {
      start_utf8(b, true);
      return;
    }
    d_.state = State::kGround;
    if (b < 0x20) {
      emit(alt_control_key(b));
    } else {
      emit(is_alt_character(b) ? KeyName::kAltCharacter : KeyName::kOther);
    }
  }

  void csi(std::uint8_t b) {
    if (b == '[' && d_.length == 0 && !d_.too_long) {
      d_.state = State::kLinuxFunction;
      return;
    }
    sequence_byte(b, decode_csi);
  }

  void ss3(std::uint8_t b) { sequence_byte(b, decode_ss3); }

  void sequence_byte(std::uint8_t b, KeyName (*decode)(std::string_view)) {
    if (is_parameter(b)) {
      keep(b);
    } else if (is_final(b)) {
      keep(b);
      d_.state = State::kGround;
      emit(d_.too_long ? KeyName::kOther
                       : decode(std::string_view(d_.sequence.data(), d_.length)));
    } else {
      abandon();  // an ESC or a control byte cuts the sequence short, and counts itself
      step(b);
    }
  }

  void keep(std::uint8_t b) {
    if (d_.length == d_.sequence.size()) {
      d_.too_long = true;
    } else {
      d_.sequence[d_.length++] = static_cast<char>(b);
    }
  }

  void linux_function(std::uint8_t b) {
    if (b >= 0x20 && b <= 0x7E) {
      d_.state = State::kGround;
      emit(b >= 'A' && b <= 'E' ? KeyName::kFunction : KeyName::kOther);  // F1 .. F5
    } else {
      abandon();
      step(b);
    }
  }

  // Lead byte: how many continuation bytes follow and which second bytes are allowed.
  void start_utf8(std::uint8_t b, bool after_escape) {
    d_.after_escape = after_escape;
    d_.seen_second = false;
    d_.second_low = 0x80;
    d_.second_high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      d_.code_point = b & 0x1Fu;
      d_.continuations = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      d_.code_point = b & 0x0Fu;
      d_.continuations = 2;
      if (b == 0xE0) d_.second_low = 0xA0;   // no overlong form
      if (b == 0xED) d_.second_high = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
      d_.code_point = b & 0x07u;
      d_.continuations = 3;
      if (b == 0xF0) d_.second_low = 0x90;   // no overlong form
      if (b == 0xF4) d_.second_high = 0x8F;  // nothing above U+10FFFF
    } else {
      d_.state = State::kGround;  // not a lead byte: dropped
      if (after_escape) emit(KeyName::kOther);
      return;
    }
    d_.state = State::kUtf8;
  }

  void utf8(std::uint8_t b) {
    const std::uint8_t low = d_.seen_second ? 0x80 : d_.second_low;
    const std::uint8_t high = d_.seen_second ? 0xBF : d_.second_high;
    if (b < low || b > high) {
      abandon();  // the broken character is dropped; the byte counts on its own
      step(b);
      return;
    }
    d_.seen_second = true;
    d_.code_point = (d_.code_point << 6) | (b & 0x3Fu);
    if (--d_.continuations == 0) {
      d_.state = State::kGround;
      character(d_.code_point);
    }
  }

  void character(char32_t cp) {
    if (d_.after_escape) {
      emit(KeyName::kOther);  // Alt with a character beyond ASCII
    } else if (cp >= kFirstC1 && cp <= kLastC1) {
      emit(alt_control_key(static_cast<std::uint8_t>(cp - kFirstC1)));
    } else if (const auto byte = unicode_to_cp437(cp)) {
      emit(*byte);
    }
    // A character with no code page 437 form is dropped without a sound.
  }

  KeyDecoder& d_;
  std::vector<Key>& out_;
};

}  // namespace

void feed(KeyDecoder& decoder, std::span<const std::uint8_t> bytes, std::vector<Key>& out) {
  Decoder d(decoder, out);
  for (std::uint8_t b : bytes) d.step(b);
}

void escape_timeout(KeyDecoder& decoder, std::vector<Key>& out) { Decoder(decoder, out).abandon(); }

bool pending(const KeyDecoder& decoder) { return decoder.state != State::kGround; }

}  // namespace equalg::platform
