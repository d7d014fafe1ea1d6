// console_output.cpp: the fit rule, the character rule, line ends and the printer echo.
#include "console/console_output.h"

#include "console/number_text.h"
#include "runctl/fault.h"

namespace equalg::console {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}

ConsoleOutput::ConsoleOutput(ByteSink& stream, int width) : stream_(&stream), width_(width) {}

ConsoleOutput::ConsoleOutput(ScreenModel& screen, ScreenPresenter* presenter)
    : width_(screen.cols()), screen_(&screen), presenter_(presenter) {}

int ConsoleOutput::column() const { return redirected() ? stream_column_ : screen_->cursor_col(); }

void ConsoleOutput::write_text(std::string_view text, bool end_line) {
  // Fit rule: an item that does not fit the rest of a started row goes whole to the next one.
  // An empty item always fits, also past the margin of a redirected stream.
  const int free = width_ - (column() - 1);
  if (!text.empty() && static_cast<int>(text.size()) > free && column() > 1) line_end();
  put_chars(text);
  if (end_line) line_end();
}

void ConsoleOutput::write_number(double value, bool end_line) {
  write_text(number_text(value), end_line);
}

void ConsoleOutput::line_end() {
  if (redirected()) {
    stream_->write(kCrLf);
    stream_column_ = 1;
    return;
  }
  screen_->line_end();
  echo(kCrLf);
  present();
}

void ConsoleOutput::present() {
  if (presenter_ != nullptr) presenter_->present(*screen_);
}

void ConsoleOutput::accepted_text(std::string_view text) {
  if (redirected()) {
    stream_->write(text);
    stream_column_ += static_cast<int>(text.size());
  } else {
    echo(text);
  }
}

void ConsoleOutput::put_chars(std::string_view chars) {
  if (chars.empty()) return;
  if (redirected()) {
    stream_->write(chars);
    stream_column_ += static_cast<int>(chars.size());
    return;
  }
  for (char ch : chars) screen_->put_char(static_cast<std::uint8_t>(ch));
  echo(chars);
}

void ConsoleOutput::echo(std::string_view bytes) {
  if (!printer_echo_ || printer_ == nullptr) return;
  if (std::uint16_t fault = printer_->write(bytes); fault != 0) {
    runctl::raise_fault(static_cast<runctl::FaultCode>(fault));
  }
}

}  // namespace equalg::console
