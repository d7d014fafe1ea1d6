// result_lines.h: the root and residual lines of kept results, read into their number texts
// and values. Internal to transcript/.
#pragma once

#include "transcript/transcript.h"

namespace equalg::transcript {

// Fills eq.roots and eq.residuals from eq.results (lines of another form are left alone).
void read_result_lines(Equation& eq);

}  // namespace equalg::transcript
