// factor_search.h: one quadratic factor x^2 - r*x - s of the working polynomial, by Bairstow's
// method from a fixed grid of starting pairs, with a tolerance that loosens as the search lasts.
#pragma once

#include <cstdint>
#include <vector>

#include "core/solve_context.h"
#include "core/solve_state.h"
#include "solver/iteration_end.h"

namespace equalg::solver {

// Finds a factor of coef(1) x^n + ... + coef(n+1), n = degree (read only here). Requires a
// whole degree from 2 to 80 (the dialogue and the library accept no other). Starts from scratch
// at every call: iter_count = 0, tol_exp = -13, first start (-100, -100), s running fastest
// over -100 .. 100, r rising without bound. A start is abandoned when |b(n+1)| or |c(n+1)|
// exceeds 10^100, when a numerator exceeds 10^20 (signed), when the stored determinant is 0,
// or when the shared budget of 35000 iterations runs out (then the tolerance 10^tol_exp is
// loosened tenfold and iter_count restarts). On return r and s describe the factor and quot_b
// holds the division by x^2 - r*x - s for exactly these r and s.
// A value beyond binary64 at any store throws the fault "Overflow". ctx.step_check runs before
// every step; ctx.line is set to the numbered lines 555 (the first two steps), 100 (the next
// grid row) and 110 (the rest).
void factor_search(core::SolveState& state, core::SolveContext& ctx);

// Sees the state at the end of every iteration (tests and measurements).
class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  // Returning false ends the search there, with the state as it stands.
  virtual bool after_iteration(const core::SolveState& state, IterationEnd end) = 0;
};

// The same search as factor_search, reporting every iteration to observer.
void factor_search_observed(core::SolveState& state, core::SolveContext& ctx,
                            SearchObserver& observer);

// A cycle the search counted at once: at the count `at` (iter_count after the iteration that
// closed it), the start's r and s had repeated after `period` iterations, and `iterations`
// more were counted in one step.
struct CycleJump {
  double at;
  std::int64_t period;
  std::int64_t iterations;
};

// Which ways of computing the same iterations the search may take (tests and benchmarks set
// them; every combination gives the same bits).
struct SearchPaths {
  // The first-iteration rows of the next few grid starts built side by side with the present
  // one's, and taken when the search reaches exactly those r and s.
  bool starts_in_flight = true;
  // Grid starts proved, in binary64 vectors with a bound on every rounding, to end on the
  // first row's guard are counted without forming their rows in the working format.
  bool filter = true;
  // A start whose r and s repeat bit for bit goes round the same iterations until the budget
  // ends it: with no observer, the whole rounds that fit before the budget are counted in one
  // step.
  bool cycle_jump = true;
  // Where the cycles counted at once are recorded, if anywhere (tests and measurements).
  std::vector<CycleJump>* jumps_seen = nullptr;
};

// factor_search and factor_search_observed along the given paths only.
void factor_search(core::SolveState& state, core::SolveContext& ctx, SearchPaths paths);
void factor_search_observed(core::SolveState& state, core::SolveContext& ctx,
                            SearchObserver& observer, SearchPaths paths);

}  // namespace equalg::solver
