// results_tap.h: a ReportWriter that passes every line of the results on and keeps the values
// of the root lines and the residual lines, so that a solve returns exactly the values the
// program writes.
#pragma once

#include <complex>
#include <vector>

#include "core/report_writer.h"

namespace equalg::library {

class ResultsTap final : public core::ReportWriter {
 public:
  explicit ResultsTap(core::ReportWriter* next) : next_(next) {}

  // Passes the line on first: a value is kept once its line is written.
  void write(const core::ReportEvent& event) override;

  // By root number, 1 first; complex(+0, +0) for a number no line named.
  std::vector<std::complex<double>> roots;
  std::vector<std::complex<double>> residuals;

 private:
  core::ReportWriter* next_;  // null: the lines go nowhere
};

}  // namespace equalg::library
