// label_row.cpp: the labels of the function keys on the last screen row.
#include "console/label_row.h"

#include <algorithm>
#include <string>

namespace equalg::console {

namespace {
constexpr int kLabelWidth = 8;
constexpr int kFunctionKeys = 12;  // F1 .. F12: a wider screen has no more keys to label
}  // namespace

void show_label_row(ScreenModel& screen) {
  const int row = screen.rows();
  screen.blank_row(row);
  const int labels = std::min(screen.cols() / kLabelWidth, kFunctionKeys);
  for (int key = 1; key <= labels; ++key) {
    // The text field after the number is blank: no key carries a text.
    const std::string number = std::to_string(key);
    int col = (key - 1) * kLabelWidth + 1;
    for (const char digit : number) screen.put(row, col++, static_cast<std::uint8_t>(digit));
  }
}

void hide_label_row(ScreenModel& screen) { screen.blank_row(screen.rows()); }

}  // namespace equalg::console
