// key.h: one key as the line editor sees it: a character code, or a key that has none.
#pragma once

#include <cstdint>
#include <variant>

namespace equalg::console {

// Keys without a character code of their own. The editor gives each its action; the
// terminal decoder maps escape sequences onto them.
enum class KeyName : std::uint8_t {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kCtrlLeft, kCtrlRight, kCtrlEnd, kCtrlHome, kCtrlPageUp, kCtrlPageDown,
  kShiftTab, kCtrl2,
  kFunction,          // F1 .. F12 alone: nothing
  kModifiedFunction,  // Shift, Ctrl or Alt with a function key: the bell
  kAltCharacter,      // Alt with a letter, a digit, - or =: the bell
  kCtrlBreak, kPause, kCtrlPrintScreen,
  kShift, kCtrl, kAlt, kCapsLock, kNumLock, kScrollLock,
  kOther,             // anything else: ignored without a sound
};

using Key = std::variant<std::uint8_t, KeyName>;  // every byte 0..255 keeps its meaning

}  // namespace equalg::console
