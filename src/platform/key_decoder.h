// key_decoder.h: terminal input bytes to Key values. Pushed bytes, no I/O, no clock.
//
// Every control byte 0..31 is the key with that code; DEL (0x7F) is Backspace (8). UTF-8
// characters become their code page 437 bytes (è -> 0x8A); a character without one is
// dropped. Keys with no byte of their own: Alt+Ctrl+C, Alt+Ctrl+S and Alt+Ctrl+P (ESC and the
// control byte, or the C1 characters U+0083, U+0093, U+0090) are Ctrl+Break, the pause key and
// Ctrl+PrtSc; ESC and a letter, a digit, - or = is Alt with a character; the CSI and SS3 keys
// of xterm, tmux and the Linux console become named keys, and so do the Pause and Print Screen
// keys of the kitty keyboard protocol. A sequence this decoder does not know is consumed whole
// and becomes KeyName::kOther.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/key.h"

namespace equalg::platform {

// What has been seen of a key that is not complete yet; keys split across feeds complete at
// the next feed. Start from a value-initialised KeyDecoder.
struct KeyDecoder {
  enum class State : std::uint8_t {
    kGround,
    kEscape,         // after ESC
    kCsi,            // after ESC [
    kSs3,            // after ESC O
    kLinuxFunction,  // after ESC [ [ (the Linux console's F1..F5)
    kUtf8,           // inside a multi-byte UTF-8 character
  };
  static constexpr std::size_t kMaxSequence = 16;

  State state = State::kGround;
  // CSI and SS3: the parameter and intermediate bytes seen so far, then the final byte.
  std::array<char, kMaxSequence> sequence{};
  std::uint8_t length = 0;
  bool too_long = false;  // more bytes than `sequence` holds: still consumed, then kOther
  // UTF-8: the code point so far, the continuation bytes still due, the bounds of the second
  // byte (no overlong forms, no surrogates, nothing above U+10FFFF), and whether an ESC came
  // first (Alt with a non-ASCII character).
  char32_t code_point = 0;
  std::uint8_t continuations = 0;
  std::uint8_t second_low = 0x80;
  std::uint8_t second_high = 0xBF;
  bool seen_second = false;
  bool after_escape = false;
};

// Decodes bytes, appending every completed key to out. A key still incomplete at the end of
// bytes waits in the decoder.
void feed(KeyDecoder& decoder, std::span<const std::uint8_t> bytes,
          std::vector<console::Key>& out);

// No byte came for a while: whatever is incomplete is a key of its own (a lone ESC is the key
// 27; ESC O is Alt+O; the rest of a cut sequence is kOther; half a UTF-8 character is dropped).
void escape_timeout(KeyDecoder& decoder, std::vector<console::Key>& out);

// Whether an incomplete key waits for more bytes (or for escape_timeout).
bool pending(const KeyDecoder& decoder);

}  // namespace equalg::platform
