// results_tap.h: a ReportWriter that passes every item on and keeps the numbers of the root
// lines and the residual lines, so that a solve returns exactly the values the program writes.
#pragma once

#include <complex>
#include <string>
#include <string_view>
#include <vector>

#include "core/report_writer.h"

namespace equalg::library {

class ResultsTap : public core::ReportWriter {
 public:
  explicit ResultsTap(core::ReportWriter* next) : next_(next) {}

  void write_text(std::string_view text, bool end_line) override;
  void write_number(double value, bool end_line) override;
  void line_end() override;

  // By root number, 1 first; complex(+0, +0) for a number no line named.
  std::vector<std::complex<double>> roots;
  std::vector<std::complex<double>> residuals;

 private:
  void take_line();

  core::ReportWriter* next_;  // null: the items go nowhere
  std::string first_text_;    // the line's first text item
  std::string sign_text_;     // the text between its second and third number, if any
  std::vector<double> numbers_;
};

}  // namespace equalg::library
