// key_traits.h: what the run control makes of a key before the line editor sees it: which
// keys the keyboard monitor acts on, what a key does while the run is paused, and which keys
// count for the closing key wait.
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "console/key.h"

namespace equalg::runctl {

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
inline constexpr std::pair<console::KeyName, KeyTraits> kKeyTraits[] = {
    {console::KeyName::kCtrlBreak, {MonitorRole::kBreak, WhilePaused::kSwallowed, false}},
    {console::KeyName::kPause, {MonitorRole::kPause, WhilePaused::kSwallowed, false}},
    {console::KeyName::kCtrlPrintScreen, {MonitorRole::kEcho, WhilePaused::kPassesOn, true}},
    {console::KeyName::kShift, {MonitorRole::kNone, WhilePaused::kPassesOn, false}},
    {console::KeyName::kCtrl, {MonitorRole::kNone, WhilePaused::kPassesOn, false}},
    {console::KeyName::kAlt, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
    {console::KeyName::kInsert, {MonitorRole::kNone, WhilePaused::kSwallowed, true}},
    {console::KeyName::kCapsLock, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
    {console::KeyName::kNumLock, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
    {console::KeyName::kScrollLock, {MonitorRole::kNone, WhilePaused::kSwallowed, false}},
};

constexpr KeyTraits traits_of(const console::Key& key) {
  if (const auto* name = std::get_if<console::KeyName>(&key)) {
    for (const auto& [named, traits] : kKeyTraits) {
      if (named == *name) return traits;
    }
  }
  return {};
}

}  // namespace equalg::runctl
