// report_writer.h: where the root and residual lines go: text and number items, line ends.
// The console implements it; a library collects the same items as bytes.
#pragma once

#include <string_view>

namespace equalg::core {

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  // A text item, unchanged; a number item in the program's number text; then a line end if
  // end_line.
  virtual void write_text(std::string_view text, bool end_line) = 0;
  virtual void write_number(double value, bool end_line) = 0;
  virtual void line_end() = 0;

  void write_text(std::string_view text) { write_text(text, false); }
  void write_number(double value) { write_number(value, false); }
};

}  // namespace equalg::core
