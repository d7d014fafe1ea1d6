// status_line.h: where the status of a long search is shown: over the last row of the
// program's own screen, or as one line of standard error rewritten in place (standard output
// redirected, standard error a terminal), or nowhere.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "platform/renderer.h"

namespace equalg::platform {

// A status is drawn only while the process is in the terminal's foreground process group
// (a job in the background draws nothing over the user's shell), at the terminal's width at
// that moment, and it never waits: a status the terminal cannot take now is dropped, and the
// next one goes in its place. While one shows, the signals that give the terminal back put it
// away first.
class StatusLine {
 public:
  StatusLine();  // nowhere
  // Over the last row of screen, drawn by renderer.
  StatusLine(TerminalRenderer& renderer, console::ScreenModel& screen);
  // On the terminal at fd (standard error), as a progress line one character narrower than
  // the terminal, so that the cursor after it never wraps.
  explicit StatusLine(int fd);
  ~StatusLine();
  StatusLine(StatusLine&&) noexcept;
  StatusLine& operator=(StatusLine&&) noexcept;

  // Whether the line has a place at all (it is not nowhere).
  bool has_place() const { return renderer_ != nullptr || error_ != nullptr; }
  // How many characters a status may take now: 0 when none may be drawn (in the background,
  // or a terminal too narrow).
  int width() const;
  void show(std::string_view text);  // code page 437, cut at width()
  void clear();                      // what was under the status, as it was

 private:
  struct ErrorLine;

  TerminalRenderer* renderer_ = nullptr;
  console::ScreenModel* screen_ = nullptr;
  std::unique_ptr<ErrorLine> error_;  // on standard error
};

// Whether the status is wanted: EQUALG_PROGRESS=0 turns it off.
bool status_wanted();

}  // namespace equalg::platform
