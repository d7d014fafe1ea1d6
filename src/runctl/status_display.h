// status_display.h: the status of a long search as the user sees it: the ticker that says when
// it is due, its text, and the line it is drawn on. It reads the search's state in the
// program's own flow (the step check's kStatusRequest), with no lock.
#pragma once

#include <optional>

#include "core/solve_state.h"
#include "core/step_check.h"
#include "platform/status_line.h"
#include "runctl/run_clock.h"
#include "runctl/search_status.h"

namespace equalg::runctl {

class SearchStatusDisplay {
 public:
  // The status of the search in state, on line. A line with no place shows nothing, and no
  // ticker runs for it.
  SearchStatusDisplay(const core::SolveState& state, platform::StatusLine line,
                      core::Requests& requests, const RunClock& clock = steady_clock());
  SearchStatusDisplay(const SearchStatusDisplay&) = delete;
  SearchStatusDisplay& operator=(const SearchStatusDisplay&) = delete;

  // A factor search starts (true), or has found its factor (false): the status goes then.
  void searching(bool started);
  // The status is due: drawn now, at the line's width now, while a search runs, unless the
  // run is paused (a pause freezes the screen, the status included) or the line takes none
  // now (width 0: in the background).
  void show();
  // The status put away, and none after it until the next search: before an ending shows.
  void clear();

 private:
  const core::SolveState& state_;
  const core::Requests& requests_;
  platform::StatusLine line_;
  std::optional<StatusTicker> ticker_;
};

}  // namespace equalg::runctl
