// verdicts_ahead.h: the filter's verdicts on the grid starts ahead of the walk, judged by
// helper threads a unit of batches at a time, strictly in the walk's order, into a ring of
// slots that the walk reads in the same order. A verdict is a function of the equation, the
// limits and the start alone, so the walk gets the same verdicts whoever judged them; where no
// helper has a unit ready, the walk judges it itself rather than wait.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/step_check.h"
#include "core/worker_pool.h"
#include "solver/first_row_filter.h"
#include "solver/grid.h"

namespace equalg::solver {

// The filter's verdicts on kFilterWidth consecutive grid starts of one equation: the
// coefficients and the limits kept, so that any thread may judge any batch at any time.
class BatchJudge {
 public:
  // a[1 .. n+1]: the coefficients (copied).
  BatchJudge(const double* a, int n, const FilterLimits& limits);

  int degree() const { return n_; }
  // The verdicts on the starts from place `first` on, in the walk's order, into
  // verdict[0 .. kFilterWidth-1].
  void judge(grid::Place first, FilterVerdict* verdict) const;

 private:
  std::array<double, arith::kTableSize> a_{};
  int n_;
  FilterLimits limits_;  // with the largest |a(i)|, found once
};

class VerdictsAhead final : public core::HelperWork {
 public:
  // Units in the ring: how far the helpers may judge ahead of the walk.
  static constexpr int kSlots = 8;
  static constexpr int kMostUnitBatches = 32;  // held_batches_ has a bit for each

  // The batches from place origin on, unit_batches to a unit (1 .. kMostUnitBatches).
  VerdictsAhead(const BatchJudge& judge, grid::Place origin, int unit_batches);

  // A helper's part: units claimed in order and judged into their slots until stop().
  void help() override;
  void helpers_gone() noexcept override;

  // The walk's part (one thread): the verdicts of the batch from place `first` on, when it is
  // the ring's next batch (or one of the unit the walk holds), into verdict; false otherwise.
  // A unit a helper is judging is waited for a little, check running all the while.
  bool take(grid::Place first, FilterVerdict* verdict, const core::StepCheck& check);

  // The walk needs no more: the helpers return from help() as soon as they look.
  void stop();

  // The batches the walk has taken as helpers judged them (tests).
  std::int64_t batches_from_helpers() const { return units_from_helpers_ * unit_batches_; }

 private:
  static constexpr std::size_t kUnitVerdicts = std::size_t{kMostUnitBatches} * kFilterWidth;
  // The slot of unit u is free for u at 2u, holds u at 2u + 1; values only rise, each slot
  // passing from 2u to 2u + 1 (by the helper of u) and on to 2(u + kSlots) (by the walk when
  // it reads the unit, or by whichever of the walk and the helper comes second when the walk
  // judged u itself); a helper waits on its slot alone.
  struct alignas(64) Slot {
    std::atomic<std::int64_t> seq;
    std::atomic<std::uint32_t> bell{0};     // rung when seq changes for a helper waiting
    std::atomic<int> sleeping{0};         // helpers asleep until the bell rings
    std::array<FilterVerdict, kUnitVerdicts> verdicts;
  };
  // Where batch b of a unit begins among its verdicts.
  static std::ptrdiff_t offset_of(int batch) { return std::ptrdiff_t{batch} * kFilterWidth; }
  static std::int64_t free_for(std::int64_t unit) { return 2 * unit; }
  static std::int64_t holding(std::int64_t unit) { return 2 * unit + 1; }

  grid::Place first_of(std::int64_t unit, int batch) const;
  void judge_unit(std::int64_t unit, FilterVerdict* into) const;
  void pass_on(Slot& slot, std::int64_t from, std::int64_t unit);
  bool wait_for(Slot& slot, std::int64_t value);
  static void ring(Slot& slot);
  void hold(std::int64_t unit, const core::StepCheck& check);
  bool judge_ahead_of(std::int64_t unit, const core::StepCheck& check);

  const BatchJudge judge_;
  const grid::Place origin_;
  const int unit_batches_;
  std::array<Slot, kSlots> slots_;
  alignas(64) std::atomic<std::int64_t> claimed_{0};   // the next unit a helper claims
  alignas(64) std::atomic<std::int64_t> consumed_{0};  // the next unit the walk takes
  std::atomic<bool> stopped_{false};
  std::atomic<bool> gone_{false};  // no helper will ever judge again
  // The walk's own: the unit it holds, and which of its batches are there.
  std::int64_t held_ = -1;
  std::uint64_t held_batches_ = 0;  // bit b: batch b of the held unit is in held_verdicts_
  std::int64_t units_from_helpers_ = 0;
  std::array<FilterVerdict, kUnitVerdicts> held_verdicts_{};
};

}  // namespace equalg::solver
