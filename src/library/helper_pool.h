// helper_pool.h: the helper threads a single solve of the library lends the filter's verdicts
// ahead of its walk to: one pool for the process, its threads started at the first solve that
// uses them and kept for the process's life. It survives fork(): a child that solves gets a pool
// of its own, and never waits on a lock the parent held.
#pragma once

#include <optional>

#include "core/solve_context.h"

namespace equalg::library {

// The helpers of one solve. threads: the threads the solve may use, its own included (1 or
// less: its own alone), at most core::kMostThreads; none: EQUALG_THREADS (else 1).
core::Helpers helpers_for_solve(std::optional<int> threads);

}  // namespace equalg::library
