// screen_model.h: the text screen as cells of (code page 437 byte, attribute), the cursor and
// its shape, and the scrolling region of every row but the last. No I/O: the platform renders it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace equalg::console {

inline constexpr std::uint8_t kLightGreyOnBlack = 7;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = kLightGreyOnBlack;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { kUnderline, kHalfBlock, kHidden };

class ScreenModel {
 public:
  explicit ScreenModel(int rows = 25, int cols = 80);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int scroll_bottom() const { return rows_ - 1; }  // the last row is outside the region

  // 1-based; requires 1 <= row <= rows(), 1 <= col <= cols().
  const Cell& cell(int row, int col) const;
  void put(int row, int col, std::uint8_t ch);

  // Cursor: row 1..rows, column 1..cols+1 (cols+1: the row is full).
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void move_cursor(int row, int col);
  CursorShape cursor_shape() const { return shape_; }
  void set_cursor_shape(CursorShape shape) { shape_ = shape; }

  // Character rule: a full row is ended first; the character goes under the cursor, which
  // moves one column right.
  void put_char(std::uint8_t ch);
  // Line end: column 1 of the next row; on the bottom row of the region the region scrolls.
  void line_end();

  void clear();  // every cell blank, cursor at 1,1
  void blank_row(int row);
  void scroll_region_up();  // rows 2..bottom up by one, bottom row blanked

  // Effects that are not cells: the renderer takes them and turns them into terminal output.
  struct Effects {
    int scrolls = 0;  // scrolls of the region since the last take
    int bells = 0;
  };
  void bell() { ++effects_.bells; }
  const Effects& pending_effects() const { return effects_; }
  Effects take_effects() { return std::exchange(effects_, Effects{}); }

 private:
  Effects effects_;
  int rows_;
  int cols_;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  CursorShape shape_ = CursorShape::kUnderline;
  std::vector<Cell> cells_;
};

}  // namespace equalg::console
