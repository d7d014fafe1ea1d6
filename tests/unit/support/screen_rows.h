// screen_rows.h: a row of the screen model as text, for tests that compare what it shows.
#pragma once

#include <string>

#include "console/screen_model.h"

namespace equalg::test_support {

// Every cell of the row, trailing blanks included.
inline std::string row_text(const console::ScreenModel& screen, int row) {
  std::string text;
  for (int col = 1; col <= screen.cols(); ++col) {
    text += static_cast<char>(screen.cell(row, col).ch);
  }
  return text;
}

// The row without its trailing blanks.
inline std::string row_trimmed(const console::ScreenModel& screen, int row) {
  std::string text = row_text(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace equalg::test_support
