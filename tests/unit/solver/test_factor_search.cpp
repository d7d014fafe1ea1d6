// test_factor_search.cpp: the iterations of the factor search, the ways a start is abandoned,
// the loosening of the tolerance, the faults, and the program's search giving the bits of the
// plain reference search (reference_search.h) after every iteration.
#include "solver/factor_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "reference_search.h"
#include "solver_fixture.h"

namespace equalg::solver {
namespace {

using core::FaultCode;
using core::NumberedLine;

// The program's search, or the reference written plainly from the rules.
enum class Search { kProgram, kReference };
constexpr Search kBothSearches[] = {Search::kProgram, Search::kReference};

std::string_view search_name(Search search) {
  return search == Search::kProgram ? "program" : "reference";
}

void run_search(core::SolveState& st, SearchObserver& observer, Search search,
                core::SolveContext* ctx = nullptr) {
  if (search == Search::kReference) {
    reference_search(st, observer);
    return;
  }
  core::SolveContext own;
  factor_search_observed(st, ctx != nullptr ? *ctx : own, observer);
}

void run_program_search(core::SolveState& st) {
  core::SolveContext ctx;
  factor_search(st, ctx);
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
    for (const Search search : kBothSearches) {
      SCOPED_TRACE(std::string(c.why) + ", " + std::string(search_name(search)));
      core::SolveState st = state_for(c.a);
      Recorder recorder(100);
      run_search(st, recorder, search);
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
  core::SolveState st = state_for({1, -6, 11, -6});
  run_program_search(st);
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
    for (const Search search : kBothSearches) {
      SCOPED_TRACE(std::string(c.why) + ", " + std::string(search_name(search)));
      core::SolveState st = state_for(c.a);
      Recorder recorder(1);
      ASSERT_NO_THROW(run_search(st, recorder, search));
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
  core::SolveState st = state_for({1, 1e21, 0});
  Recorder recorder(1);
  run_search(st, recorder, Search::kProgram);
  EXPECT_EQ(st.delta_r, -1e21);  // 100 - 1e21 rounds to -1e21 (ulp 2^17 there)
}

TEST(FactorSearch, AbandonedStartsWalkTheGrid) {
  // Every start of the first row abandons x^80 at its first iteration (the factor's root near
  // -100 makes b(81) huge), so iteration k runs at the k-th grid point; the count goes on.
  core::SolveState st = state_for(monomial(80));
  Recorder recorder(203);
  run_search(st, recorder, Search::kProgram);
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
  double tol_exp;
};

// Every loosening of a whole search, checked against the rules as it is collected.
std::vector<Loosening> loosenings(const std::vector<Snapshot>& seen) {
  std::vector<Loosening> found;
  double tol_exp = -13;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Snapshot& snap = seen[i];
    const bool spent = snap.end == IterationEnd::kBudgetSpent;
    if (spent) {
      found.push_back({i + 1, snap.tol_exp});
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
  // since the last loosening raises tol_exp and abandons its start, whichever start that is.
  std::vector<Snapshot> traces[2];
  for (const Search search : kBothSearches) {
    SCOPED_TRACE(search_name(search));
    core::SolveState st = state_for({1, -5, 10, -10, 5, -1});
    Recorder recorder(1000000);
    run_search(st, recorder, search);
    ASSERT_FALSE(recorder.seen.empty());
    ASSERT_EQ(end_name(recorder.seen.back().end), end_name(IterationEnd::kConverged));

    const std::vector<Loosening> got = loosenings(recorder.seen);
    ASSERT_GE(got.size(), 2U);
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].iteration, 35001 * (k + 1)) << "loosening " << k + 1;
      EXPECT_EQ(got[k].tol_exp, -12 + static_cast<double>(k));
    }
    // The budget is shared by the starts: some start was abandoned before the first loosening,
    // and the count went on through it.
    const auto abandoned_before = std::count_if(
        recorder.seen.begin(), recorder.seen.begin() + 35000, [](const Snapshot& snap) {
          return snap.end != IterationEnd::kCorrected && snap.end != IterationEnd::kConverged;
        });
    EXPECT_GT(abandoned_before, 0);
    // Accepted at the loosened tolerance: a factor close to (x - 1)^2, r = 2, s = -1.
    EXPECT_EQ(st.tol_exp, -13 + static_cast<double>(got.size()));
    EXPECT_NEAR(st.r, 2, 1e-2);
    EXPECT_NEAR(st.s, -1, 1e-2);
    EXPECT_EQ(st.iter_count, static_cast<double>(recorder.seen.size() - 35001 * got.size()));
    traces[search == Search::kProgram ? 0 : 1] = std::move(recorder.seen);
  }
  ASSERT_EQ(traces[0].size(), traces[1].size()) << "the program and the reference";
  for (std::size_t i = 0; i < traces[0].size(); ++i) {
    ASSERT_TRUE(same_bits(traces[0][i].r, traces[1][i].r) &&
                same_bits(traces[0][i].s, traces[1][i].s) &&
                same_bits(traces[0][i].start_s, traces[1][i].start_s))
        << "iteration " << i + 1;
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
  FaultCode code;
  std::vector<Entry> after;  // row entries at the moment of the fault
  std::string_view why;
};

// Each stops in the first iteration, at numbered line 110, before the failing value is stored.
const FaultCase kFaults[] = {
    {{1e307, 1e307, 1e307},
     FaultCode::kOverflow,
     {{'b', 1, 1e307}, {'b', 2, 0}},
     "b(2) = -9.9e308 does not store"},
    {{0x1p1010, 0, -9900 * 0x1p1010},
     FaultCode::kOverflow,
     {{'b', 2, -100 * 0x1p1010}, {'c', 1, 0x1p1010}, {'c', 2, -200 * 0x1p1010}, {'c', 3, 0}},
     "b(3) = 0 passes the guard; c(3) = 19900 * 2^1010 does not store"},
};

TEST(FactorSearch, FaultsNameTheirCodeAndLine) {
  for (const auto& c : kFaults) {
    for (const Search search : kBothSearches) {
      SCOPED_TRACE(std::string(c.why) + ", " + std::string(search_name(search)));
      core::SolveState st = state_for(c.a);
      core::SolveContext ctx;
      Recorder recorder(10);
      try {
        run_search(st, recorder, search, &ctx);
        ADD_FAILURE() << "no fault";
      } catch (const core::Fault& fault) {
        EXPECT_EQ(fault.code, c.code);
        if (search == Search::kProgram) {
          EXPECT_EQ(ctx.line, NumberedLine::kIterate);
        }
      }
      EXPECT_TRUE(recorder.seen.empty()) << "the first iteration did not end";
      for (const auto& e : c.after) {
        const core::Table& row = e.row == 'b' ? st.quot_b : st.quot_c;
        EXPECT_EQ(row.entry[static_cast<std::size_t>(e.position)], e.value)
            << e.row << "(" << e.position << ")";
      }
    }
  }
}

TEST(FactorSearch, FaultOnTheRealEntryPoint) {
  // The same stop through factor_search itself, with the numbered line it leaves in ctx.
  core::SolveState st = state_for({1e307, 1e307, 1e307});
  core::SolveContext ctx;
  try {
    factor_search(st, ctx);
    ADD_FAILURE() << "no fault";
  } catch (const core::Fault& fault) {
    EXPECT_EQ(fault.code, FaultCode::kOverflow);
    EXPECT_EQ(ctx.line, NumberedLine::kIterate);
  }
}

/* ===== The program's search gives the bits of the reference ===== */

struct Walked {
  std::vector<std::uint64_t> hashes;
  std::uint64_t last;  // the state at the end, or at the fault
  bool faulted = false;
  FaultCode fault{};
};

struct EquivalenceCase {
  std::vector<double> a;
  std::vector<Entry> dirty;  // row entries left outside 1 .. n+1 before the search
  std::string why;
};

Walked walk(const EquivalenceCase& c, Search search, std::size_t limit) {
  core::SolveState st = state_for(c.a);
  for (const auto& e : c.dirty) {
    (e.row == 'b' ? st.quot_b : st.quot_c).entry[static_cast<std::size_t>(e.position)] = e.value;
  }
  Trail trail(limit);
  Walked walked;
  try {
    run_search(st, trail, search);
  } catch (const core::Fault& fault) {
    walked.faulted = true;
    walked.fault = fault.code;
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

TEST(FactorSearch, FollowsTheReferenceBitForBit) {
  // After every iteration, and at a fault, the state and both rows are bit for bit those of the
  // reference: checked positions, two passes, D formed twice, rows cleared whole.
  for (const auto& c : equivalence_cases()) {
    SCOPED_TRACE(c.why);
    // Whole searches up to degree 40 (at most some 20000 iterations here); above, the first
    // 5000 iterations, to keep the reference's time down.
    const std::size_t kLimit = c.a.size() > 41 ? 5000 : 25000;
    const Walked proved = walk(c, Search::kProgram, kLimit);
    const Walked checked = walk(c, Search::kReference, kLimit);
    ASSERT_EQ(proved.hashes.size(), checked.hashes.size());
    for (std::size_t i = 0; i < proved.hashes.size(); ++i) {
      ASSERT_EQ(proved.hashes[i], checked.hashes[i]) << "iteration " << i + 1;
    }
    EXPECT_EQ(proved.last, checked.last);
    ASSERT_EQ(proved.faulted, checked.faulted);
    if (proved.faulted) {
      EXPECT_EQ(proved.fault, checked.fault);
    }
  }
}

}  // namespace
}  // namespace equalg::solver
