// line_editor.h: the edit line of one read and what every key does to it. No I/O: the caller
// draws the line (edit_view.h), sounds the bells and shows or hides the label row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/key.h"

namespace equalg::console {

inline constexpr std::size_t kMaxLineLength = 255;
inline constexpr std::size_t kMaxBatch = 16;  // typed-ahead characters placed as one edit

// Invariant: text.size() <= kMaxLineLength, cursor <= text.size(). Every line starts empty, at
// position 0, in overwrite mode.
struct EditLine {
  std::string text;  // code page 437 bytes, control characters 1 .. 26 among them
  std::size_t cursor = 0;
  bool insert_mode = false;
};

// What an edit asks of the screen. Effects add up over several calls until the caller has
// acted on them and starts afresh with a new EditEffects.
struct EditEffects {
  static constexpr std::size_t kNothingChanged = static_cast<std::size_t>(-1);
  int bells = 0;
  bool toggle_label_row = false;
  std::size_t first_changed = kNothingChanged;  // first text position whose character changed, for the redraw
  std::size_t old_length = 0;        // the text's length before that first change
};

enum class EditOutcome { kMore, kAccepted, kInterrupted };

// Whether a character code is taken into the text: 32 .. 255 but 253, which cannot be typed,
// and the control characters 1, 4, 15, 16, 17, 19, 22 .. 26, placed like printable ones.
bool is_placeable(std::uint8_t code);

// Applies one key. kAccepted: Enter, the whole text counts wherever the cursor stands.
// kInterrupted: Ctrl+C, the cursor has moved to the end and the run is to stop.
EditOutcome apply(EditLine& line, const Key& key, EditEffects& effects);

// Places typed-ahead characters as one edit. Requires chars.size() <= kMaxBatch and every
// character placeable. A batch that would make the text longer than kMaxLineLength is refused
// whole with one bell: false, and the line is unchanged.
bool apply_batch(EditLine& line, std::span<const std::uint8_t> chars, EditEffects& effects);

// The editing operations apply dispatches to, each keeping the invariant of EditLine.
// The placing ones ring the bell and change nothing when the text would pass the limit.
void place_byte(EditLine& line, std::uint8_t code, EditEffects& effects);  // insert or overwrite
void delete_left(EditLine& line, EditEffects& effects);                   // Backspace
void delete_under(EditLine& line, EditEffects& effects);                  // Del
void tab(EditLine& line, EditEffects& effects);
void move_left(EditLine& line);
void move_right(EditLine& line, EditEffects& effects);  // at the end: adds a blank
void move_home(EditLine& line);
void move_end(EditLine& line);
void word_left(EditLine& line);
void word_right(EditLine& line);
void erase_to_end(EditLine& line, EditEffects& effects);
void clear_line(EditLine& line, EditEffects& effects);

}  // namespace equalg::console
