// vector_target.h: the vector instructions the factor search's filter runs on, for a program
// that is told which to use (the proof the filter gives is the same on all of them, and so are
// the results: only the time changes).
#pragma once

#include <string_view>

namespace equalg::results {

// Holds the filter of every later search, on every thread, to the target named ("avx3",
// "avx2", "sse4", "ssse3", and the compiler's baseline "scalar" or "emu128") if it is built
// and this processor runs it; an empty name leaves the best one. Returns false, changing
// nothing, for any other name.
bool use_vector_target(std::string_view name);

}  // namespace equalg::results
