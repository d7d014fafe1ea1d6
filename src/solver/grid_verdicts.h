// grid_verdicts.h: the vector filter's verdicts on the grid starts of one search, judged a
// batch at a time ahead of the walk over the grid and kept for a stretch of consecutive places;
// once the walk has gone through a few batches, helper threads (when the search has any) judge
// the batches further ahead, in the walk's order.
#pragma once

#include <array>
#include <memory>

#include "core/solve_context.h"
#include "core/step_check.h"
#include "solver/first_row_filter.h"
#include "solver/grid.h"
#include "solver/verdicts_ahead.h"

namespace equalg::solver {

class GridVerdicts {
 public:
  // a[1 .. n+1]: the coefficients, which stay as they are for the whole search. check runs
  // before every batch the filter judges. helpers: the threads the batches ahead may be lent
  // to (none: every batch is judged here).
  GridVerdicts(const double* a, int n, const FilterLimits& limits, const core::StepCheck& check,
               core::Helpers helpers = {});
  // The helpers, if lent, are taken back.
  ~GridVerdicts();
  GridVerdicts(const GridVerdicts&) = delete;
  GridVerdicts& operator=(const GridVerdicts&) = delete;

  // Places ahead of the present one that stay judged, whatever is judged on the way.
  static constexpr int kCapacity = 8 * kFilterWidth;
  // Batches the search judges alone before it lends the next ones to helpers: most searches
  // of low degree end within them, and lending costs a few microseconds.
  static constexpr int kBatchesAlone = 4;

  // The verdict at place (a grid start's, >= 0), judging the batches from the last judged one
  // on when place follows the stretch kept, else from place.
  FilterVerdict at(grid::Place place) {
    if (!judged(place)) judge_through(place);
    return judged_at(place);
  }
  // The verdict at place if it is judged already, else undecided.
  FilterVerdict judged_at(grid::Place place) const {
    if (!judged(place)) return FilterVerdict::kUndecided;
    return verdicts_[static_cast<std::size_t>(place - from_)];
  }
  // The first place not judged yet, after the stretch kept.
  grid::Place judged_end() const { return from_ + count_; }

  // The verdicts on the kFilterWidth starts from place `first` on, in the walk's order, into
  // verdict[0 .. kFilterWidth-1]. Reads only what the constructor set and changes nothing, so
  // that any batch can be judged at any time, in any order.
  void judge_batch(grid::Place first, FilterVerdict* verdict) const { judge_.judge(first, verdict); }

  // The batches helper threads judged and the walk took, so far (tests).
  std::int64_t batches_from_helpers() const;

 private:
  bool judged(grid::Place place) const { return place >= from_ && place < from_ + count_; }
  void judge_through(grid::Place place);
  void judge_next_batch();
  void lend_batches_from(grid::Place next);
  void take_helpers_back();

  BatchJudge judge_;
  core::StepCheck check_;
  core::Helpers helpers_;
  int judged_alone_ = 0;  // batches since the window started, before any was lent
  std::shared_ptr<VerdictsAhead> ahead_;  // while helpers judge the batches ahead
  std::int64_t from_helpers_before_ = 0;  // batches_from_helpers() of the helpers taken back
  // The verdicts on the grid starts at places from_ .. from_ + count_ - 1: whole batches, the
  // first from from_.
  grid::Place from_ = 0;
  int count_ = 0;
  std::array<FilterVerdict, kCapacity> verdicts_{};
};

}  // namespace equalg::solver
