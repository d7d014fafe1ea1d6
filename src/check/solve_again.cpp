// solve_again.cpp: the program's own results steps over a string, as the library runs them;
// a fault ends the lines with its report, as the dialogue writes it.
#include "check/solve_again.h"

#include <memory>
#include <optional>

#include "console/byte_sink.h"
#include "console/console_output.h"
#include "console/report_renderer.h"
#include "core/fault.h"
#include "core/fault_report.h"
#include "core/solve_context.h"
#include "results/solve_and_report.h"
#include "transcript/program_lines.h"

namespace equalg::check {

namespace {

constexpr std::string_view kMaskedAddress = "SSSS:OOOO";

struct StringSink : console::ByteSink {
  std::optional<core::FaultCode> write(std::string_view bytes) override {
    text.append(bytes);
    return std::nullopt;
  }
  std::string text;
};


std::vector<std::string> split_crlf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
  }
  return lines;
}

// Unsets the watch's state when the solve ends, however it ends.
class Solving {
 public:
  Solving(const Watch& watch, const core::SolveState& state, int line) : watch_(watch) {
    if (watch_.solving) watch_.solving(&state, line);
  }
  ~Solving() {
    if (watch_.solving) watch_.solving(nullptr, 0);
  }
  Solving(const Solving&) = delete;
  Solving& operator=(const Solving&) = delete;

 private:
  const Watch& watch_;
};

}  // namespace

std::string masked_fault_line(std::string_view line) {
  std::string masked(line);
  if (masked.size() >= kMaskedAddress.size()) {
    masked.replace(masked.size() - kMaskedAddress.size(), kMaskedAddress.size(), kMaskedAddress);
  }
  return masked;
}

std::vector<std::string> results_today(const transcript::Equation& eq, const Watch& watch) {
  const auto state = std::make_unique<core::SolveState>();  // eight tables: on the heap
  core::SolveState& st = *state;
  st.degree = eq.degree->value;
  st.degree_entered = eq.degree->value;
  for (std::size_t i = 0; i < eq.coefficients.size(); ++i) {
    st.coef.entry[i + 1] = eq.coefficients[i].value;  // the number field gives no -0
  }
  StringSink sink;
  console::ConsoleOutput out(sink);
  console::ReportRenderer report(out);
  core::SolveContext ctx;
  ctx.step_check = watch.step_check;
  ctx.report = &report;
  try {
    const Solving solving(watch, st, eq.first_line);
    results::solve_and_report(st, ctx, {});
  } catch (const core::Fault& fault) {
    // The run control ends the line, writes the report and ends that line too.
    out.line_end();
    sink.text += core::fault_report_line(fault.code, ctx.line, kMaskedAddress);
    out.line_end();
  }
  return split_crlf(sink.text);
}

}  // namespace equalg::check
