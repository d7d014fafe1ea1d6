// factor_roots.h: the two roots of a factor found, their lines, the deflation, the last root.
#pragma once

#include "core/solve_context.h"
#include "core/solve_state.h"

namespace equalg::solver {

// After factor_search: advances pair_number by 2 (k), writes the roots of x^2 - r*x - s as the
// lines x( k )= x1 and x( k+1 )= x2 (two real roots, disc = r^2 + 4s > 0), or x( k )= re + i im
// and x( k+1 )= re - i im (disc <= 0, im >= 0), and records them in root_re / root_im by root
// number. Then coef becomes the quotient quot_b(1 .. degree-1), quot_c is cleared and degree
// falls by 2. At degree 1 it writes and records the last root -quot_b(2)/coef(1) as root number
// last_root_number. Returns whether another factor is to be searched (degree neither 0 nor 1);
// quot_b is then cleared for it. Writes to ctx.report; numbered line 120.
bool factor_roots(core::SolveState& state, core::SolveContext& ctx);

}  // namespace equalg::solver
