// factor_search_test.cpp: the iterations of the factor search, the ways a start is abandoned,
// the loosening of the tolerance, the faults, and the two table paths giving the same bits.
#include "solver/factor_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "solver_fixture.h"

namespace equalg::solver {
namespace {

using runctl::FaultCode;
using runctl::NumberedLine;
using testing::FaultCapture;
using testing::FaultRaised;

constexpr TableAccess kBothAccesses[] = {TableAccess::kAuto, TableAccess::kChecked};

std::string_view access_name(TableAccess access) {
  return access == TableAccess::kAuto ? "auto" : "checked";
}

std::vector<double> monomial(int degree) {
  std::vector<double> a(static_cast<std::size_t>(degree) + 1, 0.0);
  a[0] = 1;
  return a;
}

/* ===== Iteration by iteration ===== */

struct TraceStep {
  IterationEnd end;
  double r, s, delta_r, delta_s;
};

struct TraceCase {
  std::vector<double> a;
  std::vector<TraceStep> steps;
  std::string_view why;
};

// Worked by hand from the first start (-100, -100); every value on the way is exact.
const TraceCase kTraces[] = {
    {{1, -3, 2},
     {{IterationEnd::kCorrected, 3, 10607, 103, 10707},
      {IterationEnd::kCorrected, 3, -2, 0, -10609},
      {IterationEnd::kConverged, 3, -2, 0, 0}},
     "x^2 - 3x + 2"},
    {{1, 0, 1},
     {{IterationEnd::kCorrected, 0, 9999, 100, 10099},
      {IterationEnd::kCorrected, 0, -1, 0, -10000},
      {IterationEnd::kConverged, 0, -1, 0, 0}},
     "x^2 + 1"},
};

TEST(FactorSearch, IterationsOfTheWorkedExamples) {
  for (const auto& c : kTraces) {
    for (const TableAccess access : kBothAccesses) {
      SCOPED_TRACE(std::string(c.why) + ", " + std::string(access_name(access)));
      dialogue::SolveState st = state_for(c.a);
      Recorder recorder(100);
      factor_search_observed(st, recorder, access);
      ASSERT_EQ(recorder.seen.size(), c.steps.size());
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i + 1));
        const Snapshot& got = recorder.seen[i];
        const TraceStep& want = c.steps[i];
        EXPECT_EQ(end_name(got.end), end_name(want.end));
        EXPECT_EQ(got.r, want.r);
        EXPECT_EQ(got.s, want.s);
        EXPECT_EQ(got.delta_r, want.delta_r);
        EXPECT_EQ(got.delta_s, want.delta_s);
        EXPECT_EQ(got.iter_count, static_cast<double>(i + 1));
        EXPECT_EQ(got.tol_exp, -13);
        EXPECT_EQ(got.start_r, -100);
        EXPECT_EQ(got.start_s, -100);
      }
    }
  }
}

TEST(FactorSearch, ReturnsTheFactorWithItsQuotient) {
  // x^3 - 6x^2 + 11x - 6 = (x^2 - 3x + 2)(x - 3): the factor found first and its quotient x - 3,
  // remainder 0. Checked against the roots 1, 2, 3, not against the search's own figures.
  dialogue::SolveState st = state_for({1, -6, 11, -6});
  factor_search(st);
  const double r = st.r;
  const double s = st.s;
  // The factor's roots are two of 1, 2, 3: r is their sum, -s their product.
  const bool known = (r == 3 && s == -2) || (r == 4 && s == -3) || (r == 5 && s == -6);
  ASSERT_TRUE(known) << "r = " << r << ", s = " << s;
  EXPECT_EQ(st.quot_b.entry[1], 1);
  EXPECT_EQ(st.quot_b.entry[2], -6 + r);  // x - (6 - r), the third root
  EXPECT_EQ(st.quot_b.entry[3], 0);       // the remainder terms
  EXPECT_EQ(st.quot_b.entry[4], 0);
  EXPECT_EQ(st.degree, 3) << "the degree is only read";
  EXPECT_EQ(st.coef.entry[2], -6) << "the coefficients are only read";
}

/* ===== How a start ends ===== */

struct FirstEndCase {
  std::vector<double> a;
  IterationEnd end;
  std::string_view why;
};

// The first iteration, from (-100, -100).
const FirstEndCase kFirstEnds[] = {
    {monomial(80), IterationEnd::kRowBTooLarge,
     "x^80: b(i) grows like 99^i, b(81) far above 10^100"},
    {{1e304, 0, 0},
     IterationEnd::kRowBTooLarge,
     "b(3) = 9.9e307 fails the guard; c(3) = 2.98e308 would not store, and must not stop the run"},
    {{0x1p320, 0, -9900 * 0x1p320},
     IterationEnd::kRowCTooLarge,
     "b(3) = 0 exactly, c(3) = 19900 * 2^320 = 4.3e100"},
    {{1, -1e21, 0}, IterationEnd::kNumeratorRTooLarge, "Nr = -b(2) c(1) = 1e21 + 100"},
    {{1, 1e21, 0},
     IterationEnd::kNumeratorSTooLarge,
     "Nr = 100 - 1e21 is negative and passes; Ns = c(2) b(2) - b(3) c(1) = 1e42"},
    {{1, 200, 10200, 20000},
     IterationEnd::kDeterminantZero,
     "(x + 100)(x^2 + 100x + 200): c(2) = 0 and c(3) = 0, so D = 0 exactly"},
    {{0x1p-565, 1, 1},
     IterationEnd::kDeterminantZero,
     "D = c(1)^2 = 2^-1130, not 0 in the working format but 0 once stored"},
};

TEST(FactorSearch, HowTheFirstStartEnds) {
  for (const auto& c : kFirstEnds) {
    for (const TableAccess access : kBothAccesses) {
      SCOPED_TRACE(std::string(c.why) + ", " + std::string(access_name(access)));
      dialogue::SolveState st = state_for(c.a);
      Recorder recorder(1);
      FaultCapture capture;
      ASSERT_NO_THROW(factor_search_observed(st, recorder, access));
      ASSERT_EQ(recorder.seen.size(), 1U);
      EXPECT_EQ(end_name(recorder.seen[0].end), end_name(c.end));
      EXPECT_EQ(st.iter_count, 1);
      EXPECT_EQ(st.r, -100) << "an abandoned start applies no correction";
      EXPECT_EQ(st.s, -100);
    }
  }
}

TEST(FactorSearch, NegativeNumeratorPassesItsGuard) {
  // x^2 + 1e21 x: Nr = 100 - 1e21 reaches the division (D = c(1)^2 = 1) before Ns stops the start.
  dialogue::SolveState st = state_for({1, 1e21, 0});
  Recorder recorder(1);
  factor_search_observed(st, recorder);
  EXPECT_EQ(st.delta_r, -1e21);  // 100 - 1e21 rounds to -1e21 (ulp 2^17 there)
}

TEST(FactorSearch, AbandonedStartsWalkTheGrid) {
  // Every start of the first row abandons x^80 at its first iteration (the factor's root near
  // -100 makes b(81) huge), so iteration k runs at the k-th grid point; the count goes on.
  dialogue::SolveState st = state_for(monomial(80));
  Recorder recorder(203);
  factor_search_observed(st, recorder);
  ASSERT_EQ(recorder.seen.size(), 203U);
  struct Point {
    std::size_t iteration;
    double start_r, start_s;
  };
  const Point kPoints[] = {
      {1, -100, -100}, {2, -100, -99}, {201, -100, 100}, {202, -99, -100}, {203, -99, -99}};
  for (const auto& p : kPoints) {
    SCOPED_TRACE("iteration " + std::to_string(p.iteration));
    const Snapshot& got = recorder.seen[p.iteration - 1];
    EXPECT_EQ(end_name(got.end), end_name(IterationEnd::kRowBTooLarge));
    EXPECT_EQ(got.start_r, p.start_r);
    EXPECT_EQ(got.start_s, p.start_s);
    EXPECT_EQ(got.r, p.start_r);
    EXPECT_EQ(got.s, p.start_s);
    EXPECT_EQ(got.iter_count, static_cast<double>(p.iteration)) << "not reset by a new start";
  }
}

struct Loosening {
  std::size_t iteration;  // counted from the start of the search
  double tol_exp, start_r, start_s;
};

// Every loosening of a whole search, checked against the rules as it is collected.
std::vector<Loosening> loosenings(const std::vector<Snapshot>& seen) {
  std::vector<Loosening> found;
  double tol_exp = -13;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Snapshot& snap = seen[i];
    const bool spent = snap.end == IterationEnd::kBudgetSpent;
    if (spent) {
      found.push_back({i + 1, snap.tol_exp, snap.start_r, snap.start_s});
      EXPECT_EQ(snap.iter_count, 0) << "iteration " << i + 1;
      EXPECT_EQ(i > 0 ? seen[i - 1].iter_count : 0, 35000) << "iteration " << i + 1;
    }
    EXPECT_EQ(snap.tol_exp, tol_exp + (spent ? 1 : 0))
        << "tol_exp changes only on a spent budget, iteration " << i + 1;
    tol_exp = snap.tol_exp;
  }
  return found;
}

TEST(FactorSearch, ToleranceLoosensAfterEvery35000Iterations) {
  // (x - 1)^5: near the five-fold root the corrections stall far above 10^-13, so the budget
  // runs out again and again. The budget test follows the corrections: the 35001st iteration
  // since the last loosening raises tol_exp and abandons its start. Which starts those are was
  // recorded from this search; both table paths must meet them.
  for (const TableAccess access : kBothAccesses) {
    SCOPED_TRACE(access_name(access));
    dialogue::SolveState st = state_for({1, -5, 10, -10, 5, -1});
    Recorder recorder(1000000);
    factor_search_observed(st, recorder, access);
    ASSERT_FALSE(recorder.seen.empty());
    ASSERT_EQ(end_name(recorder.seen.back().end), end_name(IterationEnd::kConverged));

    const std::vector<Loosening> got = loosenings(recorder.seen);
    ASSERT_GE(got.size(), 2U);
    EXPECT_EQ(got[0].tol_exp, -12);
    EXPECT_EQ(got[0].start_r, -100);
    EXPECT_EQ(got[0].start_s, -99) << "the budget is shared: the first start used part of it";
    EXPECT_EQ(got[1].tol_exp, -11);
    EXPECT_EQ(got[1].start_r, -100);
    EXPECT_EQ(got[1].start_s, -91);
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].iteration, 35001 * (k + 1)) << "loosening " << k + 1;
    }
    // Accepted at the loosened tolerance: a factor close to (x - 1)^2, r = 2, s = -1.
    EXPECT_EQ(st.tol_exp, -13 + static_cast<double>(got.size()));
    EXPECT_NEAR(st.r, 2, 1e-2);
    EXPECT_NEAR(st.s, -1, 1e-2);
    EXPECT_EQ(st.iter_count, static_cast<double>(recorder.seen.size() - 35001 * got.size()));
  }
}

/* ===== Faults ===== */

struct Entry {
  char row;  // 'b' for quot_b, 'c' for quot_c
  int position;
  double value;
};

struct FaultCase {
  std::vector<double> a;
  double degree;
  FaultCode code;
  std::vector<Entry> after;  // row entries at the moment of the fault
  std::string_view why;
};

// Each stops in the first iteration, at numbered line 110, before the failing value is stored.
const FaultCase kFaults[] = {
    {{1e307, 1e307, 1e307},
     2,
     FaultCode::kOverflow,
     {{'b', 1, 1e307}, {'b', 2, 0}},
     "b(2) = -9.9e308 does not store"},
    {{0x1p1010, 0, -9900 * 0x1p1010},
     2,
     FaultCode::kOverflow,
     {{'b', 2, -100 * 0x1p1010}, {'c', 1, 0x1p1010}, {'c', 2, -200 * 0x1p1010}, {'c', 3, 0}},
     "b(3) = 0 passes the guard; c(3) = 19900 * 2^1010 does not store"},
    {{1, 0},
     0,
     FaultCode::kSubscriptOutOfRange,
     {{'b', 2, -100}, {'c', 2, -200}},
     "degree 0: both rows built, then Nr reads c(-1)"},
    {{1, 0},
     -40000,
     FaultCode::kOverflow,
     {{'b', 2, -100}, {'c', 1, 0}},
     "degree -40000: the position of b(n+1), -39999, is no 16-bit number"},
    {[] {
       std::vector<double> a(100, 0.0);
       a[99] = 1;  // a(100)
       return a;
     }(),
     100,
     FaultCode::kSubscriptOutOfRange,
     {{'b', 99, 0}, {'b', 100, 1}},
     "degree 100: b(100) is stored, then b(101) reads a(101)"},
};

TEST(FactorSearch, FaultsNameTheirCodeAndLine) {
  for (const auto& c : kFaults) {
    for (const TableAccess access : kBothAccesses) {
      SCOPED_TRACE(std::string(c.why) + ", " + std::string(access_name(access)));
      dialogue::SolveState st = state_for(c.a, c.degree);
      runctl::enter_line(NumberedLine::kNone);
      Recorder recorder(10);
      FaultCapture capture;
      try {
        factor_search_observed(st, recorder, access);
        ADD_FAILURE() << "no fault";
      } catch (const FaultRaised& raised) {
        EXPECT_EQ(raised.code, c.code);
        EXPECT_EQ(raised.line, NumberedLine::kIterate);
      }
      EXPECT_TRUE(recorder.seen.empty()) << "the first iteration did not end";
      for (const auto& e : c.after) {
        const arith::Table& row = e.row == 'b' ? st.quot_b : st.quot_c;
        EXPECT_EQ(row.entry[static_cast<std::size_t>(e.position)], e.value)
            << e.row << "(" << e.position << ")";
      }
    }
  }
}

TEST(FactorSearch, FaultOnTheRealEntryPoint) {
  // The same stop through factor_search itself, which takes the proved path for degree 2.
  dialogue::SolveState st = state_for({1e307, 1e307, 1e307});
  FaultCapture capture;
  try {
    factor_search(st);
    ADD_FAILURE() << "no fault";
  } catch (const FaultRaised& raised) {
    EXPECT_EQ(raised.code, FaultCode::kOverflow);
    EXPECT_EQ(raised.line, NumberedLine::kIterate);
  }
}

/* ===== The checked path for a degree that is not whole ===== */

TEST(FactorSearch, NotWholeDegreeRoundsItsPositionsToEven) {
  // Degree 2.5, a = 1, 0, 0, 0: the rows run i = 3 only (3 <= 3.5); then n+1 -> 4, n -> 2,
  // n-1 = 1.5 -> 2 and n-2 = 0.5 -> 0. b(4) = c(4) = 0 were never written. By hand:
  // b = 1, -100, 9900; c = 1, -200, 29800; Nr = -b(2) c(2) + b(4) c(0) = -20000;
  // D = c(2)^2 - c(2) c(0) = 40000; Ns = c(2) b(2) - b(4) c(2) = 20000.
  dialogue::SolveState st = state_for({1, 0, 0, 0}, 2.5);
  Recorder recorder(1);
  factor_search_observed(st, recorder);
  ASSERT_EQ(recorder.seen.size(), 1U);
  EXPECT_EQ(end_name(recorder.seen[0].end), end_name(IterationEnd::kCorrected));
  EXPECT_EQ(st.delta_r, -0.5);
  EXPECT_EQ(st.delta_s, 0.5);
  EXPECT_EQ(st.r, -100.5);
  EXPECT_EQ(st.s, -99.5);
  EXPECT_EQ(st.quot_b.entry[3], 0) << "the rows are cleared after the correction";
  EXPECT_EQ(st.quot_c.entry[3], 0);
}

/* ===== Both rows in one pass give the bits of two passes ===== */

// FNV-1a over the 64-bit words of the search state and both rows, so that every bit and every
// zero sign counts.
std::uint64_t state_hash(const dialogue::SolveState& st, IterationEnd end) {
  std::uint64_t h = 14695981039346656037ULL;
  const auto mix = [&h](double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    h = (h ^ bits) * 1099511628211ULL;
  };
  for (const double field :
       {st.r, st.s, st.delta_r, st.delta_s, st.iter_count, st.tol_exp, st.start_r, st.start_s}) {
    mix(field);
  }
  for (const double entry : st.quot_b.entry) mix(entry);
  for (const double entry : st.quot_c.entry) mix(entry);
  mix(static_cast<double>(end));
  return h;
}

class Trail : public SearchObserver {
 public:
  explicit Trail(std::size_t limit) : limit_(limit) {}
  bool after_iteration(const dialogue::SolveState& st, IterationEnd end) override {
    hashes.push_back(state_hash(st, end));
    return hashes.size() < limit_;
  }
  std::vector<std::uint64_t> hashes;

 private:
  std::size_t limit_;
};

struct Walked {
  std::vector<std::uint64_t> hashes;
  std::uint64_t last;  // the state at the end, or at the fault
  bool faulted = false;
  FaultRaised fault{};
};

struct EquivalenceCase {
  std::vector<double> a;
  std::vector<Entry> dirty;  // row entries left outside 1 .. n+1 before the search
  std::string why;
};

Walked walk(const EquivalenceCase& c, TableAccess access, std::size_t limit) {
  dialogue::SolveState st = state_for(c.a);
  for (const auto& e : c.dirty) {
    (e.row == 'b' ? st.quot_b : st.quot_c).entry[static_cast<std::size_t>(e.position)] = e.value;
  }
  Trail trail(limit);
  Walked walked;
  FaultCapture capture;
  try {
    factor_search_observed(st, trail, access);
  } catch (const FaultRaised& raised) {
    walked.faulted = true;
    walked.fault = raised;
  }
  walked.hashes = std::move(trail.hashes);
  walked.last = state_hash(st, IterationEnd::kCorrected);
  return walked;
}

std::vector<EquivalenceCase> equivalence_cases() {
  std::vector<double> huge_unit_roots(41, 0.0);  // 2^700 (x^40 - 1)
  huge_unit_roots.front() = 0x1p700;
  huge_unit_roots.back() = -0x1p700;
  std::vector<EquivalenceCase> list = {
      {{1, -3, 2}, {}, "x^2 - 3x + 2"},
      {{1, -3, 2}, {{'b', 0, 5}, {'c', 4, 1}, {'c', 100, -2}}, "rows left dirty outside 1 .. 3"},
      {{1, -3, 2}, {{'b', 90, -0.0}}, "a -0 left outside the rows is cleared to +0 too"},
      {{1e304, 0, 0}, {}, "20200 starts with a c store that would overflow, then Overflow"},
      {{0x1p1010, 0, -9900 * 0x1p1010}, {}, "c(3) stops the run"},
      {{1, 200, 10200, 20000}, {}, "a zero determinant"},
      {monomial(80), {}, "x^80"},
      {monomial(80), {{'b', 0, 1}, {'c', 82, 1}}, "x^80 with dirty rows"},
      {huge_unit_roots,
       {},
       "2^700 (x^40 - 1): the rows are proved free of overflow only while 1 + |r| + |s| <= 2^7"},
      {{1, -55, 1320, -18150, 157773, -902055, 3416930, -8409500, 12753576, -10628640, 3628800},
       {},
       "(x - 1) ... (x - 10)"},
  };
  // Random polynomials of every size class; coefficients of mixed magnitude.
  std::mt19937_64 gen(20240611);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-3, 3);
  for (const int degree : {3, 4, 7, 12, 25, 40, 61, 80}) {
    EquivalenceCase c{{}, {}, "random, degree " + std::to_string(degree)};
    for (int i = 0; i <= degree; ++i) {
      c.a.push_back(mantissa(gen) * std::pow(10.0, exponent(gen)));
    }
    list.push_back(c);
  }
  return list;
}

TEST(FactorSearch, TwoPathsGiveTheSameBits) {
  // After every iteration, and at a fault, the state and both rows are bit for bit those of the
  // checked two-pass order.
  for (const auto& c : equivalence_cases()) {
    SCOPED_TRACE(c.why);
    // Whole searches up to degree 40 (at most some 20000 iterations here); above, the first
    // 5000 iterations, to keep the checked path's time down.
    const std::size_t kLimit = c.a.size() > 41 ? 5000 : 25000;
    const Walked proved = walk(c, TableAccess::kAuto, kLimit);
    const Walked checked = walk(c, TableAccess::kChecked, kLimit);
    ASSERT_EQ(proved.hashes.size(), checked.hashes.size());
    for (std::size_t i = 0; i < proved.hashes.size(); ++i) {
      ASSERT_EQ(proved.hashes[i], checked.hashes[i]) << "iteration " << i + 1;
    }
    EXPECT_EQ(proved.last, checked.last);
    ASSERT_EQ(proved.faulted, checked.faulted);
    if (proved.faulted) {
      EXPECT_EQ(proved.fault.code, checked.fault.code);
      EXPECT_EQ(proved.fault.line, checked.fault.line);
    }
  }
}

}  // namespace
}  // namespace equalg::solver
