// line_editor.cpp: the key table of the line editor and its small editing operations.
#include "console/line_editor.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <utility>

namespace equalg::console {

namespace {

// What a key does; keys with and without a character code meet here.
enum class Action : std::uint8_t {
  kIgnore,  // no sound, no change
  kPlace,
  kAccept,
  kBackspace,
  kDelete,
  kTab,
  kToggleInsert,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,
  kWordRight,
  kEraseToEnd,
  kClear,
  kLineFeed,  // nothing but insert mode off
  kCtrlC,
  kCtrlBreak,
  kToggleLabelRow,
  kBell,
};

constexpr std::uint8_t kUntypable = 253;  // its key is dropped without a sound

// Codes 0 .. 31; every code from 32 up is placed, but kUntypable.
constexpr std::array<Action, 32> kControlCodes = {
    Action::kIgnore,          // 0
    Action::kPlace,           // 1 Ctrl+A
    Action::kWordLeft,        // 2 Ctrl+B
    Action::kCtrlC,           // 3
    Action::kPlace,           // 4 Ctrl+D
    Action::kEraseToEnd,      // 5 Ctrl+E
    Action::kWordRight,       // 6 Ctrl+F
    Action::kBell,            // 7 Ctrl+G
    Action::kBackspace,       // 8 Ctrl+H
    Action::kTab,             // 9 Ctrl+I
    Action::kLineFeed,        // 10 Ctrl+J
    Action::kHome,            // 11 Ctrl+K
    Action::kBell,            // 12 Ctrl+L
    Action::kAccept,          // 13 Ctrl+M
    Action::kEnd,             // 14 Ctrl+N
    Action::kPlace,           // 15 Ctrl+O
    Action::kPlace,           // 16 Ctrl+P
    Action::kPlace,           // 17 Ctrl+Q
    Action::kToggleInsert,    // 18 Ctrl+R
    Action::kPlace,           // 19 Ctrl+S
    Action::kToggleLabelRow,  // 20 Ctrl+T
    Action::kClear,           // 21 Ctrl+U
    Action::kPlace,           // 22 Ctrl+V
    Action::kPlace,           // 23 Ctrl+W
    Action::kPlace,           // 24 Ctrl+X
    Action::kPlace,           // 25 Ctrl+Y
    Action::kPlace,           // 26 Ctrl+Z
    Action::kClear,           // 27 Esc
    Action::kRight,           // 28 Ctrl+backslash
    Action::kLeft,            // 29 Ctrl+]
    Action::kBell,            // 30 Ctrl+^
    Action::kBell,            // 31 Ctrl+_
};

// Keys without a code; a name not listed here is ignored without a sound. Pause acts through
// the run control alone: in the line it is nothing.
constexpr std::pair<KeyName, Action> kNamedKeys[] = {
    {KeyName::kLeft, Action::kLeft},
    {KeyName::kRight, Action::kRight},
    {KeyName::kHome, Action::kHome},
    {KeyName::kEnd, Action::kEnd},
    {KeyName::kInsert, Action::kToggleInsert},
    {KeyName::kDelete, Action::kDelete},
    {KeyName::kCtrlLeft, Action::kWordLeft},
    {KeyName::kCtrlRight, Action::kWordRight},
    {KeyName::kCtrlEnd, Action::kEraseToEnd},
    {KeyName::kCtrlBreak, Action::kCtrlBreak},
    {KeyName::kCtrlPrintScreen, Action::kBell},  // the run control switches the echo
    {KeyName::kUp, Action::kBell},
    {KeyName::kDown, Action::kBell},
    {KeyName::kPageUp, Action::kBell},
    {KeyName::kPageDown, Action::kBell},
    {KeyName::kCtrlHome, Action::kBell},
    {KeyName::kCtrlPageUp, Action::kBell},
    {KeyName::kCtrlPageDown, Action::kBell},
    {KeyName::kShiftTab, Action::kBell},
    {KeyName::kCtrl2, Action::kBell},
    {KeyName::kModifiedFunction, Action::kBell},
    {KeyName::kAltCharacter, Action::kBell},
};

// The movement and erase keys, and the line feed, leave insert mode; every other key keeps it.
constexpr Action kLeaveInsertMode[] = {
    Action::kLeft,     Action::kRight,      Action::kHome,  Action::kEnd,      Action::kWordLeft,
    Action::kWordRight, Action::kEraseToEnd, Action::kClear, Action::kLineFeed,
};

constexpr bool leaves_insert_mode(Action action) {
  return std::find(std::begin(kLeaveInsertMode), std::end(kLeaveInsertMode), action) !=
         std::end(kLeaveInsertMode);
}

Action action_of_code(std::uint8_t code) {
  if (code < kControlCodes.size()) return kControlCodes[code];
  return code == kUntypable ? Action::kIgnore : Action::kPlace;
}

Action action_of(const Key& key) {
  if (const auto* code = std::get_if<std::uint8_t>(&key)) return action_of_code(*code);
  const KeyName name = std::get<KeyName>(key);
  for (const auto& [named, action] : kNamedKeys) {
    if (named == name) return action;
  }
  return Action::kIgnore;
}

// Letters and digits of the 7-bit range; everything else, the letters above 127 included,
// separates words.
bool is_word_char(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool word_char_at(const EditLine& line, std::size_t pos) {
  return is_word_char(static_cast<std::uint8_t>(line.text[pos]));
}

void mark_changed(const EditLine& line, std::size_t pos, EditEffects& effects) {
  if (effects.first_changed == EditEffects::kNothingChanged) {
    effects.old_length = line.text.size();
    effects.first_changed = pos;
  } else {
    effects.first_changed = std::min(effects.first_changed, pos);
  }
}

// The length the text would have after count characters were placed at the cursor.
std::size_t length_after_placing(const EditLine& line, std::size_t count) {
  if (line.insert_mode) return line.text.size() + count;
  return std::max(line.text.size(), line.cursor + count);
}

// Places the characters at the cursor, as typed one after another, and moves past them.
// Requires the result to fit.
void place_run(EditLine& line, std::string_view chars, EditEffects& effects) {
  assert(length_after_placing(line, chars.size()) <= kMaxLineLength);
  if (chars.empty()) return;
  mark_changed(line, line.cursor, effects);
  if (line.insert_mode) {
    line.text.insert(line.cursor, chars);
  } else {
    line.text.replace(line.cursor, std::min(chars.size(), line.text.size() - line.cursor), chars);
  }
  line.cursor += chars.size();
}

// Places the run whole, or refuses it whole with one bell.
bool place_or_ring(EditLine& line, std::string_view chars, EditEffects& effects) {
  if (length_after_placing(line, chars.size()) > kMaxLineLength) {
    ++effects.bells;
    return false;
  }
  place_run(line, chars, effects);
  return true;
}

}  // namespace

bool is_placeable(std::uint8_t code) { return action_of_code(code) == Action::kPlace; }

void place_byte(EditLine& line, std::uint8_t code, EditEffects& effects) {
  const char c = static_cast<char>(code);
  place_or_ring(line, std::string_view(&c, 1), effects);
}

void delete_left(EditLine& line, EditEffects& effects) {
  if (line.text.empty()) return;
  // At position 0 the character under the cursor goes instead.
  const std::size_t pos = line.cursor == 0 ? 0 : line.cursor - 1;
  mark_changed(line, pos, effects);
  line.text.erase(pos, 1);
  line.cursor = pos;
}

void delete_under(EditLine& line, EditEffects& effects) {
  if (line.cursor == line.text.size()) return;
  mark_changed(line, line.cursor, effects);
  line.text.erase(line.cursor, 1);
}

void tab(EditLine& line, EditEffects& effects) {
  const std::size_t blanks = 8 - line.cursor % 8;
  place_or_ring(line, std::string(blanks, ' '), effects);
}

void move_left(EditLine& line) {
  if (line.cursor > 0) --line.cursor;
}

void move_right(EditLine& line, EditEffects& effects) {
  if (line.cursor < line.text.size()) {
    ++line.cursor;
  } else {
    place_or_ring(line, " ", effects);
  }
}

void move_home(EditLine& line) { line.cursor = 0; }

void move_end(EditLine& line) { line.cursor = line.text.size(); }

void word_left(EditLine& line) {
  std::size_t pos = line.cursor;
  while (pos > 0 && !word_char_at(line, pos - 1)) --pos;
  while (pos > 0 && word_char_at(line, pos - 1)) --pos;
  line.cursor = pos;
}

void word_right(EditLine& line) {
  std::size_t pos = line.cursor;
  while (pos < line.text.size() && word_char_at(line, pos)) ++pos;
  while (pos < line.text.size() && !word_char_at(line, pos)) ++pos;
  line.cursor = pos;
}

void erase_to_end(EditLine& line, EditEffects& effects) {
  if (line.cursor == line.text.size()) return;
  mark_changed(line, line.cursor, effects);
  line.text.erase(line.cursor);
}

void clear_line(EditLine& line, EditEffects& effects) {
  if (!line.text.empty()) mark_changed(line, 0, effects);
  line.text.clear();
  line.cursor = 0;
}

EditOutcome apply(EditLine& line, const Key& key, EditEffects& effects) {
  const Action action = action_of(key);
  switch (action) {
    case Action::kIgnore:
      break;
    case Action::kPlace:
      place_byte(line, std::get<std::uint8_t>(key), effects);
      break;
    case Action::kAccept:
      return EditOutcome::kAccepted;
    case Action::kBackspace:
      delete_left(line, effects);
      break;
    case Action::kDelete:
      delete_under(line, effects);
      break;
    case Action::kTab:
      tab(line, effects);
      break;
    case Action::kToggleInsert:
      line.insert_mode = !line.insert_mode;
      break;
    case Action::kLeft:
      move_left(line);
      break;
    case Action::kRight:
      move_right(line, effects);
      break;
    case Action::kHome:
      move_home(line);
      break;
    case Action::kEnd:
      move_end(line);
      break;
    case Action::kWordLeft:
      word_left(line);
      break;
    case Action::kWordRight:
      word_right(line);
      break;
    case Action::kEraseToEnd:
      erase_to_end(line, effects);
      break;
    case Action::kClear:
      clear_line(line, effects);
      break;
    case Action::kLineFeed:
      break;
    case Action::kCtrlC:
      move_end(line);
      return EditOutcome::kInterrupted;
    case Action::kCtrlBreak:  // the cursor stays where it stands
      return EditOutcome::kInterrupted;
    case Action::kToggleLabelRow:
      effects.toggle_label_row = !effects.toggle_label_row;
      break;
    case Action::kBell:
      ++effects.bells;
      break;
  }
  if (leaves_insert_mode(action)) line.insert_mode = false;
  return EditOutcome::kMore;
}

bool apply_batch(EditLine& line, std::span<const std::uint8_t> chars, EditEffects& effects) {
  assert(chars.size() <= kMaxBatch);
  assert(std::all_of(chars.begin(), chars.end(), is_placeable));
  const std::string run(chars.begin(), chars.end());
  return place_or_ring(line, run, effects);
}

}  // namespace equalg::console
