// status_text.h: what the status line says about a solve of the check.
#pragma once

#include <string>

#include "core/solve_state.h"

namespace equalg::checker {

// "FILE line L: 3 s of 60, factor k/n, start r,s, tolerance 1D-13", cut to width.
std::string status_text(const std::string& file, int line, const core::SolveState& state,
                        double seconds, double limit, int width);

}  // namespace equalg::checker
