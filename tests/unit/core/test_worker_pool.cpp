// test_worker_pool.cpp: the threads EQUALG_THREADS asks for, and the pool's lending: a work
// helped once by each thread lent to it, one work at a time, nothing lent in the child of a
// fork, and none when no thread can be started.
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

namespace equalg::core {
namespace {

TEST(ThreadsSetting, TextToThreads) {
  struct Case {
    const char* text;
    int threads;
    const char* why;
  };
  const Case cases[] = {
      {nullptr, 1, "unset: the search's own thread alone"},
      {"", 1, "empty"},
      {"1", 1, "one"},
      {"4", 4, "four"},
      {"8", 8, "the most"},
      {"9", kMostThreads, "more than the most"},
      {"99999999999999999999", 1, "beyond a whole number's range"},
      {"0", 1, "none"},
      {"-2", 1, "negative"},
      {"4 ", 1, "a trailing blank"},
      {" 4", 1, "a leading blank"},
      {"4x", 1, "a trailing letter"},
      {"+4", 1, "a sign"},
      {"2.5", 1, "not whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(threads_setting(c.text), c.threads);
  }
}

// Counts its helpers, each holding on until stopped.
class CountedWork final : public HelperWork {
 public:
  void help() override {
    helpers.fetch_add(1);
    while (!stopped.load()) std::this_thread::yield();
  }
  void helpers_gone() noexcept override { gone.store(true); }
  std::atomic<int> helpers{0};
  std::atomic<bool> stopped{false};
  std::atomic<bool> gone{false};
};

bool reaches(const std::atomic<int>& value, int wanted) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (value.load() != wanted && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return value.load() == wanted;
}

TEST(WorkerPool, EachThreadLentHelpsOnceAndOneWorkAtATime) {
  WorkerPool pool;
  const auto first = std::make_shared<CountedWork>();
  ASSERT_EQ(pool.lend(first, 3), 3);
  EXPECT_TRUE(reaches(first->helpers, 3));
  const auto second = std::make_shared<CountedWork>();
  EXPECT_EQ(pool.lend(second, 2), 0);  // the first has them
  first->stopped.store(true);
  pool.withdraw(*first);
  // The threads stay: two of the three help the next work, once each.
  ASSERT_EQ(pool.lend(second, 2), 2);
  EXPECT_TRUE(reaches(second->helpers, 2));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(second->helpers.load(), 2);
  EXPECT_EQ(first->helpers.load(), 3);
  second->stopped.store(true);
  pool.withdraw(*second);
}

TEST(WorkerPool, NothingIsLentInTheChildOfAFork) {
  WorkerPool pool;
  const auto work = std::make_shared<CountedWork>();
  ASSERT_EQ(pool.lend(work, 1), 1);
  ASSERT_TRUE(reaches(work->helpers, 1));
  // The fork handlers' calls as in a child (this process's threads stay, and are stopped as
  // usual at the end): the work lent hears that its helpers are gone, and no work is lent.
  pool.before_fork();
  pool.after_fork_in_child();
  EXPECT_TRUE(work->gone.load());
  work->stopped.store(true);
  pool.withdraw(*work);
  EXPECT_EQ(pool.lend(std::make_shared<CountedWork>(), 1), 0);
}

TEST(WorkerPool, ForkHandlersInTheParentChangeNothing) {
  WorkerPool pool;
  pool.before_fork();
  pool.after_fork_in_parent();
  const auto work = std::make_shared<CountedWork>();
  EXPECT_EQ(pool.lend(work, 1), 1);
  EXPECT_TRUE(reaches(work->helpers, 1));
  EXPECT_FALSE(work->gone.load());
  work->stopped.store(true);
  pool.withdraw(*work);
}

void no_thread(const std::function<void()>& /*start*/) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

TEST(WorkerPool, AThreadThatCannotBeStartedLendsNone) {
  WorkerPool failing(&no_thread);
  EXPECT_EQ(failing.lend(std::make_shared<CountedWork>(), 2), 0);
  EXPECT_EQ(failing.lend(std::make_shared<CountedWork>(), 2), 0);  // not tried again
}

}  // namespace
}  // namespace equalg::core
