// run_clock.h: the time the run control and the status ticker go by: the steady clock in the
// program, a clock the tables move by hand, so that what waits seconds is tested in none.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace equalg::runctl {

class RunClock {
 public:
  using Time = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;
  static constexpr Time kNever = Time::max();  // a deadline that never comes

  virtual ~RunClock() = default;
  virtual Time now() const = 0;
  virtual void sleep_for(Duration duration) const = 0;
  // Waits on changed, lock held (and given up while waiting), until done() holds or the clock
  // reaches deadline; whether done() holds. Every change done() looks at is made under lock
  // and followed by changed.notify_all().
  virtual bool wait_until(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                          Time deadline, const std::function<bool()>& done) const = 0;
};

class SteadyClock final : public RunClock {
 public:
  Time now() const override { return std::chrono::steady_clock::now(); }
  void sleep_for(Duration duration) const override { std::this_thread::sleep_for(duration); }
  bool wait_until(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                  Time deadline, const std::function<bool()>& done) const override {
    if (deadline == kNever) {
      changed.wait(lock, done);
      return true;
    }
    return changed.wait_until(lock, deadline, done);
  }
};

// The steady clock, for whoever is given no other. It holds nothing.
inline const RunClock& steady_clock() {
  static const SteadyClock clock;
  return clock;
}

}  // namespace equalg::runctl
