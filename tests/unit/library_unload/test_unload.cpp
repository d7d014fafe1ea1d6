// libequalg loaded by a plug-in that its host unloads: the library's polling thread, started by
// the plug-in's bounded solve, outlives the dlclose, so the library must stay mapped. The host
// links nothing of equalg; each case runs in a child, so that a crash is a failure.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using BoundedSolve = int (*)(int);

// The plug-in's bounded solve, loaded, run and unloaded; 0 when all went well.
int load_solve_unload() {
  void* client = dlopen(EQUALG_UNLOAD_CLIENT, RTLD_NOW | RTLD_LOCAL);
  if (client == nullptr) return 10;
  auto solve = reinterpret_cast<BoundedSolve>(dlsym(client, "unload_client_bounded_solve"));
  if (solve == nullptr) return 11;
  const int solved = solve(20);
  if (dlclose(client) != 0) return 12;
  return solved;
}

int in_child(int (*body)()) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Loaded and unloaded twice, with time between for the polling thread to run many periods.
int twice_with_pauses() {
  for (int round = 0; round < 2; ++round) {
    if (const int failed = load_solve_unload(); failed != 0) return failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

TEST(LibraryUnload, PollingThreadOutlivesThePluginThatStartedIt) {
  EXPECT_EQ(in_child(twice_with_pauses), 0);
}

}  // namespace
