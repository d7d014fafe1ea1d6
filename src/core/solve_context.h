// solve_context.h: what the solver, the root report and the Horner check need beyond the
// state they work on: what step_check does, which numbered line covers the step now running
// (a fault report names it), where the lines of the results go, and the helper threads it may
// use. One per run or per solve; nothing of it but the helpers' pool is shared between two
// solves, and that one lends its threads to one search at a time.
#pragma once

#include "core/numbered_line.h"
#include "core/report_writer.h"
#include "core/step_check.h"

namespace equalg::core {

class WorkerPool;  // worker_pool.h

// The helpers a solve may lend work to: up to `count` threads of `pool`; none without a pool.
struct Helpers {
  WorkerPool* pool = nullptr;
  int count = 0;
};

struct SolveContext {
  StepCheck step_check;
  ReportWriter* report = nullptr;  // the lines of the results; unused by the search
  NumberedLine line = NumberedLine::kNone;
  // Threads the factor search may lend the filter's verdicts ahead of its walk to; none: it
  // judges them on its own thread. The results are the same bits either way.
  Helpers helpers{};

  void enter_line(NumberedLine numbered) noexcept { line = numbered; }
};

}  // namespace equalg::core
