// report_renderer.cpp: each line of the results as its text and number items.
#include "console/report_renderer.h"

#include <cmath>
#include <string>

#include "console/report_texts.h"

namespace equalg::console {
namespace {

namespace texts = report_texts;
namespace report = core::report;

// "x(" ; k ; ")=" and "VALORE di P (x(" ; j ; ")):": a number between two texts.
void numbered(ConsoleOutput& out, std::string_view before, int number, std::string_view after) {
  out.write_text(before);
  out.write_number(static_cast<double>(number));
  out.write_text(after);
}

struct Lines {
  ConsoleOutput& out;

  void operator()(report::RuleLine) const {
    out.write_text(std::string(texts::kRuleLength, '-'), true);
  }
  void operator()(report::EmptyLine) const { out.line_end(); }
  void operator()(const report::ResultsHeading& h) const {
    numbered(out, texts::kResultsBefore, h.roots, texts::kResultsAfter);
    out.line_end();
  }
  void operator()(const report::RealRoot& r) const {
    numbered(out, texts::kRootBefore, r.number, texts::kRootAfter);
    out.write_number(r.x, true);
  }
  void operator()(const report::ComplexRoot& r) const {
    numbered(out, texts::kRootBefore, r.number, texts::kRootAfter);
    out.write_number(r.re);
    out.write_text(r.conjugate ? texts::kRootMinusI : texts::kRootPlusI);
    out.write_number(r.im, true);
  }
  void operator()(report::VerificationHeading) const {
    out.write_text(texts::kVerificationHeading, true);
  }
  void operator()(const report::RealResidual& r) const {
    numbered(out, texts::kResidualBefore, r.number, texts::kResidualAfter);
    out.write_number(r.p, true);
  }
  void operator()(const report::ComplexResidual& r) const {
    numbered(out, texts::kResidualBefore, r.number, texts::kResidualAfter);
    out.write_number(r.p);
    if (r.q < 0) {
      out.write_text(texts::kResidualMinusI);
      out.write_number(std::fabs(r.q), true);
    } else {
      out.write_text(texts::kResidualPlusI);
      out.write_number(r.q, true);
    }
  }
  void operator()(const report::TimingLine& t) const {
    out.write_text(texts::kTimeBefore);
    out.write_number(t.seconds);
    out.write_text(texts::kTimeAfter, true);
  }
};

}  // namespace

void render(const core::ReportEvent& event, ConsoleOutput& out) {
  std::visit(Lines{out}, event);
}

}  // namespace equalg::console
