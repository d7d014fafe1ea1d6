// search_threads.h: the threads a search of the program may use, from the environment.
#pragma once

namespace equalg::platform {

// The threads a search uses, its own included, from EQUALG_THREADS (core::threads_setting).
int search_threads() noexcept;

}  // namespace equalg::platform
