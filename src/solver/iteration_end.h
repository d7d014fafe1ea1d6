// iteration_end.h: the ways one iteration of the factor search can end.
#pragma once

namespace equalg::solver {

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

}  // namespace equalg::solver
