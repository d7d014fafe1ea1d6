// console_output.cpp: the fit rule, the character rule, line ends and the printer echo.
#include "console/console_output.h"

#include "console/number_text.h"

namespace equalg::console {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}

class ConsoleOutput::Destination {
 public:
  virtual ~Destination() = default;
  virtual int column() const = 0;  // 1 = leftmost; width + 1 when a screen row is full
  virtual void put(std::string_view chars) = 0;
  virtual void line_end() = 0;
  virtual void accepted(std::string_view text) = 0;
  virtual ScreenModel* screen() { return nullptr; }
  virtual void present() {}
};

namespace {

// Redirected: bytes to the stream, CR LF line ends, a column count for the fit rule only.
class StreamDestination final : public ConsoleOutput::Destination {
 public:
  explicit StreamDestination(ByteSink& stream) : stream_(stream) {}
  int column() const override { return column_; }
  void put(std::string_view chars) override {
    if (chars.empty()) return;
    stream_.write(chars);
    column_ += static_cast<int>(chars.size());
  }
  void line_end() override {
    stream_.write(kCrLf);
    column_ = 1;
  }
  void accepted(std::string_view text) override { put(text); }

 private:
  ByteSink& stream_;
  int column_ = 1;
};

// The console: cells of the screen model, echoed to the printer while the echo is on.
class ScreenDestination final : public ConsoleOutput::Destination {
 public:
  ScreenDestination(ScreenModel& screen, ScreenPresenter* presenter, const PrinterEcho& echo)
      : screen_(screen), presenter_(presenter), echo_(echo) {}
  int column() const override { return screen_.cursor_col(); }
  void put(std::string_view chars) override {
    for (char ch : chars) screen_.put_char(static_cast<std::uint8_t>(ch));
    echo(chars);
  }
  void line_end() override {
    screen_.line_end();
    echo(kCrLf);
    present();
  }
  void accepted(std::string_view text) override { echo(text); }
  ScreenModel* screen() override { return &screen_; }
  void present() override {
    if (presenter_ != nullptr) presenter_->present(screen_);
  }

 private:
  void echo(std::string_view bytes) const {
    if (!echo_.on || echo_.printer == nullptr || bytes.empty()) return;
    if (const std::optional<core::FaultCode> fault = echo_.printer->write(bytes)) {
      core::raise_fault(*fault);
    }
  }

  ScreenModel& screen_;
  ScreenPresenter* presenter_;
  const PrinterEcho& echo_;
};

}  // namespace

ConsoleOutput::ConsoleOutput(ByteSink& stream, int width)
    : width_(width), to_(std::make_unique<StreamDestination>(stream)) {}

ConsoleOutput::ConsoleOutput(ScreenModel& screen, ScreenPresenter* presenter)
    : width_(screen.cols()),
      to_(std::make_unique<ScreenDestination>(screen, presenter, echo_)) {}

ConsoleOutput::~ConsoleOutput() = default;

ScreenModel* ConsoleOutput::screen() const { return to_->screen(); }

void ConsoleOutput::write_text(std::string_view text, bool end_line) {
  // Fit rule: an item that does not fit the rest of a started row goes whole to the next one.
  // An empty item always fits, also past the margin of a redirected stream.
  const int column = to_->column();
  const int free = width_ - (column - 1);
  if (!text.empty() && static_cast<int>(text.size()) > free && column > 1) line_end();
  to_->put(text);
  if (end_line) line_end();
}

void ConsoleOutput::write_number(double value, bool end_line) {
  write_text(number_text(value), end_line);
}

void ConsoleOutput::line_end() { to_->line_end(); }

void ConsoleOutput::write_chars(std::string_view chars) { to_->put(chars); }

void ConsoleOutput::present() { to_->present(); }

void ConsoleOutput::accepted_text(std::string_view text) { to_->accepted(text); }

}  // namespace equalg::console
