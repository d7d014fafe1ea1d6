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
  render(screen, pending_);  // after whatever an outer present still waits to write
  send_pending();
}

// Writing to the screen cannot fail for the program: a terminal that has gone is the business
// of SIGHUP, and a repaint follows SIGCONT. A terminal that takes nothing for now is waited
// for; if a write fails all the same, what was sent is not known: repaint next time.
// on_wait may present again: that present appends to pending_ and writes on from
// pending_sent_, so the loop reads both afresh after it and holds no view across it.
void TerminalRenderer::send_pending() {
  while (pending_sent_ < pending_.size()) {
    const long n = write_some(fd_, std::string_view(pending_).substr(pending_sent_), kWriteSliceMs);
    if (n > 0) {
      pending_sent_ += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0) {
      invalidate();
      break;
    }
    if (on_wait_) on_wait_();
  }
  pending_.clear();
  pending_sent_ = 0;
  if (!overlay_shown_) put_back_.drop();  // the last row is the model's again, on the terminal too
}

// As much of pending_ as the terminal takes now, with no wait; whether all of it went.
bool TerminalRenderer::send_pending_now() {
  while (pending_sent_ < pending_.size()) {
    const long n = write_some(fd_, std::string_view(pending_).substr(pending_sent_), 0);
    if (n <= 0) return false;
    pending_sent_ += static_cast<std::size_t>(n);
  }
  pending_.clear();
  pending_sent_ = 0;
  return true;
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

// The status may not wait: what cannot be written now is dropped, and the next one, a quarter
// of a second later, tries again. Only its first bytes taken: the rest goes before anything
// else, since a sequence cut short would swallow what follows it.
void TerminalRenderer::show_overlay(std::string_view text) {
  if (!valid_ || !send_pending_now()) return;
  const int terminal = terminal_columns(fd_);  // 0: no terminal to ask, the screen's own width
  const int width = terminal > 0 ? std::min(cols_, terminal) : cols_;
  overlay_.clear();
  overlay_ += kSaveCursor;
  cursor_position(overlay_, rows_, 1);
  overlay_ += kReverseVideo;
  for (int c = 0; c < width; ++c) {
    const auto i = static_cast<std::size_t>(c);
    append_utf8(overlay_, i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
  }
  overlay_ += kDefaultAttributes;
  overlay_ += kRestoreCursor;
  // Known to the signals before the first byte goes: an ending signal during the write still
  // puts the row back.
  put_back_.prepare(last_row_bytes(width));
  const long n = write_some(fd_, overlay_, 0);
  if (n <= 0) {
    if (!overlay_shown_) put_back_.drop();
    return;
  }
  if (static_cast<std::size_t>(n) < overlay_.size()) {
    pending_.assign(overlay_, static_cast<std::size_t>(n));
  }
  overlay_shown_ = true;
}

// The cells of the last row that an overlay of width covers, as sent_ holds them, in plain
// video, the cursor kept where it is.
std::string TerminalRenderer::last_row_bytes(int width) const {
  std::string out;
  out += kSaveCursor;
  cursor_position(out, rows_, 1);
  out += kDefaultAttributes;
  for (int col = 1; col <= width; ++col) {
    const std::uint8_t ch = sent_.cell(rows_, col).ch;
    if (glyphs_ != nullptr) {
      out += (*glyphs_)[ch];
    } else {
      append_utf8(out, ch);
    }
  }
  out += kRestoreCursor;
  return out;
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
