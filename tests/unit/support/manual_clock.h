// manual_clock.h: a clock that stands still until the test moves it. A thread that waits on it
// is woken when the time it waits for has come; settle() returns once every such thread waits
// again, having seen the time as it is now, so a table can tell "not yet" from "too late".
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "runctl/run_clock.h"

namespace equalg::test_support {

class ManualClock final : public runctl::RunClock {
 public:
  Time now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  // Nobody waits for the time to pass: it has passed.
  void sleep_for(Duration duration) const override {
    std::lock_guard lock(mutex_);
    now_ += duration;
    slept_ += duration;
  }

  bool wait_until(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                  Time deadline, const std::function<bool()>& done) const override {
    for (;;) {
      if (done()) return true;
      {
        std::lock_guard mine(mutex_);
        if (now_ >= deadline) return false;
        waiters_.push_back({&changed, lock.mutex()});
        ++waits_;
      }
      waits_changed_.notify_all();
      changed.wait(lock);
      std::lock_guard mine(mutex_);
      waiters_.erase(std::find(waiters_.begin(), waiters_.end(), Waiter{&changed, lock.mutex()}));
    }
  }

  // How many waits have begun so far: the mark that settle takes.
  std::uint64_t waits() const {
    std::lock_guard lock(mutex_);
    return waits_;
  }

  // Moves the time on, wakes every waiter and settles.
  [[nodiscard]] bool advance(Duration duration) {
    std::vector<Waiter> waiting;
    std::uint64_t mark = 0;
    {
      std::lock_guard lock(mutex_);
      now_ += duration;
      waiting = waiters_;
      mark = waits_;
    }
    // Under each waiter's own lock: it is inside its wait, so the notification cannot be lost.
    for (const Waiter& w : waiting) {
      std::lock_guard lock(*w.mutex);
      w.changed->notify_all();
    }
    return settle(mark);
  }

  // Returns once a wait has begun after mark and every waiter is inside its wait (it held its
  // lock from its look at the time until the wait gave the lock up). False if that takes more
  // than a few seconds of real time: the thread did not come back to wait.
  [[nodiscard]] bool settle(std::uint64_t mark) const {
    std::vector<Waiter> waiting;
    {
      std::unique_lock lock(mutex_);
      if (!waits_changed_.wait_for(lock, std::chrono::seconds(10),
                                   [&] { return waits_ > mark && !waiters_.empty(); })) {
        return false;
      }
      waiting = waiters_;
    }
    for (const Waiter& w : waiting) std::lock_guard wait_begun(*w.mutex);
    return true;
  }

  // The time sleep_for has let pass.
  Duration slept() const {
    std::lock_guard lock(mutex_);
    return slept_;
  }

 private:
  struct Waiter {
    std::condition_variable* changed;
    std::mutex* mutex;
    bool operator==(const Waiter&) const = default;
  };

  mutable std::mutex mutex_;
  mutable std::condition_variable waits_changed_;
  mutable Time now_{};
  mutable Duration slept_{};
  mutable std::uint64_t waits_ = 0;
  mutable std::vector<Waiter> waiters_;
};

}  // namespace equalg::test_support
