// cycle_watch.h: whether the state of one start has come back to a state it had before, bit for
// bit, by Brent's cycle detection: two comparisons per iteration and no memory of the way.
//
// Between two iterations a start carries only r and s (and the count shared by every start):
// the rows are cleared after every correction, the tolerance stays as it is within a start, and
// every operation of an iteration is a pure function of its operands. So once (r, s) repeats
// after p iterations, the iterations that follow repeat with period p, each ending as it did,
// until the count passes the budget, the one test that reads the count.
#pragma once

#include <bit>
#include <cstdint>

namespace equalg::solver {

class CycleWatch {
 public:
  // The state before the first iteration of a start.
  void begin(double r, double s) {
    saved_r_ = std::bit_cast<std::uint64_t>(r);
    saved_s_ = std::bit_cast<std::uint64_t>(s);
    power_ = 1;
    length_ = 0;
  }

  // The state after an iteration that corrected r and s: the period when it is a state seen
  // before, else 0. Brent's method: the state saved is the one after 2^k - 1 iterations, and
  // the next is saved 2^k iterations later, so a cycle of period p entered after m iterations
  // is seen p iterations after the first save at m or later with 2^k >= p: within
  // 2 max(m + 1, p) + p iterations.
  std::int64_t period_after(double r, double s) {
    ++length_;
    if (std::bit_cast<std::uint64_t>(r) == saved_r_ && std::bit_cast<std::uint64_t>(s) == saved_s_)
      [[unlikely]] {
      return length_;
    }
    if (length_ == power_) {
      saved_r_ = std::bit_cast<std::uint64_t>(r);
      saved_s_ = std::bit_cast<std::uint64_t>(s);
      power_ *= 2;
      length_ = 0;
    }
    return 0;
  }

 private:
  std::uint64_t saved_r_ = 0;
  std::uint64_t saved_s_ = 0;
  std::int64_t power_ = 1;   // iterations after the saved state before another is saved
  std::int64_t length_ = 0;  // iterations since the saved state
};

}  // namespace equalg::solver
