// poll_ticker.h: one thread that posts kPollRequest to every bounded solve every few
// milliseconds, so that its step_check looks at the deadline and the cancel callback.
#pragma once

#include "core/step_check.h"

namespace equalg::library {

inline constexpr int kPollMilliseconds = 5;

// While attached, requests receives kPollRequest every kPollMilliseconds. After detach returns
// nothing is posted to it any more.
void attach_poll(core::Requests& requests);
void detach_poll(core::Requests& requests);

// attach_poll for the lifetime of a scope.
class PollScope {
 public:
  explicit PollScope(core::Requests& requests) : requests_(requests) { attach_poll(requests_); }
  ~PollScope() { detach_poll(requests_); }
  PollScope(const PollScope&) = delete;
  PollScope& operator=(const PollScope&) = delete;

 private:
  core::Requests& requests_;
};

}  // namespace equalg::library
