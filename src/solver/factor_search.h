// factor_search.h: one quadratic factor x^2 - r*x - s of the working polynomial, by Bairstow's
// method from a fixed grid of starting pairs, with a tolerance that loosens as the search lasts.
#pragma once

#include "dialogue/solve_state.h"

namespace equalg::solver {

// Finds a factor of coef(1) x^n + ... + coef(n+1), n = degree (read only here). Starts from
// scratch at every call: iter_count = 0, tol_exp = -13, first start (-100, -100), s running
// fastest over -100 .. 100, r rising without bound. A start is abandoned when |b(n+1)| or
// |c(n+1)| exceeds 10^100, when a numerator exceeds 10^20 (signed), when the stored
// determinant is 0, or when the shared budget of 35000 iterations runs out (then the tolerance
// 10^tol_exp is loosened tenfold and iter_count restarts). On return r and s describe the factor
// and quot_b holds the division by x^2 - r*x - s for exactly these r and s.
// A value beyond binary64 at any store is "Overflow"; for a degree that is not a whole number
// from 2 to 80 the table positions fault as the formulas reach them. Numbered lines 555 (the
// first two steps), 100 (the next grid row) and 110 (the rest).
void factor_search(dialogue::SolveState& state);

// How one iteration ended.
enum class IterationEnd {
  kCorrected,           // r and s moved by delta_r and delta_s; the rows cleared
  kConverged,           // both corrections within 10^tol_exp: the search returns
  kRowBTooLarge,        // |b(n+1)| > 10^100: start abandoned
  kRowCTooLarge,        // |c(n+1)| > 10^100: start abandoned
  kNumeratorRTooLarge,  // Nr > 10^20: start abandoned
  kDeterminantZero,     // the stored determinant is 0: start abandoned
  kNumeratorSTooLarge,  // Ns > 10^20: start abandoned
  kBudgetSpent,         // iter_count passed 35000: tol_exp raised, iter_count 0, start abandoned
};

// Sees the state at the end of every iteration (tests and measurements).
class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  // Returning false ends the search there, with the state as it stands.
  virtual bool after_iteration(const dialogue::SolveState& state, IterationEnd end) = 0;
};

// How the search reaches the table entries.
enum class TableAccess {
  // For a whole degree from 2 to 80 every position the formulas use (0 .. 81) is proved valid
  // once per call and both rows are built in one pass; any other degree takes kChecked.
  kAuto,
  // Every position converted and tested as it is read or written, both rows in two passes,
  // exactly in the order of the formulas. Same results, same faults, slower.
  kChecked,
};

// The same search as factor_search, reporting every iteration to observer.
void factor_search_observed(dialogue::SolveState& state, SearchObserver& observer,
                            TableAccess access = TableAccess::kAuto);

}  // namespace equalg::solver
