// search_threads.cpp: EQUALG_THREADS, read once for the run.
#include "platform/search_threads.h"

#include <cstdlib>

#include "core/worker_pool.h"

namespace equalg::platform {

int search_threads() noexcept { return core::threads_setting(std::getenv("EQUALG_THREADS")); }

}  // namespace equalg::platform
