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

#include "arith/arithmetic.h"
#include "runctl/fault.h"
#include "runctl/step_check.h"

namespace equalg::solver {
namespace {

using arith::assign_entry;
using arith::read_entry;
using arith::store_value;
using arith::Table;
using arith::Working;
using dialogue::SolveState;
using runctl::NumberedLine;
using runctl::step_check;

constexpr double kBudget = 35000;     // iterations between two loosenings of the tolerance
constexpr double kFirstTolExp = -13;  // the tolerance starts at 10^-13
constexpr double kBeforeGrid = -101;  // grid positions run -100 .. 100; each step adds 1 first
constexpr double kPastGrid = 101;
constexpr int kMaxProvedDegree = 80;  // positions up to n + 1 = 81 stay within 0 .. 100

// The rows are built and within 10^100: the iteration goes on to the corrections.
constexpr IterationEnd kRowsBuilt = IterationEnd::kCorrected;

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

/* ===== Checked access: every position converted and tested as the formulas reach it ===== */

// Reads b(n + offset) and c(n + offset), offset -2 .. 1, converting n + offset each time.
struct CheckedReader {
  const SolveState& st;
  double b(int offset) const { return read_entry(st.quot_b, Working{st.degree} + offset); }
  double c(int offset) const { return read_entry(st.quot_c, Working{st.degree} + offset); }
};

// One synthetic-division row: row(1) = in(1); row(2) = row(1)*r + in(2);
// row(i) = (row(i-1)*r + in(i)) + row(i-2)*s for i = 3 .. n+1, the bound taken once. Operands
// are read one by one in the order of the formula, so the first failing position is the one
// that stops the run.
void checked_row(const SolveState& st, const Table& in, Table& row) {
  const Working r = st.r;
  const Working s = st.s;
  assign_entry(row, 1, read_entry(in, 1));
  {
    const double row1 = read_entry(row, 1);
    const double in2 = read_entry(in, 2);
    assign_entry(row, 2, row1 * r + in2);
  }
  const double last = store_value(Working{st.degree} + 1);
  for (double i = 3; i <= last; i = store_value(Working{i} + 1)) {
    step_check();
    const double prev = read_entry(row, Working{i} - 1);
    const double in_i = read_entry(in, i);
    const double prev2 = read_entry(row, Working{i} - 2);
    assign_entry(row, i, (prev * r + in_i) + prev2 * s);
  }
}

struct CheckedAccess {
  IterationEnd rows(SolveState& st, const Thresholds& th) {
    step_check();  // the first row
    checked_row(st, st.coef, st.quot_b);
    step_check();
    if (std::fabs(Working{read_entry(st.quot_b, Working{st.degree} + 1)}) > th.row_limit) {
      return IterationEnd::kRowBTooLarge;
    }
    step_check();  // the second row
    checked_row(st, st.quot_b, st.quot_c);
    step_check();
    if (std::fabs(Working{read_entry(st.quot_c, Working{st.degree} + 1)}) > th.row_limit) {
      return IterationEnd::kRowCTooLarge;
    }
    return kRowsBuilt;
  }

  CheckedReader reader(const SolveState& st) const { return {st}; }

  void clear_rows(SolveState& st) {
    arith::clear_table(st.quot_b);
    arith::clear_table(st.quot_c);
  }
};

/* ===== Proved access: a whole degree from 2 to 80 ===== */

// Every position the search uses is then one of 0 .. n+1 <= 81: b(n+1) .. c(n-2) and the row
// entries 1 .. n+1 with their operands i-1, i-2 >= 1. No position can fault, so none is tested.

bool degree_is_proved(double degree) {
  return degree >= 2 && degree <= kMaxProvedDegree && degree == std::floor(degree);
}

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

// A compiler barrier, no instruction: the entry just stored is read back from the row, as the
// formula reads it. Without it Clang carries b(i) to c(i) through a stack slot and an SSE
// register, two store-to-load hops on the recurrence instead of one: 25% at degree 40.
inline void read_back_rows() {
  asm volatile("" ::: "memory");
}

struct ProvedReader {
  const double* b_row;
  const double* c_row;
  int n;
  double b(int offset) const { return b_row[n + offset]; }
  double c(int offset) const { return c_row[n + offset]; }
};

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

class ProvedAccess {
 public:
  explicit ProvedAccess(const SolveState& st)
      : n_(static_cast<int>(st.degree)),
        growth_limit_(growth_limit(st.coef.entry.data(), n_)),
        outside_cleared_(clear_outside(st.quot_b, n_) && clear_outside(st.quot_c, n_)) {}

  IterationEnd rows(SolveState& st, const Thresholds& th) {
    const Working growth = 1 + std::fabs(Working{st.r}) + std::fabs(Working{st.s});
    if (growth <= growth_limit_) [[likely]]
      return rows_fused(st, th);
    return rows_in_two_passes(st, th);
  }

  ProvedReader reader(const SolveState& st) const {
    return {st.quot_b.entry.data(), st.quot_c.entry.data(), n_};
  }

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
  // Both rows in one pass, when growth_limit proves that no store can overflow: each entry is
  // rounded to double as store_value would round it, and no test can fail. c(i) needs only b(i)
  // and earlier entries, so the roundings are those of the two passes. The second row goes to
  // a buffer and reaches quot_c once the b(n+1) guard has passed, so the tables after every
  // iteration are what the two passes leave. The per-entry overflow tests this saves cost 10%
  // at degrees 40 and 80.
  IterationEnd rows_fused(SolveState& st, const Thresholds& th) {
    const double* a = st.coef.entry.data();
    double* b = st.quot_b.entry.data();
    double* c = c_row_.data();
    const Working r = st.r;
    const Working s = st.s;
    const int last = n_ + 1;
    step_check();  // the first row, and the second beside it
    b[1] = a[1];
    c[1] = b[1];
    b[2] = static_cast<double>(b[1] * r + a[2]);
    c[2] = static_cast<double>(c[1] * r + b[2]);
    for (int i = 3; i <= last; ++i) {
      // Invariant: b[1 .. i-1] and c[1 .. i-1] hold the rows for the present r, s.
      step_check();  // the pass of the first row
      b[i] = static_cast<double>((b[i - 1] * r + a[i]) + b[i - 2] * s);
      read_back_rows();
      step_check();  // the pass of the second row
      c[i] = static_cast<double>((c[i - 1] * r + b[i]) + c[i - 2] * s);
    }
    step_check();
    if (std::fabs(Working{b[last]}) > th.row_limit) return IterationEnd::kRowBTooLarge;
    step_check();  // the second row, built above
    std::copy(c + 1, c + last + 1, st.quot_c.entry.data() + 1);
    step_check();
    if (std::fabs(Working{c[last]}) > th.row_limit) return IterationEnd::kRowCTooLarge;
    return kRowsBuilt;
  }

  // The rows as written, every store tested: huge coefficients or a start running away. A
  // store too large stops the run at its own place in the two-pass order, so a c(i) too large
  // to store never stops it before the b(n+1) guard has had its chance to abandon the start.
  IterationEnd rows_in_two_passes(SolveState& st, const Thresholds& th) const {
    const double* a = st.coef.entry.data();
    double* b = st.quot_b.entry.data();
    double* c = st.quot_c.entry.data();
    const Working r = st.r;
    const Working s = st.s;
    const int last = n_ + 1;
    step_check();  // the first row
    b[1] = store_value(a[1]);
    b[2] = store_value(b[1] * r + a[2]);
    for (int i = 3; i <= last; ++i) {
      step_check();
      b[i] = store_value((b[i - 1] * r + a[i]) + b[i - 2] * s);
    }
    step_check();
    if (std::fabs(Working{b[last]}) > th.row_limit) return IterationEnd::kRowBTooLarge;
    step_check();  // the second row
    c[1] = store_value(b[1]);
    c[2] = store_value(c[1] * r + b[2]);
    for (int i = 3; i <= last; ++i) {
      step_check();
      c[i] = store_value((c[i - 1] * r + b[i]) + c[i - 2] * s);
    }
    step_check();
    if (std::fabs(Working{c[last]}) > th.row_limit) return IterationEnd::kRowCTooLarge;
    return kRowsBuilt;
  }

  int n_;
  Working growth_limit_;
  bool outside_cleared_;  // entries 0 and n+2 .. 100 of both rows are +0
  // The second row of the fused pass; entries 1 .. n+1 are written before they are read.
  // Left uninitialised: filling it took a tenth of a degree-2 search.
  std::array<double, arith::kTableSize> c_row_;
};

/* ===== The iteration and the walk over the grid ===== */

// D = c(n-1)^2 - c(n)*c(n-2), stored.
template <class Reader>
[[gnu::always_inline]] inline double determinant(const Reader& rows) {
  const double c_n1 = rows.c(-1);
  const double c_n = rows.c(0);
  const double c_n2 = rows.c(-2);
  return store_value(arith::power(c_n1, 2) - c_n * Working{c_n2});
}

// The corrections from the built rows, the budget and the convergence test, and the step.
template <class Reader>
IterationEnd correct(SolveState& st, Thresholds& th, const Reader& rows) {
  step_check();  // Nr = (-b(n))*c(n-1) + b(n+1)*c(n-2)
  double numerator;
  {
    const double b_n = rows.b(0);
    const double c_n1 = rows.c(-1);
    const double b_n1 = rows.b(1);
    const double c_n2 = rows.c(-2);
    numerator = store_value(-b_n * Working{c_n1} + b_n1 * Working{c_n2});
  }
  if (numerator > th.numerator_limit) return IterationEnd::kNumeratorRTooLarge;

  step_check();
  double det = determinant(rows);
  if (det == 0) return IterationEnd::kDeterminantZero;
  step_check();
  st.delta_r = store_value(arith::divide(numerator, det));

  step_check();  // Ns = c(n)*b(n) - b(n+1)*c(n-1)
  {
    const double c_n = rows.c(0);
    const double b_n = rows.b(0);
    const double b_n1 = rows.b(1);
    const double c_n1 = rows.c(-1);
    numerator = store_value(c_n * Working{b_n} - b_n1 * Working{c_n1});
  }
  if (numerator > th.numerator_limit) return IterationEnd::kNumeratorSTooLarge;

  // D is formed and tested again here: the rows have not changed and power is a pure
  // function, so the same formula gives the same stored bits, which were not 0. Reusing them
  // keeps every result and saves a power (a sixth of the iteration's cost).
  step_check();
  st.delta_s = store_value(arith::divide(numerator, det));

  step_check();
  if (st.iter_count > kBudget) {
    st.tol_exp = store_value(Working{st.tol_exp} + 1);
    st.iter_count = 0;
    th.tolerance_stale = true;
    return IterationEnd::kBudgetSpent;
  }

  step_check();
  if (th.tolerance_stale) {
    th.tolerance = arith::power(10, st.tol_exp);
    th.tolerance_stale = false;
  }
  if (std::fabs(Working{st.delta_r}) <= th.tolerance &&
      std::fabs(Working{st.delta_s}) <= th.tolerance) {
    return IterationEnd::kConverged;  // the corrections of this iteration are not applied
  }

  step_check();
  st.r = store_value(Working{st.r} + st.delta_r);
  st.s = store_value(Working{st.s} + st.delta_s);
  return IterationEnd::kCorrected;
}

template <class Access>
IterationEnd iterate(SolveState& st, Thresholds& th, Access& access) {
  step_check();
  st.iter_count = store_value(Working{st.iter_count} + 1);
  const IterationEnd built = access.rows(st, th);
  if (built != kRowsBuilt) return built;
  const IterationEnd end = correct(st, th, access.reader(st));
  if (end == IterationEnd::kCorrected) {
    step_check();
    access.clear_rows(st);
  }
  return end;
}

struct NoObserver {
  bool after_iteration(const SolveState& /*st*/, IterationEnd /*end*/) { return true; }
};

template <class Access, class Observer>
void search(SolveState& st, Access& access, Observer& observer) {
  Thresholds th;
  runctl::enter_line(NumberedLine::kSetup);
  step_check();
  st.iter_count = 0;
  st.tol_exp = kFirstTolExp;
  step_check();
  st.start_r = kBeforeGrid;
  st.start_s = kBeforeGrid;
  for (;;) {
    runctl::enter_line(NumberedLine::kNextRow);
    step_check();
    st.start_r = store_value(Working{st.start_r} + 1);
    runctl::enter_line(NumberedLine::kIterate);
    for (;;) {
      step_check();  // next start
      st.start_s = store_value(Working{st.start_s} + 1);
      if (st.start_s == kPastGrid) {
        st.start_s = kBeforeGrid;
        break;  // to the next row
      }
      step_check();
      st.r = st.start_r;
      st.s = st.start_s;
      for (;;) {
        const IterationEnd end = iterate(st, th, access);
        if (!observer.after_iteration(st, end) || end == IterationEnd::kConverged) return;
        if (end != IterationEnd::kCorrected) break;  // the start is abandoned
        step_check();                                // back to the next iteration
      }
    }
  }
}

template <class Observer>
void choose_and_search(SolveState& st, TableAccess access, Observer& observer) {
  if (access == TableAccess::kAuto && degree_is_proved(st.degree)) {
    ProvedAccess proved(st);
    search(st, proved, observer);
  } else {
    CheckedAccess checked;
    search(st, checked, observer);
  }
}

}  // namespace

void factor_search(SolveState& state) {
  NoObserver none;
  choose_and_search(state, TableAccess::kAuto, none);
}

void factor_search_observed(SolveState& state, SearchObserver& observer, TableAccess access) {
  choose_and_search(state, access, observer);
}

}  // namespace equalg::solver
