// factor_roots.cpp: the root lines of one quadratic factor, the deflation, and the last single
// root of an odd degree.
#include "solver/factor_roots.h"

#include "arith/arithmetic.h"

namespace equalg::solver {
namespace {

using arith::assign_entry;
using arith::read_entry;
using arith::store_value;
using arith::Working;

// A root number as the report names it: a whole number from 1 to 80.
int root_number(double number) { return static_cast<int>(number); }

}  // namespace

bool factor_roots(core::SolveState& st, core::SolveContext& ctx) {
  core::ReportWriter& out = *ctx.report;
  const core::StepCheck step_check = ctx.step_check;
  ctx.enter_line(core::NumberedLine::kReport);
  step_check();
  st.pair_number = store_value(Working{st.pair_number} + 2);
  const double k = st.pair_number;
  const double k_next = store_value(Working{k} + 1);  // k + 1, as written and as a position

  step_check();
  double disc = store_value(arith::power(st.r, 2) + 4 * Working{st.s});

  step_check();
  if (disc > 0) {
    step_check();
    const double x1 = store_value((arith::square_root(disc) + st.r) / 2);
    out.write(core::report::RealRoot{root_number(k), x1});
    assign_entry(st.root_re, k, x1);
    step_check();
    const double x2 = store_value((st.r - arith::square_root(disc)) / 2);
    out.write(core::report::RealRoot{root_number(k_next), x2});
    assign_entry(st.root_re, k_next, x2);
  } else {
    // A complex pair; disc = 0, a double root, is written as one with imaginary part 0.
    step_check();
    if (disc < 0) disc = store_value(-Working{disc});
    step_check();
    const double re = store_value(Working{st.r} / 2);
    const double im = store_value(arith::square_root(disc) / 2);
    step_check();
    assign_entry(st.root_re, k, re);
    assign_entry(st.root_im, k, im);
    assign_entry(st.root_re, k_next, re);
    assign_entry(st.root_im, k_next, -Working{im});
    step_check();
    out.write(core::report::ComplexRoot{root_number(k), re, im, false});
    step_check();
    out.write(core::report::ComplexRoot{root_number(k_next), re, im, true});
  }

  step_check();  // deflation: the quotient becomes the working polynomial
  arith::clear_table(st.coef);
  arith::clear_table(st.quot_c);
  const double last = store_value(Working{st.degree} - 1);
  for (double i = 1; i <= last; i = store_value(Working{i} + 1)) {
    step_check();
    const double quotient = read_entry(st.quot_b, i);
    assign_entry(st.coef, i, quotient);
  }
  st.degree = store_value(Working{st.degree} - 2);

  step_check();
  if (st.degree == 0) return false;
  step_check();
  if (st.degree != 1) {
    arith::clear_table(st.quot_b);
    return true;
  }
  step_check();  // the last root, of coef(1) x + quot_b(2)
  const double b2 = read_entry(st.quot_b, 2);
  const double a1 = read_entry(st.coef, 1);
  const double x = store_value(arith::divide(-Working{b2}, a1));
  out.write(core::report::RealRoot{root_number(st.last_root_number), x});
  assign_entry(st.root_re, st.last_root_number, x);
  return false;
}

}  // namespace equalg::solver
