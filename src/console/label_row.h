// label_row.h: the function-key label row of Ctrl+T, on the last screen row, below the
// scrolling region. Neither operation moves the cursor. No I/O.
#pragma once

#include "console/screen_model.h"

namespace equalg::console {

// One label of 8 columns per function key, for the first (width / 8) keys but no more than
// the 12 there are: the key number, its text in a field of 6 columns (5 after a two-digit
// number), one blank. No key carries a text, so on 80 columns the row reads 1 in column 1,
// 2 in column 9, ... 10 in columns 73 and 74, and blanks everywhere else.
void show_label_row(ScreenModel& screen);

// Blanks the whole row.
void hide_label_row(ScreenModel& screen);

}  // namespace equalg::console
