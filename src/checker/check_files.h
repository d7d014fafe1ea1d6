// check_files.h: many transcripts checked at once, one per core, each solve under its limit,
// with the status of the longest solve on standard error while it runs.
#pragma once

#include <string>
#include <vector>

#include "check/check.h"

namespace equalg::checker {

// files: paths ("-" is standard input). The reports come back in the order of files; a file
// that cannot be read gets a report with its reason as the problem.
std::vector<check::FileReport> check_files(const std::vector<std::string>& files,
                                           const check::CheckOptions& options, double seconds,
                                           bool show_status);

}  // namespace equalg::checker
