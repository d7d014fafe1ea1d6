// verdicts_ahead.cpp: the ring of units of verdicts between the helpers and the walk.
//
// Each unit u has one slot, slots_[u % kSlots], and one helper that claims it (claimed_ counts
// the claims, in order). The helper waits until the slot is free for u, judges the unit into it
// and marks it held; the walk reads it and frees the slot for u + kSlots. The walk never waits
// on a unit no helper has claimed, and waits only a little on one being judged: it judges the
// unit itself then, and says so in consumed_ (the next unit it takes). Whichever of the two
// comes second then frees the slot: the helper stores "held" and then reads consumed_, the
// walk stores consumed_ and then tries to free a held slot, both sequentially consistent, so
// at least one sees the other. A helper that claims a unit the walk has passed frees its slot
// without judging it.
#include "solver/verdicts_ahead.h"

#include <algorithm>
#include <cmath>

namespace equalg::solver {

namespace {

// The walk waits this many rounds (a check and a pause each, some 40 ns) for a unit a helper is
// judging, then judges it itself: a unit takes a few microseconds, so only a helper held off
// its processor keeps the walk waiting that long.
constexpr int kWalkSpins = 1 << 12;
// A helper spins this many rounds for its slot before it sleeps until the walk frees a slot.
constexpr int kHelperSpins = 1 << 14;

inline void pause() { __builtin_ia32_pause(); }

}  // namespace

BatchJudge::BatchJudge(const double* a, int n, const FilterLimits& limits)
    : n_(n), limits_(limits) {
  // Once for the search, not at every batch.
  for (int i = 1; i <= n + 1; ++i) {
    a_[static_cast<std::size_t>(i)] = a[i];
    limits_.largest_coefficient = std::max(limits_.largest_coefficient, std::fabs(a[i]));
  }
}

void BatchJudge::judge(grid::Place first, FilterVerdict* verdict) const {
  std::array<double, kFilterWidth> r;  // every lane written below
  std::array<double, kFilterWidth> s;
  double next_r = grid::r_at(first);
  double next_s = grid::s_at(first);
  for (std::size_t k = 0; k < kFilterWidth; ++k) {
    r[k] = next_r;
    s[k] = next_s;
    grid::step_to_next(next_r, next_s);
  }
  filter_first_rows(a_.data(), n_, r.data(), s.data(), limits_, verdict);
}

VerdictsAhead::VerdictsAhead(const BatchJudge& judge, grid::Place origin, int unit_batches)
    : judge_(judge), origin_(origin), unit_batches_(std::clamp(unit_batches, 1, kMostUnitBatches)) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].seq.store(free_for(static_cast<std::int64_t>(i)), std::memory_order_relaxed);
  }
}

grid::Place VerdictsAhead::first_of(std::int64_t unit, int batch) const {
  return origin_ + (unit * unit_batches_ + batch) * grid::Place{kFilterWidth};
}

void VerdictsAhead::judge_unit(std::int64_t unit, FilterVerdict* into) const {
  for (int b = 0; b < unit_batches_; ++b) judge_.judge(first_of(unit, b), into + offset_of(b));
}

// The slot passes from `from` (unit's state) to free for unit + kSlots, and a helper waiting
// for it is woken. False when another got there first.
void VerdictsAhead::pass_on(Slot& slot, std::int64_t from, std::int64_t unit) {
  if (slot.seq.compare_exchange_strong(from, free_for(unit + kSlots))) ring(slot);
}

// Whether the slot reached value before stop(). A helper that sleeps says so on its slot,
// and the slot's bell rings only then: a notification is a system call, which the walk would
// otherwise make at every unit.
bool VerdictsAhead::wait_for(Slot& slot, std::int64_t value) {
  for (int spin = 0; spin < kHelperSpins; ++spin) {
    if (slot.seq.load(std::memory_order_acquire) == value) return true;
    if (stopped_.load(std::memory_order_acquire)) return false;
    pause();
  }
  slot.sleeping.fetch_add(1);
  for (;;) {
    const std::uint32_t rung = slot.bell.load();
    if (slot.seq.load() == value || stopped_.load()) break;
    slot.bell.wait(rung);  // until the bell rings after the load of `rung`
  }
  slot.sleeping.fetch_sub(1);
  return !stopped_.load();
}

// Rings the slot's bell for a helper that sleeps on it: after the change it announces, and
// sequentially consistent with the helper's word that it sleeps, so one of the two sees the other.
void VerdictsAhead::ring(Slot& slot) {
  slot.bell.fetch_add(1);
  if (slot.sleeping.load()) slot.bell.notify_all();
}

void VerdictsAhead::help() {
  while (!stopped_.load(std::memory_order_acquire)) {
    const std::int64_t unit = claimed_.fetch_add(1, std::memory_order_acq_rel);
    Slot& slot = slots_[static_cast<std::size_t>(unit % kSlots)];
    if (!wait_for(slot, free_for(unit))) return;
    if (consumed_.load() > unit) {  // the walk has judged it already
      pass_on(slot, free_for(unit), unit);
      continue;
    }
    judge_unit(unit, slot.verdicts.data());
    slot.seq.store(holding(unit));
    if (consumed_.load() > unit) pass_on(slot, holding(unit), unit);
  }
}

void VerdictsAhead::helpers_gone() noexcept { gone_.store(true, std::memory_order_release); }

void VerdictsAhead::stop() {
  stopped_.store(true, std::memory_order_release);
  for (Slot& slot : slots_) ring(slot);
}

// While the walk waits for unit to be judged, the next unit no one has claimed, if its slot is
// free, judged here into the slot as a helper would: whether one was.
bool VerdictsAhead::judge_ahead_of(std::int64_t unit, const core::StepCheck& check) {
  std::int64_t next = claimed_.load(std::memory_order_acquire);
  if (next <= unit || next >= unit + kSlots) return false;
  Slot& slot = slots_[static_cast<std::size_t>(next % kSlots)];
  if (slot.seq.load(std::memory_order_acquire) != free_for(next)) return false;
  if (!claimed_.compare_exchange_strong(next, next + 1)) return false;
  for (int b = 0; b < unit_batches_; ++b) {
    check();
    judge_.judge(first_of(next, b), slot.verdicts.data() + offset_of(b));
  }
  slot.seq.store(holding(next));  // the walk has not passed it: it waits for an earlier one
  return true;
}

// The walk takes unit: from its slot when a helper has it there, soon enough; else it is the
// walk's own to judge, batch by batch as asked.
void VerdictsAhead::hold(std::int64_t unit, const core::StepCheck& check) {
  Slot& slot = slots_[static_cast<std::size_t>(unit % kSlots)];
  held_ = unit;
  if (claimed_.load(std::memory_order_acquire) > unit) {
    for (int spin = 0; spin < kWalkSpins && !gone_.load(std::memory_order_relaxed); ++spin) {
      if (slot.seq.load(std::memory_order_acquire) == holding(unit)) {
        held_verdicts_ = slot.verdicts;
        held_batches_ = (std::uint64_t{1} << unit_batches_) - 1;
        ++units_from_helpers_;
        pass_on(slot, holding(unit), unit);
        consumed_.store(unit + 1);
        return;
      }
      if (judge_ahead_of(unit, check)) continue;
      check();
      pause();
    }
  }
  held_batches_ = 0;
  consumed_.store(unit + 1);
  pass_on(slot, holding(unit), unit);  // held meanwhile: no one else will read it
}

bool VerdictsAhead::take(grid::Place first, FilterVerdict* verdict, const core::StepCheck& check) {
  if (first < origin_ || (first - origin_) % kFilterWidth != 0) return false;
  const std::int64_t batch = (first - origin_) / kFilterWidth;
  const std::int64_t unit = batch / unit_batches_;
  const auto in_unit = static_cast<int>(batch % unit_batches_);
  if (unit != held_) {
    if (unit != held_ + 1) return false;  // not the ring's next unit
    hold(unit, check);
  }
  FilterVerdict* held = held_verdicts_.data() + offset_of(in_unit);
  if ((held_batches_ & (std::uint64_t{1} << in_unit)) == 0) {
    judge_.judge(first, held);
    held_batches_ |= std::uint64_t{1} << in_unit;
  }
  std::copy(held, held + kFilterWidth, verdict);
  return true;
}

}  // namespace equalg::solver
