// key.h: one key as the line editor sees it: a character code, or a key that has none.
#pragma once

#include <cstdint>
#include <utility>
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

/* ===== What the run control makes of a key, before the line editor sees it ===== */

// The keys the keyboard monitor acts on as it sees them.
enum class MonitorRole : std::uint8_t {
  kNone,   // queued for the input (or, while paused, as while_paused says)
  kBreak,  // Ctrl+Break: a break, or the end of a pause; swallowed
  kPause,  // the pause key: a pause unless paused already; swallowed
  kEcho,   // Ctrl+PrtSc: switches the printer echo, and is passed on as well
};

// What a key that the monitor does not act on does while the run is paused.
enum class WhilePaused : std::uint8_t {
  kResumes,    // ends the pause and is swallowed: a letter, a digit, most keys
  kPassesOn,   // goes to the keyboard buffer, and the pause goes on
  kSwallowed,  // nothing at all, and the pause goes on
};

struct KeyTraits {
  MonitorRole monitor = MonitorRole::kNone;
  WhilePaused while_paused = WhilePaused::kResumes;
  bool ends_key_wait = true;  // counts as the key of the closing key wait
};

// Every key not listed has the default traits; every character code has them.
inline constexpr std::pair<KeyName, KeyTraits> kKeyTraits[] = {
    {KeyName::kCtrlBreak, {MonitorRole::kBreak, WhilePaused::kSwallowed, false}},
    {KeyName::kPause, {MonitorRole::kPause, WhilePaused::kSwallowed, false}},
    {KeyName::kCtrlPrintScreen, {MonitorRole::kEcho, WhilePaused::kPassesOn, true}},
    {KeyName::kShift, {MonitorRole::kNone, WhilePaused::kPassesOn, false}},
    {KeyName::kCtrl, {MonitorRole::kNone, WhilePaused::kPassesOn, false}},
    {KeyName::kAlt, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
    {KeyName::kInsert, {MonitorRole::kNone, WhilePaused::kSwallowed, true}},
    {KeyName::kCapsLock, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
    {KeyName::kNumLock, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
    {KeyName::kScrollLock, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
};

constexpr KeyTraits traits_of(const Key& key) {
  if (const auto* name = std::get_if<KeyName>(&key)) {
    for (const auto& [named, traits] : kKeyTraits) {
      if (named == *name) return traits;
    }
  }
  return {};
}

}  // namespace equalg::console
