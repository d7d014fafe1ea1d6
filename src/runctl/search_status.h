// search_status.h: the status line of a long factor search: what it says, and the ticker that
// asks for it a few times a second once a search has run for a second. The status is drawn by
// the run's step check (kStatusRequest), in the program's own flow, so it reads the search's
// state with no lock and costs the search nothing while no status is due.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/solve_state.h"
#include "core/step_check.h"
#include "runctl/run_clock.h"

namespace equalg::runctl {

// The status, in code page 437, at most width characters: which factor of how many is
// searched, the grid start ("partenza", or "fuori griglia" once start_r is past the grid's
// 100), the tolerance, the seconds spent and the keys that interrupt it. When they do not all
// fit, Ctrl+C's delay is left out first, then the seconds, then the tolerance; the factor, the
// start and Alt+Ctrl+C always stay, cut at width if need be.
std::string search_status(const core::SolveState& state, double seconds, int width);

// Posts kStatusRequest kFirstAfter into every factor search, then every kEvery until the
// search ends: from a thread of its own, by the clock it is given.
class StatusTicker {
 public:
  static constexpr auto kFirstAfter = std::chrono::seconds(1);
  static constexpr auto kEvery = std::chrono::milliseconds(250);

  explicit StatusTicker(core::Requests& requests, const RunClock& clock = steady_clock());
  ~StatusTicker();
  StatusTicker(const StatusTicker&) = delete;
  StatusTicker& operator=(const StatusTicker&) = delete;

  void search_started();  // the program's flow, at the start of every factor search
  void search_ended();
  bool searching() const;
  // Seconds since the search in progress started.
  double seconds() const;

 private:
  void run();

  core::Requests& requests_;
  const RunClock& clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool searching_ = false;
  bool stop_ = false;
  RunClock::Time started_;
  std::thread thread_;
};

}  // namespace equalg::runctl
