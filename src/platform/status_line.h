// status_line.h: where the status of a long search is shown: over the last row of the
// program's own screen, or as one line of standard error rewritten in place (standard output
// redirected, standard error a terminal), or nowhere.
#pragma once

#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "platform/renderer.h"

namespace equalg::platform {

class StatusLine {
 public:
  StatusLine() = default;  // nowhere
  // Over the last row of screen, drawn by renderer.
  StatusLine(TerminalRenderer& renderer, console::ScreenModel& screen)
      : renderer_(&renderer), screen_(&screen), width_(screen.cols()) {}
  // On the terminal at fd (standard error), as a progress line of width - 1 characters.
  explicit StatusLine(int fd);

  int width() const { return width_; }
  void show(std::string_view text);  // code page 437
  void clear();                      // what was under the status, as it was

 private:
  TerminalRenderer* renderer_ = nullptr;
  console::ScreenModel* screen_ = nullptr;
  int fd_ = -1;
  int width_ = 0;
  bool shown_ = false;
  std::string buffer_;
};

// Whether the status is wanted: EQUALG_PROGRESS=0 turns it off.
bool status_wanted();

}  // namespace equalg::platform
