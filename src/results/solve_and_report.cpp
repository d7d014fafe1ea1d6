// solve_and_report.cpp: the results of one equation, from the copy of the coefficients to the
// timing line.
#include "results/solve_and_report.h"

#include "arith/arithmetic.h"
#include "solver/factor_roots.h"
#include "solver/factor_search.h"
#include "verify/horner_check.h"

namespace equalg::results {
namespace {

using arith::assign_entry;
using arith::read_entry;
using arith::store_value;
using arith::Working;
using core::NumberedLine;

// The copy for the verification, the rule line and the heading; then the clock starts.
void start_solving(core::SolveState& st, core::SolveContext& ctx, const ReportHooks& hooks) {
  core::ReportWriter& out = *ctx.report;
  const core::StepCheck step_check = ctx.step_check;
  ctx.enter_line(NumberedLine::kSetup);
  step_check();
  st.last_root_number = st.degree;
  st.pair_number = -1;
  step_check();
  const double last = store_value(Working{st.degree} + 1);
  for (double i = 1; i <= last; i = store_value(Working{i} + 1)) {
    step_check();
    assign_entry(st.coef_saved, i, read_entry(st.coef, i));
  }
  step_check();
  out.write(core::report::RuleLine{});
  step_check();
  out.write(core::report::EmptyLine{});
  out.write(core::report::ResultsHeading{static_cast<int>(st.degree)});  // 2 .. 80, whole
  step_check();
  out.write(core::report::EmptyLine{});
  if (hooks.clock) st.t_start = hooks.clock();
}

}  // namespace

void solve_and_report(core::SolveState& st, core::SolveContext& ctx, const ReportHooks& hooks) {
  const core::StepCheck step_check = ctx.step_check;
  start_solving(st, ctx, hooks);
  do {
    step_check();
    if (hooks.searching) hooks.searching(true);
    solver::factor_search(st, ctx);
    if (hooks.searching) hooks.searching(false);
    if (hooks.factor_found) hooks.factor_found(st);
    step_check();
  } while (solver::factor_roots(st, ctx));

  ctx.enter_line(NumberedLine::kReport);
  step_check();
  verify::horner_check(st, ctx);
  if (!hooks.clock) return;

  step_check();
  core::ReportWriter& out = *ctx.report;
  out.write(core::report::EmptyLine{});
  const float now = hooks.clock();
  out.write(core::report::TimingLine{store_value(Working{now} - Working{st.t_start})});
}

}  // namespace equalg::results
