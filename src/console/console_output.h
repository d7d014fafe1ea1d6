// console_output.h: the only way the program shows anything. Text and number items are placed
// on lines of 80 columns (the fit rule), on the screen model or, when standard output is
// redirected, as bytes with CR LF line ends; screen output may be echoed to the printer.
#pragma once

#include <string_view>

#include "console/byte_sink.h"
#include "console/screen_model.h"

namespace equalg::console {

// Brings the real display up to date with the screen model (the platform's renderer).
struct ScreenPresenter {
  virtual ~ScreenPresenter() = default;
  virtual void present(ScreenModel& screen) = 0;
};

class ConsoleOutput {
 public:
  // Redirected standard output: bytes go to the stream; width 80 for the fit rule.
  explicit ConsoleOutput(ByteSink& stream, int width = 80);
  // The console: items go into the screen model; presenter may be null (tests).
  ConsoleOutput(ScreenModel& screen, ScreenPresenter* presenter);

  void write_text(std::string_view text, bool end_line = false);
  void write_number(double value, bool end_line = false);
  void line_end();
  // Characters at the cursor with no fit rule: prompts and the interruption text begin
  // exactly where the cursor stands, whatever their length.
  void write_chars(std::string_view chars) { put_chars(chars); }

  bool redirected() const { return stream_ != nullptr; }
  ScreenModel* screen() const { return screen_; }  // null when redirected
  void present();                                   // the screen as the user should see it now

  // Printer echo: the flag belongs to the console; the run control is its only writer.
  void set_printer(ByteSink* printer) { printer_ = printer; }
  bool printer_echo() const { return printer_echo_; }
  void set_printer_echo(bool on) { printer_echo_ = on; }

  // Bytes typed at an input line, written when the line is accepted: to the stream when
  // redirected, else to the printer while the echo is on (the screen already shows them).
  void accepted_text(std::string_view text);

 private:
  int column() const;
  void put_chars(std::string_view chars);
  void echo(std::string_view bytes);

  ByteSink* stream_ = nullptr;
  int width_ = 80;
  int stream_column_ = 1;
  ScreenModel* screen_ = nullptr;
  ScreenPresenter* presenter_ = nullptr;
  ByteSink* printer_ = nullptr;
  bool printer_echo_ = false;
};

}  // namespace equalg::console
