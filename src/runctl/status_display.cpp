// status_display.cpp: the ticker, the text and the line of a long search's status, together.
#include "runctl/status_display.h"

namespace equalg::runctl {

SearchStatusDisplay::SearchStatusDisplay(const core::SolveState& state, platform::StatusLine line,
                                         core::Requests& requests, const RunClock& clock)
    : state_(state), requests_(requests), line_(std::move(line)) {
  if (line_.has_place()) ticker_.emplace(requests, clock);
}

void SearchStatusDisplay::searching(bool started) {
  if (started) {
    if (ticker_) ticker_->search_started();
  } else {
    clear();
  }
}

void SearchStatusDisplay::show() {
  if (!ticker_ || !ticker_->searching() || requests_.paused.load(std::memory_order_relaxed)) {
    return;
  }
  // The width now: the terminal may have been resized, or the run sent to the background.
  const int width = line_.width();
  if (width > 0) line_.show(search_status(state_, ticker_->seconds(), width));
}

void SearchStatusDisplay::clear() {
  if (!ticker_) return;
  ticker_->search_ended();
  line_.clear();
}

}  // namespace equalg::runctl
