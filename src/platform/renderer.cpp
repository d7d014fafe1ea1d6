// renderer.cpp: the difference between the screen model and the terminal, as terminal output.
#include "platform/renderer.h"

#include <algorithm>
#include <cassert>

#include "platform/cp437.h"
#include "platform/sequences.h"
#include "platform/terminal.h"

namespace equalg::platform {

namespace {

using console::CursorShape;
using console::ScreenModel;

// Unchanged cells between two changed ones that are sent again rather than skipped with a
// cursor position: a CUP costs 6 to 8 bytes, a cell 1 to 3.
constexpr int kMaxGap = 3;

}  // namespace

void TerminalRenderer::present(ScreenModel& screen) {
  buffer_.clear();
  render(screen, buffer_);
  if (buffer_.empty()) return;
  // Writing to the screen cannot fail for the program: a terminal that has gone is the
  // business of SIGHUP, and a repaint follows SIGCONT. A terminal left non-blocking is waited
  // for; if a write fails all the same, what was sent is not known: repaint next time.
  if (write_waiting(fd_, buffer_) != 0) invalidate();
}

void TerminalRenderer::render(ScreenModel& screen, std::string& out) {
  const ScreenModel::Effects effects = screen.take_effects();
  int scrolls = effects.scrolls;
  const int bells = effects.bells;
  if (!valid_ || rows_ != screen.rows() || cols_ != screen.cols()) {
    repaint(screen, out);
    scrolls = 0;  // the whole screen goes out as it is now
  }
  if (scrolls > 0) scroll(screen, scrolls, out);
  send_cells(screen, out);
  overlay_shown_ = false;
  for (int i = 0; i < bells; ++i) out += kBell;
  send_cursor(screen, out);
}

// A blank terminal with the model's scrolling region; the cells follow as changes.
void TerminalRenderer::repaint(const ScreenModel& screen, std::string& out) {
  rows_ = screen.rows();
  cols_ = screen.cols();
  sent_ = ScreenModel(rows_, cols_);
  out += kDefaultAttributes;  // so that the erased cells have the default colours
  out += kEraseDisplay;
  out += kCursorHome;
  scrolling_region(out, 1, screen.scroll_bottom());
  cursor_row_ = 1;  // DECSTBM homes the cursor
  cursor_col_ = 1;
  shape_ = Shape::kUnknown;
  visibility_ = Visibility::kUnknown;
  valid_ = true;
}

// The terminal scrolls its region as the model did: a line feed on the region's bottom row
// per scroll, so a scroll costs one byte however full the screen is.
void TerminalRenderer::scroll(const ScreenModel& screen, int count, std::string& out) {
  const int bottom = screen.scroll_bottom();
  count = std::min(count, bottom);  // more scrolls than rows blank the region all the same
  move_to(bottom, 1, out);
  for (int i = 0; i < count; ++i) {
    out += kLineFeed;
    sent_.scroll_region_up();
  }
}

void TerminalRenderer::send_cells(const ScreenModel& screen, std::string& out) {
  for (int row = 1; row <= rows_; ++row) {
    // Under an overlay the terminal shows none of sent_'s cells: the whole row goes again.
    const bool resend = overlay_shown_ && row == rows_;
    int col = 1;
    while (col <= cols_) {
      if (!resend && screen.cell(row, col).ch == sent_.cell(row, col).ch) {
        ++col;
        continue;
      }
      // A run from col to last: changed cells, and short gaps of unchanged ones between them.
      int last = col;
      for (int c = col + 1; c <= cols_ && c - last <= kMaxGap + 1; ++c) {
        if (resend || screen.cell(row, c).ch != sent_.cell(row, c).ch) last = c;
      }
      move_to(row, col, out);
      for (int c = col; c <= last; ++c) {
        const std::uint8_t ch = screen.cell(row, c).ch;
        if (glyphs_ != nullptr) {
          out += (*glyphs_)[ch];
        } else {
          append_utf8(out, ch);
        }
        sent_.put(row, c, ch);
      }
      // After the last column the terminal waits to wrap: its cursor is not known then.
      cursor_col_ = last < cols_ ? last + 1 : 0;
      cursor_row_ = last < cols_ ? row : 0;
      col = last + 1;
    }
  }
}

void TerminalRenderer::show_overlay(std::string_view text) {
  if (!valid_) return;
  buffer_.clear();
  buffer_ += kSaveCursor;
  cursor_position(buffer_, rows_, 1);
  buffer_ += kReverseVideo;
  for (int c = 0; c < cols_; ++c) {
    const auto i = static_cast<std::size_t>(c);
    append_utf8(buffer_, i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
  }
  buffer_ += kDefaultAttributes;
  buffer_ += kRestoreCursor;
  overlay_shown_ = true;
  static_cast<void>(write_all(fd_, buffer_));
}

void TerminalRenderer::put_back_overlay(ScreenModel& screen) {
  if (overlay_shown_) present(screen);
}

void TerminalRenderer::send_cursor(const ScreenModel& screen, std::string& out) {
  const CursorShape model = screen.cursor_shape();
  if (model == CursorShape::kHidden) {
    if (visibility_ != Visibility::kHidden) out += kHideCursor;
    visibility_ = Visibility::kHidden;
  } else {
    const Shape shape = model == CursorShape::kUnderline ? Shape::kUnderline : Shape::kBlock;
    if (shape_ != shape) out += shape == Shape::kUnderline ? kUnderlineCursor : kBlockCursor;
    shape_ = shape;
    if (visibility_ != Visibility::kShown) out += kShowCursor;
    visibility_ = Visibility::kShown;
  }
  move_to(screen.cursor_row(), std::min(screen.cursor_col(), cols_), out);
}

void TerminalRenderer::move_to(int row, int col, std::string& out) {
  assert(row >= 1 && row <= rows_ && col >= 1 && col <= cols_);
  if (row == cursor_row_ && col == cursor_col_) return;
  cursor_position(out, row, col);
  cursor_row_ = row;
  cursor_col_ = col;
}

}  // namespace equalg::platform
