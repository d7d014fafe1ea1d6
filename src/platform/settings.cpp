// settings.cpp: the environment's settings of the program.
#include "platform/settings.h"

#include <cstdlib>

#include "core/worker_pool.h"

namespace equalg::platform {

std::string_view vector_target_setting() {
  const char* setting = std::getenv("EQUALG_SIMD");
  return setting == nullptr ? std::string_view() : std::string_view(setting);
}

int search_threads() noexcept { return core::threads_setting(std::getenv("EQUALG_THREADS")); }

}  // namespace equalg::platform
