// status_line.cpp: the status of a long search on the screen's last row or on standard error.
#include "platform/status_line.h"

#include <cstdlib>
#include <string_view>

#include "platform/cp437.h"
#include "platform/sequences.h"
#include "platform/terminal.h"

namespace equalg::platform {

StatusLine::StatusLine(int fd) : fd_(fd), width_(terminal_size(fd).cols - 1) {}

void StatusLine::show(std::string_view text) {
  if (renderer_ != nullptr) {
    renderer_->show_overlay(text);
    shown_ = true;
    return;
  }
  if (fd_ < 0) return;
  // The line is rewritten from its start; EL clears what a longer one left behind.
  buffer_ = "\r";
  for (const char ch : text) append_utf8(buffer_, static_cast<std::uint8_t>(ch));
  buffer_ += kEraseToLineEnd;
  static_cast<void>(write_all(fd_, buffer_));
  shown_ = true;
}

void StatusLine::clear() {
  if (!shown_) return;
  shown_ = false;
  if (renderer_ != nullptr) {
    renderer_->put_back_overlay(*screen_);
    return;
  }
  buffer_ = "\r";
  buffer_ += kEraseToLineEnd;
  static_cast<void>(write_all(fd_, buffer_));
}

bool status_wanted() {
  const char* setting = std::getenv("EQUALG_PROGRESS");
  return setting == nullptr || std::string_view(setting) != "0";
}

}  // namespace equalg::platform
