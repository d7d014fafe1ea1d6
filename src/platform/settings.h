// settings.h: the program's settings that come from its environment rather than its screen.
#pragma once

#include <string_view>

namespace equalg::platform {

// EQUALG_SIMD: the vector target the search's filter is held to ("avx2", say); empty when
// unset.
std::string_view vector_target_setting();

// EQUALG_THREADS: the threads a search uses, its own included (core::threads_setting).
int search_threads() noexcept;

}  // namespace equalg::platform
