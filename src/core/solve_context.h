// solve_context.h: what the solver, the root report and the Horner check need beyond the
// state they work on: what step_check does, which numbered line covers the step now running
// (a fault report names it), and where the lines of the results go. One per run or per solve;
// nothing of it is shared between two solves.
#pragma once

#include "core/numbered_line.h"
#include "core/report_writer.h"
#include "core/step_check.h"

namespace equalg::core {

struct SolveContext {
  StepCheck step_check;
  ReportWriter* report = nullptr;  // the lines of the results; unused by the search
  NumberedLine line = NumberedLine::kNone;

  void enter_line(NumberedLine numbered) noexcept { line = numbered; }
};

}  // namespace equalg::core
