// renderer.h: brings a terminal up to date with the screen model, sending only what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_output.h"
#include "console/screen_model.h"
#include "platform/charset.h"
#include "platform/status_put_back.h"

namespace equalg::platform {

// Draws the screen model on the terminal at fd with the sequences of sequences.h. The first
// present (and the first after invalidate) clears the terminal and sets the scrolling region
// to every row but the last; every later one sends, in one write:
//   1. the model's pending scrolls, as the terminal's own scrolling of the region;
//   2. the cells that differ from what the terminal shows, as runs of UTF-8 text;
//   3. one BEL per pending bell;
//   4. the cursor's shape and visibility when they changed, and last its position (a full
//      row's column cols + 1 shows at the last column).
// Attributes are not sent: the program writes only attribute 7, the terminal's default colours.
// A terminal that takes nothing for now is waited for (on_wait runs meanwhile); a present
// begun inside that wait sends its bytes after those still waiting, so that every byte goes
// once and in order.
// The insert-mode cursor, a block over the lower half of the cell, has no terminal form; a
// steady block stands in for it, since it is the only shape that, like the half block,
// fills part of the cell's height and is told apart from the underline at a glance.
class TerminalRenderer : public console::ScreenPresenter {
 public:
  // fd is best non-blocking (open_nonblocking): a blocking one may keep a write waiting
  // inside the kernel, where on_wait cannot run.
  explicit TerminalRenderer(int fd) : fd_(fd), put_back_(fd) {}
  TerminalRenderer(const TerminalRenderer&) = delete;
  TerminalRenderer& operator=(const TerminalRenderer&) = delete;

  // What runs every short while that the terminal takes nothing (the run's step check: a
  // break acts while the terminal does not read). It may present again, or not return.
  void set_on_wait(std::function<void()> on_wait) { on_wait_ = std::move(on_wait); }
  int fd() const { return fd_; }

  // The characters are sent as glyphs holds them (a terminal in another set than UTF-8);
  // null, the default: in UTF-8. glyphs must outlive the renderer.
  void set_glyphs(const TerminalGlyphs* glyphs) { glyphs_ = glyphs; }

  void present(console::ScreenModel& screen) override;
  // The next present repaints everything (after SIGWINCH or SIGCONT the terminal may show
  // anything).
  void invalidate() { valid_ = false; }

  // The bytes present would write, appended to out; takes the model's pending scrolls and
  // bells as present does.
  void render(console::ScreenModel& screen, std::string& out);

  // text (code page 437) over the last row in reverse video, outside the model, the cursor
  // left where it is: the status of a long search, cut at the terminal's width now (a
  // terminal made narrower than the screen would wrap it). It never waits:
  // nothing is drawn before the first present, while earlier output still waits to go, or
  // when the terminal takes nothing now. While it shows, the signals that give the terminal
  // back put the row back first (StatusPutBack).
  void show_overlay(std::string_view text);
  // The last row as the model holds it again, if an overlay covers it.
  void put_back_overlay(console::ScreenModel& screen);

 private:
  enum class Shape : std::uint8_t { kUnknown, kUnderline, kBlock };
  enum class Visibility : std::uint8_t { kUnknown, kShown, kHidden };

  void repaint(const console::ScreenModel& screen, std::string& out);
  void scroll(const console::ScreenModel& screen, int count, std::string& out);
  void send_cells(const console::ScreenModel& screen, std::string& out);
  void send_cursor(const console::ScreenModel& screen, std::string& out);
  void move_to(int row, int col, std::string& out);
  void send_pending();
  bool send_pending_now();
  std::string last_row_bytes(int width) const;

  int fd_;
  std::function<void()> on_wait_;
  const TerminalGlyphs* glyphs_ = nullptr;
  bool valid_ = false;
  int rows_ = 0;
  int cols_ = 0;
  console::ScreenModel sent_;  // what the terminal shows in every cell
  Shape shape_ = Shape::kUnknown;
  Visibility visibility_ = Visibility::kUnknown;
  int cursor_row_ = 0;  // where the terminal's cursor is; 0: not known
  int cursor_col_ = 0;
  bool overlay_shown_ = false;    // the last row shows an overlay, not sent_'s cells
  std::string pending_;           // rendered, not yet all written: sent_ is what they show
  std::size_t pending_sent_ = 0;  // the bytes of pending_ already written
  std::string overlay_;
  StatusPutBack put_back_;  // the last row as sent_ holds it, while an overlay may show
};

}  // namespace equalg::platform
