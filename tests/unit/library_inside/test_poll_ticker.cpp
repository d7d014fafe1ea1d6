// The library's ticker seen from inside: every attached solve receives its polls, none after
// its scope has ended, and a child made by fork() gets a ticker of its own. Built against the
// static library's objects, where the ticker is visible.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/step_check.h"
#include "library/poll_ticker.h"

namespace equalg::library {
namespace {

using Clock = std::chrono::steady_clock;

// Far above a working ticker's period: a poll that has not come by then never comes.
constexpr auto kGiveUpAfter = std::chrono::seconds(5);

bool polled_in_time(core::Requests& requests) {
  const auto give_up = Clock::now() + kGiveUpAfter;
  while (Clock::now() < give_up) {
    if (requests.take(core::kPollRequest)) return true;
    std::this_thread::sleep_for(kPollPeriod / 5);
  }
  return false;
}

TEST(PollScope, EveryAttachedSolveIsPolled) {
  core::Requests first;
  core::Requests second;
  PollScope one(first);
  PollScope two(second);
  ASSERT_TRUE(one.ticking());
  ASSERT_TRUE(two.ticking());
  for (int round = 0; round < 3; ++round) {  // again and again, not once
    EXPECT_TRUE(polled_in_time(first)) << "round " << round;
    EXPECT_TRUE(polled_in_time(second)) << "round " << round;
  }
}

TEST(PollScope, NothingIsPostedOnceTheScopeHasEnded) {
  core::Requests requests;
  {
    PollScope scope(requests);
    ASSERT_TRUE(polled_in_time(requests));
  }
  requests.pending.store(0);
  std::this_thread::sleep_for(20 * kPollPeriod);  // many periods of a ticker still running
  EXPECT_EQ(requests.pending.load(), 0u);
}

TEST(PollScope, AChildOfForkIsPolledByATickerOfItsOwn) {
  core::Requests parent;
  PollScope scope(parent);  // the parent's ticker runs, with a solve attached, at the fork
  ASSERT_TRUE(polled_in_time(parent));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    core::Requests own;
    PollScope attached(own);
    _exit(attached.ticking() && polled_in_time(own) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(polled_in_time(parent));  // and the parent's ticker goes on
}

}  // namespace
}  // namespace equalg::library
