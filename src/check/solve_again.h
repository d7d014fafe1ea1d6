// solve_again.h: an equation's results as today's program writes them. Internal to check/.
#pragma once

#include <string>
#include <vector>

#include "check/check.h"
#include "transcript/transcript.h"

namespace equalg::check {

// The lines from the rule line to the last residual line, or to the fault report line (its
// code address SSSS:OOOO), without line ends, for the degree and coefficients as typed
// (eq.entry_complete). TimeLimit from the watch passes through.
std::vector<std::string> results_today(const transcript::Equation& eq, const Watch& watch);

// A fault report line with its code address masked: SSSS:OOOO.
std::string masked_fault_line(std::string_view line);

}  // namespace equalg::check
