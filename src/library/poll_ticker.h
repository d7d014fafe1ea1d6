// poll_ticker.h: the process's one ticker thread, which posts kPollRequest to every attached
// solve every few milliseconds, so that its step_check looks at the deadline and the cancel
// callback while the check itself stays one relaxed load. It survives fork(): a child gets a
// ticker of its own, and never waits on a lock the parent held.
#pragma once

#include <chrono>

#include "core/step_check.h"

namespace equalg::library {

inline constexpr std::chrono::milliseconds kPollPeriod{5};

struct Ticker;

// A solve's attachment to the ticker, for the lifetime of the scope.
class PollScope {
 public:
  // Attaches requests when a ticker thread runs or can be started; ticking() says whether.
  explicit PollScope(core::Requests& requests);
  ~PollScope();
  PollScope(const PollScope&) = delete;
  PollScope& operator=(const PollScope&) = delete;

  // Whether requests receives its polls: attached to the ticker of this process. In a child
  // made by fork() while attached (the parent's ticker has no thread there), the first poll
  // request, posted by the fork itself, finds it stale and attaches it to the child's own
  // ticker. False when no thread can be started (a thread limit): the owner then looks at its
  // bounds by the clock.
  bool ticking();

 private:
  core::Requests& requests_;
  Ticker* ticker_ = nullptr;  // the ticker attached to, if any
};

}  // namespace equalg::library
