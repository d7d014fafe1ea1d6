// edit_view.cpp: text positions to screen cells, and the redraw after an edit.
#include "console/edit_view.h"

#include <algorithm>
#include <cassert>

namespace equalg::console {

namespace {

struct Place {
  int row;
  int col;  // 1 .. cols, or cols + 1 for a full row
};

// Cells from column 1 of the origin row to text position pos.
std::size_t offset_of(const EditView& view, std::size_t pos) {
  return static_cast<std::size_t>(view.origin_col - 1) + pos;
}

Place cell_of(const EditView& view, std::size_t pos) {
  const std::size_t offset = offset_of(view, pos);
  const auto cols = static_cast<std::size_t>(view.cols);
  return {view.origin_row + static_cast<int>(offset / cols), static_cast<int>(offset % cols) + 1};
}

// Where the cursor shows: the cell of the position, but the end of a text that fills its last
// row exactly leaves that row full rather than standing on the row below. A position on a row
// scrolled off the top shows on row 1.
Place cursor_place(const EditView& view, std::size_t pos) {
  const bool end_at_margin = pos > 0 && pos == view.drawn &&
                             offset_of(view, pos) % static_cast<std::size_t>(view.cols) == 0;
  Place place = cell_of(view, pos);
  if (end_at_margin) place = {cell_of(view, pos - 1).row, view.cols + 1};
  place.row = std::max(place.row, 1);
  return place;
}

void put_at(ScreenModel& screen, const EditView& view, std::size_t pos, std::uint8_t ch) {
  const Place place = cell_of(view, pos);
  if (place.row >= 1) screen.put(place.row, place.col, ch);  // rows scrolled off are gone
}

}  // namespace

EditView begin_edit(ScreenModel& screen) {
  if (screen.cursor_col() > screen.cols()) screen.line_end();
  return EditView{screen.cursor_row(), screen.cursor_col(), screen.cols(), 0};
}

void redraw(EditView& view, ScreenModel& screen, const EditLine& line, std::size_t first_changed) {
  assert(view.cols == screen.cols() && view.origin_col >= 1 && view.origin_col <= view.cols);
  const std::size_t length = line.text.size();

  // First the region scrolls until the last character stands on its bottom row or above.
  if (length > 0) {
    int last_row = cell_of(view, length - 1).row;
    while (last_row > screen.scroll_bottom()) {
      screen.scroll_region_up();
      --view.origin_row;
      --last_row;
    }
  }

  // Then the text from the first changed position; positions never drawn count as changed.
  const std::size_t start = std::min({first_changed, length, view.drawn});
  for (std::size_t pos = start; pos < length; ++pos) {
    put_at(screen, view, pos, static_cast<std::uint8_t>(line.text[pos]));
  }

  // Last, blanks where a longer earlier text stood.
  for (std::size_t pos = length; pos < view.drawn; ++pos) put_at(screen, view, pos, ' ');

  view.drawn = length;
  place_cursor(view, screen, line.cursor);
}

void place_cursor(const EditView& view, ScreenModel& screen, std::size_t cursor) {
  assert(cursor <= view.drawn);
  const Place place = cursor_place(view, cursor);
  screen.move_cursor(place.row, place.col);
}

int row_of(const EditView& view, std::size_t pos) {
  return cursor_place(view, pos).row;
}

}  // namespace equalg::console
