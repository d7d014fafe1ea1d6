// polled_steps.cpp: the polls of a bounded solve, by the ticker or by its own clock.
#include "library/polled_steps.h"

namespace equalg::library {

using Clock = std::chrono::steady_clock;

void PolledSteps::start() {
  poll_.emplace(requests_);
  if (!poll_->ticking()) take_own_clock();
}

void PolledSteps::poll_now() {
  steps_to_clock_read_ = 1;
  next_poll_ = {};
  requests_.post(core::kPollRequest);
}

void PolledSteps::take_own_clock() {
  own_clock_ = true;
  requests_.post(core::kPollRequest);  // stays posted: the handler runs at every step
}

void PolledSteps::on_request(void* owner) {
  PolledSteps& p = *static_cast<PolledSteps*>(owner);
  if (p.own_clock_) {
    if (--p.steps_to_clock_read_ > 0) return;
    p.steps_to_clock_read_ = kStepsPerClockRead;
    const Clock::time_point now = Clock::now();
    if (now < p.next_poll_) return;
    p.next_poll_ = now + kPollPeriod;
  } else {
    if (!p.requests_.take(core::kPollRequest)) return;
    if (!p.poll_->ticking()) p.take_own_clock();  // stale after a fork, and no new thread
  }
  p.test_();
}

}  // namespace equalg::library
