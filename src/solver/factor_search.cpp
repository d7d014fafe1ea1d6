// factor_search.cpp: Bairstow's iteration over the grid of starting pairs; the program's hot loop.
// Trial factor x^2 - r*x - s; b[] and c[] are the two synthetic-division rows of Bairstow's
// recurrences (b divides the polynomial a[], c divides b[]), Nr, Ns and D the numerators and the
// determinant of the corrections.
#include "solver/factor_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include <cassert>

#include "arith/arithmetic.h"
#include "solver/cycle_watch.h"
#include "solver/first_row_filter.h"
#include "solver/grid.h"
#include "solver/grid_verdicts.h"
#include "solver/row_recurrence.h"
#include "solver/starts_ahead.h"

namespace equalg::solver {
namespace {

using arith::store_value;
using arith::Table;
using arith::Working;
using core::NumberedLine;
using core::SolveState;
using core::StepCheck;

constexpr double kBudget = 35000;     // iterations between two loosenings of the tolerance
constexpr double kFirstTolExp = -13;  // the tolerance starts at 10^-13
constexpr int kMaxDegree = 80;  // positions up to n + 1 = 81 stay within 0 .. 100
// The vector filter from degree 3 on, and from the second grid start of a search: a search of
// a quadratic ends at its first start, and judging the next starts there made it 22% slower
// (bench/factor_search_bench). From degree 3 the sweeps of deflated polynomials are decided too.
constexpr int kFilterFromDegree = 3;

// The powers of ten of the tests, unrounded, as power forms them. power is a pure function of
// its operands, so 10^100 and 10^20, formed once per search, are the bits every test would see
// (neither can fault). 10^tol_exp is formed again at the first convergence test after tol_exp
// changed: that is where a power of ten too large for the working format stops the run.
struct Thresholds {
  Working row_limit = arith::power(10, 100);
  Working numerator_limit = arith::power(10, 20);
  Working tolerance = 0;
  bool tolerance_stale = true;
};

/* ===== Bairstow's rows ===== */

// For a whole degree from 2 to 80 every position the search uses is one of 0 .. n+1 <= 81:
// b(n+1) .. c(n-2) and the row entries 1 .. n+1 with their operands i-1, i-2 >= 1. No position
// can fault, so none is converted or tested.
[[maybe_unused]] bool degree_is_whole_2_to_80(double degree) {
  return degree >= 2 && degree <= kMaxDegree && degree == std::floor(degree);
}

// The rows' paces (row_recurrence.h). Every path runs the step check before every entry, as
// the rows are written; the fused pass reads b(i) back before c(i) uses it. The rows a decided
// start owes are formed with no check (nothing can stop them), each entry read back.
constexpr Pace kFusedPace{Checks::kEveryEntry, ReadBack::kAfterFirstRow};
constexpr Pace kCheckedPace{Checks::kEveryEntry, ReadBack::kNone};
constexpr Pace kOwedPace{Checks::kNone, ReadBack::kAfterEachRow};

// How building the two rows ended.
enum class RowsOutcome {
  kBuilt,      // both rows within 10^100: the iteration goes on to the corrections
  kBTooLarge,  // |b(n+1)| > 10^100
  kCTooLarge,  // |c(n+1)| > 10^100
};

// A bound on G = 1 + |r| + |s| under which no store of either row can overflow. With
// A = max |a(i)|, induction on the recurrences gives |b(i)| <= A G^(i-1) and
// |c(i)| <= i A G^(i-1), so every entry is at most (n+1) A G^n. With A < 2^e, n+1 < 2^7 and
// G <= 2^k, that is below 2^(7 + e + k n); k is chosen so that this stays within 2^1020, a
// factor 16 under DBL_MAX, far more than the roundings add (five per entry, 81 entries, two
// rows: less than a factor 1 + 10^-13). Exponent arithmetic only: a pow here took a third of
// a degree-2 search. Huge coefficients leave k < 0, and then no G passes.
Working growth_limit(const double* a, int n) {
  double largest = 0;
  for (int i = 1; i <= n + 1; ++i) largest = std::max(largest, std::fabs(a[i]));
  if (largest == 0) return std::numeric_limits<Working>::infinity();
  int e = 0;
  std::frexp(largest, &e);  // largest < 2^e
  const int room = 1020 - 7 - e;
  if (room < 0) return 0;
  return std::ldexp(1.0L, room / n);
}

// Whether every entry of the row outside 1 .. n+1 is +0 (the bits, so -0 counts as written).
// Four partial ORs side by side: GCC leaves a plain loop scalar, one dependent OR per entry.
bool clear_outside(const Table& row, int n) {
  const auto bits_of = [&row](int i) {
    std::uint64_t bits;
    std::memcpy(&bits, &row.entry[static_cast<std::size_t>(i)], sizeof bits);
    return bits;
  };
  std::uint64_t any0 = bits_of(0), any1 = 0, any2 = 0, any3 = 0;
  int i = n + 2;
  for (; i + 3 < arith::kTableSize; i += 4) {
    any0 |= bits_of(i);
    any1 |= bits_of(i + 1);
    any2 |= bits_of(i + 2);
    any3 |= bits_of(i + 3);
  }
  for (; i < arith::kTableSize; ++i) any0 |= bits_of(i);
  return (any0 | any1 | any2 | any3) == 0;
}

// Both rows of one iteration, and the reads of their last entries by the corrections.
class Rows {
 public:
  // every_row: every iteration leaves its rows in the tables, also one the filter decided (an
  // observer sees the tables after every iteration).
  Rows(const SolveState& st, const StepCheck& check, SearchPaths paths, const Thresholds& th,
       bool every_row, core::Helpers helpers)
      : check_(check),
        n_(static_cast<int>(st.degree)),
        growth_limit_(growth_limit(st.coef.entry.data(), n_)),
        outside_cleared_(clear_outside(st.quot_b, n_) && clear_outside(st.quot_c, n_)),
        starts_in_flight_(paths.starts_in_flight),
        filter_(paths.filter && n_ >= kFilterFromDegree),
        every_row_(every_row),
        verdicts_(st.coef.entry.data(), n_, limits_around(th.row_limit, th.numerator_limit),
                  check, helpers) {}

  RowsOutcome build(SolveState& st, const Thresholds& th) {
    b_ = st.quot_b.entry.data();
    c_ = st.quot_c.entry.data();
    const bool grid_start = st.r == st.start_r && st.s == st.start_s;
    if (starts_in_flight_) {
      const StartRows* built = ahead_.find(st.r, st.s);
      // At a start of the grid, the rows of the next few are built with its own; not at the
      // first start a search builds, where most low-degree searches end (at degree 2 building
      // six made the search 6% slower).
      if (built == nullptr && grid_start && !first_grid_start_) {
        build_ahead(st);
        built = ahead_.find(st.r, st.s);
      }
      if (grid_start) first_grid_start_ = false;
      if (built != nullptr && built->fits) return built_ahead(st, th, *built);
      // A start whose rows hold an entry too large takes the store-checked path, which stops
      // the run there unless the first row's guard abandons the start first.
      if (built != nullptr) return in_two_passes(st, th);
    }
    const Working growth = 1 + std::fabs(Working{st.r}) + std::fabs(Working{st.s});
    if (growth <= growth_limit_) [[likely]]
      return fused(st, th);
    return in_two_passes(st, th);
  }

  // The filter's verdict on the first iteration at the grid start at place, judging the next
  // starts when needed; undecided with the filter off.
  FilterVerdict verdict_for_start(grid::Place place) {
    // Not the first start (place 0), where most searches end; nor one with no place.
    if (!filter_ || place <= 0) return FilterVerdict::kUndecided;
    return verdicts_.at(place);
  }

  // How many grid starts from place on, up to the end of its grid row, the filter decided
  // (at least the one at place, among those judged so far); each owes its rows as decided()
  // records them, so the tables owe those of the last, and the second row of the last that got
  // past the first row's guard. Within a grid row r stays and s rises by 1.
  int decided_run(grid::Place place) {
    const grid::Place end = std::min(grid::next_row(place), verdicts_.judged_end());
    const double r = grid::r_at(place);
    const double first_s = grid::s_at(place);
    grid::Place at = place;
    for (; at < end && verdicts_.judged_at(at) != FilterVerdict::kUndecided; ++at) {
      owe_rows(r, first_s + static_cast<double>(at - place), verdicts_.judged_at(at));
    }
    return static_cast<int>(at - place);
  }

  // A start the filter decided. Its rows belong in the tables (quot_b always, quot_c unless
  // the first row's guard abandons the start), but they are formed only when someone can see
  // them: at once for an observer, and otherwise before the next iteration that may stop the
  // run part way through a row (the store-checked path). Every other path overwrites entries
  // 1 .. n+1 of a row whole, and the search returns only after an iteration that wrote both.
  void decided(SolveState& st, FilterVerdict verdict) {
    check_();
    owe_rows(st.r, st.s, verdict);
    if (every_row_) form_owed_rows(st);
  }

  // b(n + offset) and c(n + offset), offset -2 .. 1, of the rows just built.
  double row_b(int offset) const { return b_[n_ + offset]; }
  double row_c(int offset) const { return c_[n_ + offset]; }

  // This path never writes an entry outside 1 .. n+1. Once those entries are +0, which they
  // normally are when the search begins (the root report clears both rows), clearing 1 .. n+1
  // leaves the tables clear_table leaves; else the first clearing is the whole one. Two whole
  // clear_table calls per iteration took 14% of a degree-2 search (bench/factor_search_bench).
  void clear_rows(SolveState& st) {
    if (!outside_cleared_) {
      arith::clear_table(st.quot_b);
      arith::clear_table(st.quot_c);
      outside_cleared_ = true;
      return;
    }
    std::fill_n(st.quot_b.entry.data() + 1, n_ + 1, +0.0);
    std::fill_n(st.quot_c.entry.data() + 1, n_ + 1, +0.0);
  }

 private:
  // The tables owe the rows of the decided start (r, s): quot_b's always, quot_c's unless the
  // first row's guard abandoned it, as its iteration would have left them.
  void owe_rows(double r, double s, FilterVerdict verdict) {
    owed_b_ = {r, s, true};
    if (verdict != FilterVerdict::kBGuard) owed_c_ = {r, s, true};
  }

  // The rows owed, which the filter proved storable: quot_c's from its own start's first row
  // (formed aside, in c_row_), then quot_b's.
  void form_owed_rows(SolveState& st) {
    const double* a = st.coef.entry.data();
    const int last = n_ + 1;
    if (owed_c_.owed) {
      const OneStart owed{c_row_.data(), st.quot_c.entry.data(), owed_c_.r, owed_c_.s};
      form_rows<Formed::kFirstRow, kOwedPace, RoundedStore>(a, last, owed, check_);
      form_rows<Formed::kSecondRow, kOwedPace, RoundedStore>(a, last, owed, check_);
      owed_c_.owed = false;
    }
    if (owed_b_.owed) {
      const OneStart owed{st.quot_b.entry.data(), nullptr, owed_b_.r, owed_b_.s};
      form_rows<Formed::kFirstRow, kOwedPace, RoundedStore>(a, last, owed, check_);
      owed_b_.owed = false;
    }
  }

  // The rows of the next kStartsInFlight grid starts from this one that the filter has not
  // decided (judging more starts as needed; a few dozen at most ahead).
  void build_ahead(const SolveState& st) {
    std::array<double, kStartsInFlight> r{};
    std::array<double, kStartsInFlight> s{};
    const grid::Place from = grid::place_of(st.r, st.s);
    int k = 0;
    for (grid::Place place = from; k < kStartsInFlight; ++place) {
      if (filter_ && from != grid::kNoPlace) {
        // No further than the window keeps, so that the verdicts judged here stay judged.
        if (place - from >= GridVerdicts::kCapacity - kFilterWidth) break;
        if (verdicts_.at(place) != FilterVerdict::kUndecided) continue;
      }
      r[static_cast<std::size_t>(k)] = from != grid::kNoPlace ? grid::r_at(place) : st.r;
      s[static_cast<std::size_t>(k)] = from != grid::kNoPlace ? grid::s_at(place) : st.s;
      ++k;
    }
    for (; k < kStartsInFlight; ++k) {  // lanes left over repeat the first
      r[static_cast<std::size_t>(k)] = r[0];
      s[static_cast<std::size_t>(k)] = s[0];
    }
    build_starts_ahead(st.coef.entry.data(), n_, r.data(), s.data(), ahead_, check_);
  }

  // The rows built ahead for this r and s, every entry within binary64: they are the entries
  // the passes below would store, and they reach the tables in the same order, the second row
  // only once the first row's guard has passed.
  RowsOutcome built_ahead(SolveState& st, const Thresholds& th, const StartRows& built) {
    const int last = n_ + 1;
    owed_b_.owed = false;
    check_();
    std::copy(built.b.begin() + 1, built.b.begin() + last + 1, st.quot_b.entry.begin() + 1);
    if (std::fabs(Working{built.b[static_cast<std::size_t>(last)]}) > th.row_limit) {
      return RowsOutcome::kBTooLarge;
    }
    check_();
    std::copy(built.c.begin() + 1, built.c.begin() + last + 1, st.quot_c.entry.begin() + 1);
    owed_c_.owed = false;
    if (std::fabs(Working{built.c[static_cast<std::size_t>(last)]}) > th.row_limit) {
      return RowsOutcome::kCTooLarge;
    }
    return RowsOutcome::kBuilt;
  }

  // Both rows in one pass, when growth_limit proves that no store can overflow: each entry is
  // rounded to double as store_value would round it, and no test can fail. The second row goes
  // to a buffer and reaches quot_c once the b(n+1) guard has passed, so the tables after every
  // iteration are what the two passes leave. The per-entry overflow tests this saves cost 10%
  // at degrees 40 and 80.
  RowsOutcome fused(SolveState& st, const Thresholds& th) {
    const StepCheck check = check_;
    const double* b = st.quot_b.entry.data();
    const double* c = c_row_.data();
    const int last = n_ + 1;
    owed_b_.owed = false;  // entries 1 .. n+1 of quot_b are written whole, with no stop
    form_rows<Formed::kBothRows, kFusedPace, RoundedStore>(
        st.coef.entry.data(), last, OneStart{st.quot_b.entry.data(), c_row_.data(), st.r, st.s},
        check);
    check();
    if (std::fabs(Working{b[last]}) > th.row_limit) return RowsOutcome::kBTooLarge;
    check();  // the second row, built above
    std::copy(c + 1, c + last + 1, st.quot_c.entry.data() + 1);
    owed_c_.owed = false;
    check();
    if (std::fabs(Working{c[last]}) > th.row_limit) return RowsOutcome::kCTooLarge;
    return RowsOutcome::kBuilt;
  }

  // The rows as written, every store tested: huge coefficients or a start running away. A
  // store too large stops the run at its own place in the two-pass order, so a c(i) too large
  // to store never stops it before the b(n+1) guard has had its chance to abandon the start.
  RowsOutcome in_two_passes(SolveState& st, const Thresholds& th) {
    form_owed_rows(st);  // a fault below leaves a row part old, part new
    const StepCheck check = check_;
    const double* a = st.coef.entry.data();
    const OneStart rows{st.quot_b.entry.data(), st.quot_c.entry.data(), st.r, st.s};
    const int last = n_ + 1;
    form_rows<Formed::kFirstRow, kCheckedPace, CheckedStore>(a, last, rows, check);
    check();
    if (std::fabs(Working{rows.b_row[last]}) > th.row_limit) return RowsOutcome::kBTooLarge;
    form_rows<Formed::kSecondRow, kCheckedPace, CheckedStore>(a, last, rows, check);
    check();
    if (std::fabs(Working{rows.c_row[last]}) > th.row_limit) return RowsOutcome::kCTooLarge;
    return RowsOutcome::kBuilt;
  }

  StepCheck check_;
  int n_;
  Working growth_limit_;
  bool outside_cleared_;  // entries 0 and n+2 .. 100 of both rows are +0
  bool starts_in_flight_;
  bool first_grid_start_ = true;  // no grid start has been built yet
  bool filter_;
  bool every_row_;
  StartsAhead ahead_;    // the rows of the grid starts built ahead
  GridVerdicts verdicts_;  // the filter's, on the grid starts ahead of the walk
  // A decided start whose row the table lacks: quot_b's, and quot_c's, each of its own start.
  struct OwedRow {
    double r = 0;
    double s = 0;
    bool owed = false;
  };
  OwedRow owed_b_;
  OwedRow owed_c_;
  const double* b_ = nullptr;  // the rows of the present iteration, for b() and c()
  const double* c_ = nullptr;
  // The second row of the fused pass; also where the first row is formed again for the second
  // row a decided start owes. Entries 1 .. n+1 are written before they are read. Left
  // uninitialised: filling it took a tenth of a degree-2 search.
  std::array<double, arith::kTableSize> c_row_;
};

/* ===== The iteration and the walk over the grid ===== */

// D = c(n-1)^2 - c(n)*c(n-2), stored.
[[gnu::always_inline]] inline double determinant(const Rows& rows) {
  const double c_n1 = rows.row_c(-1);
  const double c_n = rows.row_c(0);
  const double c_n2 = rows.row_c(-2);
  return store_value(arith::power(c_n1, 2) - c_n * Working{c_n2});
}

// The corrections from the built rows, the budget and the convergence test, and the step.
IterationEnd correct(SolveState& st, Thresholds& th, const Rows& rows, const StepCheck& check) {
  check();  // Nr = (-b(n))*c(n-1) + b(n+1)*c(n-2)
  double numerator;
  {
    const double b_n = rows.row_b(0);
    const double c_n1 = rows.row_c(-1);
    const double b_n1 = rows.row_b(1);
    const double c_n2 = rows.row_c(-2);
    numerator = store_value(-b_n * Working{c_n1} + b_n1 * Working{c_n2});
  }
  if (numerator > th.numerator_limit) return IterationEnd::kNumeratorRTooLarge;

  check();
  double det = determinant(rows);
  if (det == 0) return IterationEnd::kDeterminantZero;
  check();
  st.delta_r = store_value(arith::divide(numerator, det));

  check();  // Ns = c(n)*b(n) - b(n+1)*c(n-1)
  {
    const double c_n = rows.row_c(0);
    const double b_n = rows.row_b(0);
    const double b_n1 = rows.row_b(1);
    const double c_n1 = rows.row_c(-1);
    numerator = store_value(c_n * Working{b_n} - b_n1 * Working{c_n1});
  }
  if (numerator > th.numerator_limit) return IterationEnd::kNumeratorSTooLarge;

  // D is formed and tested again here: the rows have not changed and power is a pure
  // function, so the same formula gives the same stored bits, which were not 0. Reusing them
  // keeps every result and saves a power (a sixth of the iteration's cost).
  check();
  st.delta_s = store_value(arith::divide(numerator, det));

  check();
  if (st.iter_count > kBudget) {
    st.tol_exp = store_value(Working{st.tol_exp} + 1);
    st.iter_count = 0;
    th.tolerance_stale = true;
    return IterationEnd::kBudgetSpent;
  }

  check();
  if (th.tolerance_stale) {
    th.tolerance = arith::power(10, st.tol_exp);
    th.tolerance_stale = false;
  }
  if (std::fabs(Working{st.delta_r}) <= th.tolerance &&
      std::fabs(Working{st.delta_s}) <= th.tolerance) {
    return IterationEnd::kConverged;  // the corrections of this iteration are not applied
  }

  check();
  st.r = store_value(Working{st.r} + st.delta_r);
  st.s = store_value(Working{st.s} + st.delta_s);
  return IterationEnd::kCorrected;
}

// The guard at which rows that were not built abandon the start.
IterationEnd abandoned_at(RowsOutcome outcome) {
  assert(outcome != RowsOutcome::kBuilt);
  return outcome == RowsOutcome::kBTooLarge ? IterationEnd::kRowBTooLarge
                                            : IterationEnd::kRowCTooLarge;
}

IterationEnd iterate(SolveState& st, Thresholds& th, Rows& rows, const StepCheck& check) {
  check();
  st.iter_count = store_value(Working{st.iter_count} + 1);
  const RowsOutcome built = rows.build(st, th);
  if (built != RowsOutcome::kBuilt) return abandoned_at(built);
  const IterationEnd end = correct(st, th, rows, check);
  if (end == IterationEnd::kCorrected) {
    check();
    rows.clear_rows(st);
  }
  return end;
}

// The first iteration at a grid start the filter decided: counted as iterate counts it, ending
// at the guard the filter proved.
IterationEnd count_decided(SolveState& st, Rows& rows, FilterVerdict verdict,
                           const StepCheck& check) {
  check();
  st.iter_count = store_value(Working{st.iter_count} + 1);
  rows.decided(st, verdict);
  return *proved_end(verdict);
}

// The grid starts from place on that the filter decided, one after another in the same grid
// row, with no one to see each iteration: each counts its one iteration, and the walk moves
// to the last of them, as it would one start at a time (iter_count and start_s stay whole,
// so their sums are exact).
void count_decided_run(SolveState& st, Rows& rows, grid::Place place, const StepCheck& check) {
  const int run = rows.decided_run(place);
  check();
  st.iter_count = store_value(Working{st.iter_count} + run);
  st.start_s = store_value(Working{st.start_s} + (run - 1));
  st.r = st.start_r;
  st.s = st.start_s;
}

// The start's r and s have repeated after `period` corrected iterations (the last of them just
// ended), so each of the next iterations ends as the one `period` before it did, corrected, as
// long as the count stays within the budget: the whole rounds that fit are counted in one step,
// which leaves the state as the last of them would (r, s, the corrections and the cleared rows
// of the same point of the round), and the iterations left go on one at a time to the budget.
// iter_count stays a whole number below 2^53, so the sum is exact.
void count_cycles(SolveState& st, std::int64_t period, const StepCheck& check,
                  std::vector<CycleJump>* jumps_seen) {
  const auto left = static_cast<std::int64_t>(kBudget - st.iter_count);
  const std::int64_t rounds = left / period * period;
  if (rounds == 0) return;
  if (jumps_seen != nullptr) jumps_seen->push_back({st.iter_count, period, rounds});
  check();
  st.iter_count = store_value(Working{st.iter_count} + static_cast<double>(rounds));
}

struct NoObserver {
  bool after_iteration(const SolveState& /*st*/, IterationEnd /*end*/) { return true; }
};

template <class Observer>
void search(SolveState& st, core::SolveContext& ctx, Observer& observer, SearchPaths paths) {
  assert(degree_is_whole_2_to_80(st.degree));
  // An observer sees every iteration, so none is counted at once.
  const bool cycle_jump = paths.cycle_jump && std::is_same_v<Observer, NoObserver>;
  CycleWatch cycle;
  const StepCheck check = ctx.step_check;
  Thresholds th;
  Rows rows(st, check, paths, th, !std::is_same_v<Observer, NoObserver>, ctx.helpers);
  ctx.enter_line(NumberedLine::kSetup);
  check();
  st.iter_count = 0;
  st.tol_exp = kFirstTolExp;
  check();
  st.start_r = grid::kBefore;
  st.start_s = grid::kBefore;
  for (;;) {
    ctx.enter_line(NumberedLine::kNextRow);
    check();
    st.start_r = store_value(Working{st.start_r} + 1);
    ctx.enter_line(NumberedLine::kIterate);
    for (;;) {
      check();  // next start
      st.start_s = store_value(Working{st.start_s} + 1);
      if (st.start_s == grid::kPastRow) {
        st.start_s = grid::kBefore;
        break;  // to the next row
      }
      check();
      st.r = st.start_r;
      st.s = st.start_s;
      const grid::Place place = grid::place_of_walk_start(st.start_r, st.start_s);
      assert(place == grid::place_of(st.start_r, st.start_s));
      if (const FilterVerdict verdict = rows.verdict_for_start(place);
          verdict != FilterVerdict::kUndecided) {
        // The filter proved where this start's one iteration ends: it is counted, not formed.
        if constexpr (std::is_same_v<Observer, NoObserver>) {
          count_decided_run(st, rows, place, check);
        } else if (!observer.after_iteration(st, count_decided(st, rows, verdict, check))) {
          return;
        }
        continue;
      }
      if (cycle_jump) cycle.begin(st.r, st.s);
      for (;;) {
        const IterationEnd end = iterate(st, th, rows, check);
        if (!observer.after_iteration(st, end) || end == IterationEnd::kConverged) return;
        if (end != IterationEnd::kCorrected) break;  // the start is abandoned
        if (cycle_jump) {
          if (const std::int64_t period = cycle.period_after(st.r, st.s); period != 0) {
            count_cycles(st, period, check, paths.jumps_seen);
          }
        }
        check();  // back to the next iteration
      }
    }
  }
}

}  // namespace

void factor_search(SolveState& state, core::SolveContext& ctx) {
  NoObserver none;
  search(state, ctx, none, SearchPaths{});
}

void factor_search_observed(SolveState& state, core::SolveContext& ctx,
                            SearchObserver& observer) {
  search(state, ctx, observer, SearchPaths{});
}

void factor_search(SolveState& state, core::SolveContext& ctx, SearchPaths paths) {
  NoObserver none;
  search(state, ctx, none, paths);
}

void factor_search_observed(SolveState& state, core::SolveContext& ctx,
                            SearchObserver& observer, SearchPaths paths) {
  search(state, ctx, observer, paths);
}

}  // namespace equalg::solver
