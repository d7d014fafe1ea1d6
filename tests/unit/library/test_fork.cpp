// libequalg in a child made by fork(): a bounded solve there ends by its deadline or its cancel
// callback, and a solve with helper threads gives the parent's roots, whatever the parent was
// doing when it forked. Built against the shared library
// (unit_library) and the static one (unit_library_static).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <complex>
#include <thread>
#include <vector>

#include "equalg/equalg.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// x^2 + 10^200: every start is abandoned, so the search never ends.
const std::vector<double> kEndless = {1, 0, 1e200};
const std::vector<double> kQuadratic = {1, -3, 2};
// How long a child may take before it counts as hung: far above what a working child needs.
constexpr auto kHungAfter = std::chrono::seconds(20);

// The child's exit status; 128 + the signal that ended it; -1 when it was hung and killed.
int wait_for(pid_t child) {
  const auto give_up = Clock::now() + kHungAfter;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || Clock::now() > give_up) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(milliseconds(1));
  }
}

// 0 when both bounds end the endless search in this process; else which did not.
int bounds_end_solves() {
  try {
    equalg::solve(kEndless, {.deadline = Clock::now() + milliseconds(20)});
    return 1;
  } catch (const equalg::Cancelled&) {
  }
  const auto start = Clock::now();
  try {
    equalg::solve(kEndless,
                  {.cancel = [start] { return Clock::now() - start > milliseconds(20); }});
    return 2;
  } catch (const equalg::Cancelled&) {
  }
  return 0;
}

int in_child(int (*body)()) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  return child < 0 ? -2 : wait_for(child);
}

// The parent's ticker has run before the fork; the child has no thread of it.
TEST(LibraryFork, ChildOfAParentThatPolled) {
  EXPECT_THROW(equalg::solve(kEndless, {.deadline = Clock::now() + milliseconds(10)}),
               equalg::Cancelled);
  EXPECT_EQ(in_child(bounds_end_solves), 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Forks `rounds` times while another thread solves, each child running body: the first child
// that ends otherwise than with 0 fails the test.
void fork_rounds(int rounds, int (*body)()) {
  for (int round = 0; round < rounds; ++round) {
    const int status = in_child(body);
    if (status != 0) {
      ADD_FAILURE() << "child " << round << " ended with " << status;
      return;
    }
  }
}

// Seen: the child waits for ever in the sanitizer's allocator, whose lock the solving thread held
// at the fork (glibc's malloc takes its locks around a fork; that one does not).
constexpr const char* kForkUnsafeAllocator =
    "AddressSanitizer's allocator is not safe across fork() in a threaded process";

// Bounded solves attach and detach one after another on another thread while the main thread
// forks: no child may inherit the ticker's lock held.
TEST(LibraryFork, WhileAnotherThreadSolves) {
  if (kAddressSanitizer) GTEST_SKIP() << kForkUnsafeAllocator;
  std::atomic<bool> stop{false};
  std::thread solving([&stop] {
    while (!stop.load()) equalg::solve(kQuadratic, {.cancel = [] { return false; }});
  });
  fork_rounds(60, bounds_end_solves);
  stop.store(true);
  solving.join();
}

// A cancel callback that forks: in the child the solve goes on, still bounded by its deadline.
TEST(LibraryFork, FromInsideACancelCallback) {
  const pid_t parent = getpid();
  pid_t child = -1;
  bool cancelled = false;
  try {
    equalg::solve(kEndless, {.deadline = Clock::now() + milliseconds(200), .cancel = [&child] {
                               if (child == -1) child = fork();
                               return false;
                             }});
  } catch (const equalg::Cancelled&) {
    cancelled = true;
  } catch (...) {
    if (getpid() != parent) _exit(3);
    throw;
  }
  if (getpid() != parent) _exit(cancelled ? 0 : 1);
  EXPECT_TRUE(cancelled);
  ASSERT_GT(child, 0);
  EXPECT_EQ(wait_for(child), 0);
}

// x^80 - 1 with helper threads: every grid start's verdict is lent to them for many searches.
std::vector<double> unit_roots_80() {
  std::vector<double> a(81, 0.0);
  a.front() = 1;
  a.back() = -1;
  return a;
}

std::vector<std::complex<double>> roots_with_helpers() {
  return equalg::solve(unit_roots_80(), {.threads = 8}).roots;
}

// The roots of x^80 - 1 with helpers, in the parent before the fork: the child's must be these.
std::vector<std::complex<double>> g_parents_roots;

int child_solves_as_the_parent() {
  return roots_with_helpers() == g_parents_roots && roots_with_helpers() == g_parents_roots
             ? 0
             : 1;
}

TEST(LibraryFork, ChildOfAParentThatSolvedWithHelpers) {
  g_parents_roots = roots_with_helpers();
  ASSERT_EQ(g_parents_roots, equalg::solve(unit_roots_80(), {.threads = 1}).roots);
  EXPECT_EQ(in_child(child_solves_as_the_parent), 0);
}

// Another thread solves with helpers while the main thread forks: no child may inherit the
// pool's lock held, or wait for the parent's helpers.
TEST(LibraryFork, WhileAnotherThreadSolvesWithHelpers) {
  if (kAddressSanitizer) GTEST_SKIP() << kForkUnsafeAllocator;
  g_parents_roots = roots_with_helpers();
  const std::vector<std::complex<double>> parents = g_parents_roots;
  std::atomic<bool> stop{false};
  std::atomic<bool> same{true};
  std::thread solving([&] {
    while (!stop.load()) {
      if (roots_with_helpers() != parents) same.store(false);
    }
  });
  fork_rounds(20, child_solves_as_the_parent);
  stop.store(true);
  solving.join();
  EXPECT_TRUE(same.load());
}

}  // namespace
