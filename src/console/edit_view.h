// edit_view.h: the edit line shown on the screen model. The text runs from where editing began
// on past the right margin into the following rows; the region scrolls when it runs past the
// region's bottom row. No I/O.
#pragma once

#include <cstddef>

#include "console/line_editor.h"
#include "console/screen_model.h"

namespace equalg::console {

// Text position p stands (origin_col - 1 + p) cells after column 1 of origin_row, rows of
// cols cells each. origin_row drops below 1 if the region ever scrolled the start away.
struct EditView {
  int origin_row = 1;
  int origin_col = 1;
  int cols = 80;
  std::size_t drawn = 0;  // text positions shown when last drawn: cells to blank if it shrinks
};

// Editing begins at the model's cursor; when it stands past the last column (a prompt that
// ended at the right margin) the text begins in column 1 of the next row, scrolling if needed.
// The model's cursor is left on the origin.
EditView begin_edit(ScreenModel& screen);

// Writes line.text from first_changed to its end (nothing when first_changed is
// EditEffects::kNothingChanged), blanks the cells that a longer earlier text occupied, scrolls the
// region while the text runs past its bottom row, and puts the model's cursor at line.cursor.
void redraw(EditView& view, ScreenModel& screen, const EditLine& line, std::size_t first_changed);

// The model's cursor at a text position of the text as last drawn. The end of a text that fills
// its last row exactly is shown as that row being full (column cols + 1), as after output.
// Requires cursor <= view.drawn.
void place_cursor(const EditView& view, ScreenModel& screen, std::size_t cursor);

// The screen row of a text position, by the same rule (row 1 for a row scrolled off the top):
// the row a line end starts from when Enter is pressed with the cursor there.
int row_of(const EditView& view, std::size_t pos);

}  // namespace equalg::console
