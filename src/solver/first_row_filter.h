// first_row_filter.h: a proof, in binary64 vectors, that a grid start ends at its first
// iteration on one of the guards of the rows or of the first numerator, with every value on
// the way storable, so that the search can count that iteration without forming it in the
// working format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "arith/arithmetic.h"
#include "solver/iteration_end.h"

namespace equalg::solver {

// Starts per call: one pass of three vectors of eight lanes with AVX-512, two passes of four
// lanes with AVX2, more passes on SSE4, SSSE3 or without SIMD.
inline constexpr int kFilterWidth = 24;

// What the filter proved about the first iteration at a start.
enum class FilterVerdict : std::uint8_t {
  kUndecided = 0,      // nothing: the start may survive, or the proof did not reach
  kBGuard = 1,         // every b(i) storable, |b(n+1)| > 10^100
  kCGuard = 2,         // every b(i), c(i) storable, |b(n+1)| <= 10^100 < |c(n+1)|
  kNumeratorGuard = 3, // both rows storable and within 10^100 at n+1; Nr storable, Nr > 10^20
};

// How the search's first iteration at a start ends, as the verdict proves it; nothing for an
// undecided start.
constexpr std::optional<IterationEnd> proved_end(FilterVerdict verdict) {
  switch (verdict) {
    case FilterVerdict::kBGuard:
      return IterationEnd::kRowBTooLarge;
    case FilterVerdict::kCGuard:
      return IterationEnd::kRowCTooLarge;
    case FilterVerdict::kNumeratorGuard:
      return IterationEnd::kNumeratorRTooLarge;
    case FilterVerdict::kUndecided:
      break;
  }
  return std::nullopt;
}

// The thresholds of the guards, in the working format, as doubles around them:
// row_limit_down <= 10^100 <= row_limit_up, numerator_limit_up >= 10^20.
struct FilterLimits {
  double row_limit_up;
  double row_limit_down;
  double numerator_limit_up;
  // The largest |a(i)| of the coefficients, for a caller that judges many batches of one
  // equation; 0: the filter finds it itself at every call.
  double largest_coefficient = 0;
};

// The limits around the search's thresholds: row_limit is 10^100 and numerator_limit 10^20 in
// the working format, as power forms them.
FilterLimits limits_around(arith::Working row_limit, arith::Working numerator_limit);

// For each k < kFilterWidth, verdict[k] on the first iteration of the search at the start
// r = r[k], s = s[k], as the search forms it (every operation rounded to the x87 working
// format, every value to binary64 at its store). a[1 .. n+1] are the coefficients, n from 2 to
// 80; r[k] and s[k] are grid starts, and a lane whose r or s is not a whole number is left
// undecided.
void filter_first_rows(const double* a, int n, const double* r, const double* s,
                       const FilterLimits& limits, FilterVerdict* verdict);

// A vector target the filter is built for, by Highway's name in lower case ("avx3", "avx2",
// "sse4", "ssse3"; the compiler's baseline "scalar" with GCC before 12.3, else "emu128").
struct FilterTarget {
  std::string_view name;
  bool runs_here;  // this processor has every instruction set the target's code uses
};

// Every target built, best first, the baseline last (which every processor runs).
std::span<const FilterTarget> filter_targets();

// The name of the target that filter_first_rows runs on now, on every thread: the best one
// this processor runs unless hold_filter_to chose another.
std::string_view filter_target();

// From now on filter_first_rows runs on the target named, if it is built and this processor
// runs it (the program's EQUALG_SIMD, the tables' runs per target); an empty name gives back
// the best one. Returns false, and changes nothing, for any other name. Every target proves
// only what the search does, so the search's results are the same bits on all of them.
bool hold_filter_to(std::string_view name);

}  // namespace equalg::solver
