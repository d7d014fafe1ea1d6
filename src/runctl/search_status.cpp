// search_status.cpp: the status text of a long search, and the thread that asks for it.
#include "runctl/search_status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/start_grid.h"
#include "platform/signals.h"

namespace equalg::runctl {

namespace {

constexpr double kLastGridRow = core::kGridHighest;

// A whole number as digits; one too large for them (start_r has no bound) in exponent form.
std::string whole(double value) {
  char text[32];
  if (std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3e", value);
  }
  return text;
}

}  // namespace

std::string search_status(const core::SolveState& st, double seconds, int width) {
  // pair_number is -1 during the first search and rises by 2 with every factor found.
  const double factor = (st.pair_number + 3) / 2;
  const double factors = std::floor(st.degree_entered / 2);
  // The exponent as a double: it rises without bound while the search lasts.
  char tolerance[32];
  std::snprintf(tolerance, sizeof tolerance, "1D%+03.0f", st.tol_exp);
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.0f s", std::floor(seconds));

  // In the order shown; a part that does not fit is left out, the highest drop rank first.
  // Past the grid the start's own label says so: the start number grows long there, and the
  // tolerance, which loosens as the search goes on, keeps its place on a row of 80.
  struct Part {
    std::string text;
    int drop_rank;  // 0: always shown
    const char* before;
  };
  const bool past_grid = st.start_r > kLastGridRow;
  std::vector<Part> parts = {
      {"Fattore " + whole(factor) + "/" + whole(factors), 0, ""},
      {(past_grid ? "fuori griglia " : "partenza ") + whole(st.start_r) + "," + whole(st.start_s),
       0, "  "},
      {std::string("toll. ") + tolerance, 1, "  "},
      {elapsed, 2, "  "},
      {"Alt+Ctrl+C ferma", 0, "  "},
      {"Ctrl+C dopo", 3, ", "},
  };
  const auto joined = [&parts] {
    std::string text;
    for (const Part& part : parts) {
      if (!part.text.empty()) text += (text.empty() ? "" : part.before) + part.text;
    }
    return text;
  };
  std::string text = joined();
  for (int rank = 3; rank > 0 && text.size() > static_cast<std::size_t>(width); --rank) {
    for (Part& part : parts) {
      if (part.drop_rank == rank) part.text.clear();
    }
    text = joined();
  }
  if (text.size() > static_cast<std::size_t>(width)) text.resize(static_cast<std::size_t>(width));
  return text;
}

StatusTicker::StatusTicker(core::Requests& requests, const RunClock& clock)
    : requests_(requests), clock_(clock) {
  // SIGINT must interrupt the main thread's waits, from the thread's first instruction on.
  platform::start_thread_without_signals([this] { thread_ = std::thread([this] { run(); }); });
}

StatusTicker::~StatusTicker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void StatusTicker::search_started() {
  {
    std::lock_guard lock(mutex_);
    searching_ = true;
    started_ = clock_.now();
  }
  changed_.notify_all();
}

void StatusTicker::search_ended() {
  {
    std::lock_guard lock(mutex_);
    searching_ = false;
  }
  changed_.notify_all();
}

bool StatusTicker::searching() const {
  std::lock_guard lock(mutex_);
  return searching_;
}

double StatusTicker::seconds() const {
  std::lock_guard lock(mutex_);
  return std::chrono::duration<double>(clock_.now() - started_).count();
}

void StatusTicker::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!searching_) {
      clock_.wait_until(changed_, lock, RunClock::kNever, [this] { return stop_ || searching_; });
      continue;
    }
    const RunClock::Time started = started_;
    const auto over = [this, started] { return stop_ || !searching_ || started_ != started; };
    const RunClock::Time due = std::max(started + kFirstAfter, clock_.now());
    if (clock_.wait_until(changed_, lock, due, over)) continue;
    requests_.post(core::kStatusRequest);
    clock_.wait_until(changed_, lock, clock_.now() + kEvery, over);
  }
}

}  // namespace equalg::runctl
