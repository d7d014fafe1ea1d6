// polled_steps.h: the step check of a solve with a time limit or a cancel callable. The
// process's ticker posts a poll every few milliseconds and each poll runs the owner's test;
// where no ticker thread can be had (a thread limit, or a child of fork() that cannot start
// one), the handler runs at every step and reads the clock itself every kStepsPerClockRead.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "core/step_check.h"
#include "library/poll_ticker.h"

namespace equalg::library {

class PolledSteps {
 public:
  static constexpr int kStepsPerClockRead = 256;

  // test runs on a poll, on the solve's thread; it throws to end the solve.
  explicit PolledSteps(std::function<void()> test) : test_(std::move(test)) {}
  PolledSteps(const PolledSteps&) = delete;
  PolledSteps& operator=(const PolledSteps&) = delete;

  core::StepCheck step_check() { return {requests_, &PolledSteps::on_request, this}; }

  // Attaches to the ticker, or takes the own clock where it cannot; before the first step.
  void start();
  // A poll taken at the next step, whatever the ticker's phase or the own clock's count.
  void poll_now();

 private:
  static void on_request(void* owner);
  void take_own_clock();

  std::function<void()> test_;
  core::Requests requests_;
  std::optional<PollScope> poll_;
  bool own_clock_ = false;
  int steps_to_clock_read_ = 1;
  std::chrono::steady_clock::time_point next_poll_{};
};

}  // namespace equalg::library
