// horner_check.cpp: the verification report, the polynomial as entered evaluated at every root
// by Horner's scheme in complex arithmetic.
#include "verify/horner_check.h"

#include <cmath>

#include "arith/arithmetic.h"

namespace equalg::verify {
namespace {

using arith::assign_entry;
using arith::read_entry;
using arith::store_value;
using arith::Table;
using arith::Working;
using arith::whole_below;

// A root part less than 10^-15 above a whole number becomes that number. Only above: floor
// makes 1.9999999999999998 a distance of almost 1 from 1.
void snap(Table& part, double j, double fraction) {
  if (std::fabs(Working{fraction}) < arith::power(10, -15)) {
    const double value = read_entry(part, j);
    assign_entry(part, j, whole_below(value));
  }
}

}  // namespace

void horner_check(core::SolveState& st, core::SolveContext& ctx) {
  core::ReportWriter& out = *ctx.report;
  const core::StepCheck step_check = ctx.step_check;
  ctx.enter_line(core::NumberedLine::kReport);
  step_check();
  out.write(core::report::EmptyLine{});
  out.write(core::report::EmptyLine{});
  out.write(core::report::VerificationHeading{});
  out.write(core::report::EmptyLine{});

  step_check();
  const double roots = st.degree_entered;
  for (double j = 1; j <= roots; j = store_value(Working{j} + 1)) {
    step_check();
    double fr;
    double fi;
    {
      const double re = read_entry(st.root_re, j);
      fr = store_value(re - whole_below(re));
      const double im = read_entry(st.root_im, j);
      fi = store_value(im - whole_below(im));
    }

    step_check();
    snap(st.root_re, j, fr);
    snap(st.root_im, j, fi);

    step_check();  // P + iQ: row i from row i-1, real and imaginary parts from the same row
    const double x = read_entry(st.root_re, j);
    const double y = read_entry(st.root_im, j);
    assign_entry(st.horner_re, 1, read_entry(st.coef_saved, 1));
    assign_entry(st.horner_im, 1, 0);
    const double last = store_value(Working{st.degree_entered} + 1);
    for (double i = 2; i <= last; i = store_value(Working{i} + 1)) {
      step_check();
      const double re_prev = read_entry(st.horner_re, Working{i} - 1);
      const double im_prev = read_entry(st.horner_im, Working{i} - 1);
      const double coefficient = read_entry(st.coef_saved, i);
      assign_entry(st.horner_re, i, (x * Working{re_prev} - y * Working{im_prev}) + coefficient);
      assign_entry(st.horner_im, i, y * Working{re_prev} + x * Working{im_prev});
    }

    step_check();
    const auto number = static_cast<int>(j);  // a whole number from 1 to 80
    const bool real_root = read_entry(st.root_im, j) == 0;
    const double p = read_entry(st.horner_re, last);
    if (real_root) {
      out.write(core::report::RealResidual{number, p});
    } else {
      out.write(core::report::ComplexResidual{number, p, read_entry(st.horner_im, last)});
    }

    step_check();
    arith::clear_table(st.horner_re);
    arith::clear_table(st.horner_im);
  }
}

}  // namespace equalg::verify
