// grid_verdicts.cpp: the window of the filter's verdicts over consecutive grid starts, and the
// lending of the batches ahead to helper threads.
#include "solver/grid_verdicts.h"

#include <algorithm>
#include <new>

#include "core/worker_pool.h"

namespace equalg::solver {

namespace {

// Batches to a unit of the helpers' work: some 4000 row positions (48 starts by n + 1), so that
// handing a unit over (a few cache lines between two processors, a helper woken) stays a small
// part of it; on x^80 - 1 with four threads, units of 2000 positions took 10 % longer.
int unit_batches(int n) {
  constexpr int kPositions = 4000;
  return std::clamp(kPositions / (kFilterWidth * (n + 1)) + 1, 1, VerdictsAhead::kMostUnitBatches);
}

}  // namespace

GridVerdicts::GridVerdicts(const double* a, int n, const FilterLimits& limits,
                           const core::StepCheck& check, core::Helpers helpers)
    : judge_(a, n, limits), check_(check), helpers_(helpers) {}

GridVerdicts::~GridVerdicts() { take_helpers_back(); }

// Judges batches until place is judged: from the first place not judged when place follows
// the stretch kept, else from place. The oldest batch makes room for a new one.
void GridVerdicts::judge_through(grid::Place place) {
  if (place < from_ || place > from_ + count_) {
    from_ = place;
    count_ = 0;
    take_helpers_back();  // their batches follow the old stretch
    judged_alone_ = 0;
  }
  while (!judged(place)) {
    if (count_ + kFilterWidth > kCapacity) {
      std::copy(verdicts_.begin() + kFilterWidth, verdicts_.begin() + count_, verdicts_.begin());
      from_ += kFilterWidth;
      count_ -= kFilterWidth;
    }
    check_();
    judge_next_batch();
    count_ += kFilterWidth;
  }
}

void GridVerdicts::judge_next_batch() {
  const grid::Place first = from_ + count_;
  FilterVerdict* into = verdicts_.data() + count_;
  if (ahead_ != nullptr && ahead_->take(first, into, check_)) return;
  judge_.judge(first, into);
  if (ahead_ == nullptr && ++judged_alone_ == kBatchesAlone) {
    lend_batches_from(first + kFilterWidth);
  }
}

void GridVerdicts::lend_batches_from(grid::Place next) {
  if (helpers_.pool == nullptr || helpers_.count <= 0) return;
  std::shared_ptr<VerdictsAhead> ahead;
  try {
    ahead = std::make_shared<VerdictsAhead>(judge_, next, unit_batches(judge_.degree()));
  } catch (const std::bad_alloc&) {
    return;  // the search goes on alone
  }
  if (helpers_.pool->lend(ahead, helpers_.count) > 0) ahead_ = std::move(ahead);
}

std::int64_t GridVerdicts::batches_from_helpers() const {
  return from_helpers_before_ + (ahead_ != nullptr ? ahead_->batches_from_helpers() : 0);
}

void GridVerdicts::take_helpers_back() {
  if (ahead_ == nullptr) return;
  from_helpers_before_ += ahead_->batches_from_helpers();
  ahead_->stop();
  helpers_.pool->withdraw(*ahead_);
  ahead_.reset();
}

}  // namespace equalg::solver
