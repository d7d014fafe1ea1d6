// reference_search.h: the factor search written plainly, as the rules state it, for the tests to
// hold the program's search against: every table operand converted and tested as it is read,
// every assignment through store_value, the two rows in two passes, D formed a second time,
// both rows cleared whole after a correction. No step_check, no shortcut; slow.
#pragma once

#include <cmath>

#include "arith/arithmetic.h"
#include "core/solve_state.h"
#include "solver/factor_search.h"

namespace equalg::solver {

namespace reference {

using arith::assign_entry;
using arith::power;
using arith::read_entry;
using arith::store_value;
using arith::Working;

// row(1) = in(1); row(2) = row(1)*r + in(2); row(i) = (row(i-1)*r + in(i)) + row(i-2)*s.
inline void row(const core::SolveState& st, const core::Table& in, core::Table& out) {
  assign_entry(out, 1, read_entry(in, 1));
  {
    const double row1 = read_entry(out, 1);
    const double in2 = read_entry(in, 2);
    assign_entry(out, 2, row1 * Working{st.r} + in2);
  }
  const double last = store_value(Working{st.degree} + 1);
  for (double i = 3; i <= last; i = store_value(Working{i} + 1)) {
    const double prev = read_entry(out, Working{i} - 1);
    const double in_i = read_entry(in, i);
    const double prev2 = read_entry(out, Working{i} - 2);
    assign_entry(out, i, (prev * Working{st.r} + in_i) + prev2 * Working{st.s});
  }
}

inline double b(const core::SolveState& st, int offset) {
  return read_entry(st.quot_b, Working{st.degree} + offset);
}
inline double c(const core::SolveState& st, int offset) {
  return read_entry(st.quot_c, Working{st.degree} + offset);
}

// D = c(n-1)^2 - c(n)*c(n-2).
inline double determinant(const core::SolveState& st) {
  const double c_n1 = c(st, -1);
  const double c_n = c(st, 0);
  const double c_n2 = c(st, -2);
  return store_value(power(c_n1, 2) - c_n * Working{c_n2});
}

inline IterationEnd iterate(core::SolveState& st) {
  st.iter_count = store_value(Working{st.iter_count} + 1);
  row(st, st.coef, st.quot_b);
  if (std::fabs(Working{b(st, 1)}) > power(10, 100)) return IterationEnd::kRowBTooLarge;
  row(st, st.quot_b, st.quot_c);
  if (std::fabs(Working{c(st, 1)}) > power(10, 100)) return IterationEnd::kRowCTooLarge;
  double nr;
  {
    const double b_n = b(st, 0);
    const double c_n1 = c(st, -1);
    const double b_n1 = b(st, 1);
    const double c_n2 = c(st, -2);
    nr = store_value(-b_n * Working{c_n1} + b_n1 * Working{c_n2});
  }
  if (nr > power(10, 20)) return IterationEnd::kNumeratorRTooLarge;
  double d = determinant(st);
  if (d == 0) return IterationEnd::kDeterminantZero;
  st.delta_r = store_value(arith::divide(nr, d));
  double ns;
  {
    const double c_n = c(st, 0);
    const double b_n = b(st, 0);
    const double b_n1 = b(st, 1);
    const double c_n1 = c(st, -1);
    ns = store_value(c_n * Working{b_n} - b_n1 * Working{c_n1});
  }
  if (ns > power(10, 20)) return IterationEnd::kNumeratorSTooLarge;
  d = determinant(st);
  if (d == 0) return IterationEnd::kDeterminantZero;
  st.delta_s = store_value(arith::divide(ns, d));
  if (st.iter_count > 35000) {
    st.tol_exp = store_value(Working{st.tol_exp} + 1);
    st.iter_count = 0;
    return IterationEnd::kBudgetSpent;
  }
  if (std::fabs(Working{st.delta_r}) <= power(10, st.tol_exp) &&
      std::fabs(Working{st.delta_s}) <= power(10, st.tol_exp)) {
    return IterationEnd::kConverged;
  }
  st.r = store_value(Working{st.r} + st.delta_r);
  st.s = store_value(Working{st.s} + st.delta_s);
  arith::clear_table(st.quot_b);
  arith::clear_table(st.quot_c);
  return IterationEnd::kCorrected;
}

}  // namespace reference

// The search over the grid, reporting every iteration to observer as the program's does.
inline void reference_search(core::SolveState& st, SearchObserver& observer) {
  using arith::store_value;
  using arith::Working;
  st.iter_count = 0;
  st.tol_exp = -13;
  st.start_r = -101;
  st.start_s = -101;
  for (;;) {
    st.start_r = store_value(Working{st.start_r} + 1);
    for (;;) {
      st.start_s = store_value(Working{st.start_s} + 1);
      if (st.start_s == 101) {
        st.start_s = -101;
        break;
      }
      st.r = st.start_r;
      st.s = st.start_s;
      for (;;) {
        const IterationEnd end = reference::iterate(st);
        if (!observer.after_iteration(st, end) || end == IterationEnd::kConverged) return;
        if (end != IterationEnd::kCorrected) break;
      }
    }
  }
}

}  // namespace equalg::solver
