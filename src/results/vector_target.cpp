// vector_target.cpp: the filter's target, chosen by name.
#include "results/vector_target.h"

#include "solver/first_row_filter.h"

namespace equalg::results {

bool use_vector_target(std::string_view name) { return solver::hold_filter_to(name); }

}  // namespace equalg::results
