// report_renderer.h: the lines of the results, as typed by the steps that reach them, written
// as the program's text and number items, so the fit rule, the printer echo and the screen
// treat them as every other line.
#pragma once

#include "console/console_output.h"
#include "core/report_writer.h"

namespace equalg::console {

// Writes one line of the results on out, item by item, the line end included.
void render(const core::ReportEvent& event, ConsoleOutput& out);

class ReportRenderer final : public core::ReportWriter {
 public:
  explicit ReportRenderer(ConsoleOutput& out) : out_(out) {}
  void write(const core::ReportEvent& event) override { render(event, out_); }

 private:
  ConsoleOutput& out_;
};

}  // namespace equalg::console
