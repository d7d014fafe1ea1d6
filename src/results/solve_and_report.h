// solve_and_report.h: the results of one entered equation, from the rule line to the timing
// line: the copy of the coefficients, the heading, the factor searches with their root lines,
// the verification and the time taken. The dialogue and the library both run it.
#pragma once

#include <functional>

#include "core/solve_context.h"
#include "core/solve_state.h"

namespace equalg::results {

struct ReportHooks {
  // Seconds since midnight, binary32 with hundredths: read after the heading and again for
  // the timing line. Empty: no reading, and the results end with the last residual line.
  std::function<float()> clock{};
  // Told true when a factor search starts and false when it has found its factor.
  std::function<void(bool)> searching{};
  // Sees the state after every factor search, before that factor's roots are written.
  std::function<void(const core::SolveState&)> factor_found{};
};

// Requires degree and coef(1 .. degree+1) as entered (a whole degree from 2 to 80, coef(1) not
// 0) and every other table cleared. Writes to ctx.report; numbered lines 555, 100, 110 and 120
// as the steps run. A fault throws core::Fault with ctx.line naming the failing step. On return
// the tables hold the roots and the last Horner rows: the caller clears them.
void solve_and_report(core::SolveState& state, core::SolveContext& ctx, const ReportHooks& hooks);

}  // namespace equalg::results
