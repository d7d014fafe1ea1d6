// screen_model.cpp: the cells, the cursor and the scrolling region of the text screen.
#include "console/screen_model.h"

#include <algorithm>
#include <cassert>

namespace equalg::console {

namespace {
// Cells are kept row after row; sizes are small (the terminal's, at most 255 x 254).
std::size_t cell_count(int rows, int cols) {
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}
}  // namespace

ScreenModel::ScreenModel(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(cell_count(rows, cols)) {
  assert(rows >= 2 && cols >= 1);
}

const Cell& ScreenModel::cell(int row, int col) const {
  assert(row >= 1 && row <= rows_ && col >= 1 && col <= cols_);
  return cells_[cell_count(row - 1, cols_) + static_cast<std::size_t>(col - 1)];
}

void ScreenModel::put(int row, int col, std::uint8_t ch) {
  assert(row >= 1 && row <= rows_ && col >= 1 && col <= cols_);
  cells_[cell_count(row - 1, cols_) + static_cast<std::size_t>(col - 1)] =
      Cell{ch, kLightGreyOnBlack};
}

void ScreenModel::move_cursor(int row, int col) {
  assert(row >= 1 && row <= rows_ && col >= 1 && col <= cols_ + 1);
  cursor_row_ = row;
  cursor_col_ = col;
}

void ScreenModel::put_char(std::uint8_t ch) {
  if (cursor_col_ > cols_) line_end();
  put(cursor_row_, cursor_col_, ch);
  ++cursor_col_;
}

void ScreenModel::line_end() {
  cursor_col_ = 1;
  if (cursor_row_ == scroll_bottom()) {
    scroll_region_up();
  } else if (cursor_row_ < rows_) {
    ++cursor_row_;
  }
}

void ScreenModel::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{});
  cursor_row_ = 1;
  cursor_col_ = 1;
}

void ScreenModel::blank_row(int row) {
  auto first = cells_.begin() + static_cast<std::ptrdiff_t>(cell_count(row - 1, cols_));
  std::fill(first, first + cols_, Cell{});
}

void ScreenModel::scroll_region_up() {
  auto region = cells_.begin();
  const auto width = static_cast<std::ptrdiff_t>(cols_);
  std::copy(region + width, region + static_cast<std::ptrdiff_t>(cell_count(scroll_bottom(), cols_)),
            region);
  blank_row(scroll_bottom());
  ++effects_.scrolls;
}

}  // namespace equalg::console
