// horner_check.h: the polynomial as entered, evaluated at every root, one residual line each.
#pragma once

#include "core/solve_context.h"
#include "core/solve_state.h"

namespace equalg::verify {

// Writes the verification heading, then for j = 1 .. degree_entered the line
// VALORE di P (x( j )): P  (a real root), or P  - i |Q|  (Q < 0), or P  + i Q, where P + iQ is
// coef_saved evaluated at root j by Horner's scheme in complex arithmetic. First a root part
// less than 10^-15 above a whole number is snapped down to it in root_re / root_im. The Horner
// rows horner_re / horner_im are cleared after each root. Writes to ctx.report; numbered line 120.
void horner_check(core::SolveState& state, core::SolveContext& ctx);

}  // namespace equalg::verify
