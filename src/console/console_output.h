// console_output.h: the only way the program shows anything. Text and number items are placed
// on lines of 80 columns (the fit rule), on the screen model or, when standard output is
// redirected, as bytes with CR LF line ends; screen output may be echoed to the printer.
#pragma once

#include <memory>
#include <string_view>

#include "console/byte_sink.h"
#include "console/screen_model.h"

namespace equalg::console {

// Brings the real display up to date with the screen model (the platform's renderer).
struct ScreenPresenter {
  virtual ~ScreenPresenter() = default;
  virtual void present(ScreenModel& screen) = 0;
};

// The printer echo: the flag belongs to the console; the run control is its only writer.
struct PrinterEcho {
  ByteSink* printer = nullptr;
  bool on = false;
};

class ConsoleOutput {
 public:
  // Redirected standard output: bytes go to the stream; width 80 for the fit rule.
  explicit ConsoleOutput(ByteSink& stream, int width = 80);
  // The console: items go into the screen model; presenter may be null (tests).
  ConsoleOutput(ScreenModel& screen, ScreenPresenter* presenter);
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // A text item, unchanged; a number item in the program's number text; then a line end if
  // end_line.
  void write_text(std::string_view text, bool end_line = false);
  void write_number(double value, bool end_line = false);
  void line_end();
  // Characters at the cursor with no fit rule: prompts begin exactly where the cursor stands,
  // whatever their length.
  void write_chars(std::string_view chars);

  bool redirected() const { return screen() == nullptr; }
  ScreenModel* screen() const;  // null when redirected
  void present();               // the screen as the user should see it now

  void set_printer(ByteSink* printer) { echo_.printer = printer; }
  bool printer_echo() const { return echo_.on; }
  void set_printer_echo(bool on) { echo_.on = on; }

  // Bytes typed at an input line, written when the line is accepted: to the stream when
  // redirected, else to the printer while the echo is on (the screen already shows them).
  void accepted_text(std::string_view text);

  // Where the characters go: the stream or the screen, chosen once at construction.
  class Destination;

 private:
  int width_;
  PrinterEcho echo_;
  std::unique_ptr<Destination> to_;
};

}  // namespace equalg::console
