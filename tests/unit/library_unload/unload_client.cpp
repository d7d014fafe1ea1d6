// unload_client.cpp: a plug-in as a host program loads one with dlopen, using libequalg for a
// bounded solve; the host unloads it again with dlclose.
#include <chrono>
#include <vector>

#include "equalg/equalg.h"

// 0 when a solve of a search that never ends is cancelled by its deadline of ms milliseconds.
extern "C" __attribute__((visibility("default"))) int unload_client_bounded_solve(int ms) {
  const std::vector<double> endless = {1, 0, 1e200};  // x^2 + 10^200: no start converges
  try {
    equalg::solve(endless,
                  {.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)});
    return 1;
  } catch (const equalg::Cancelled&) {
    return 0;
  }
}
