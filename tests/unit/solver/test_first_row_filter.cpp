// test_first_row_filter.cpp: the vector filter of grid starts decides a start only where the
// first iteration of the plain reference search ends at the very guard of the verdict (b(n+1),
// c(n+1) or Nr): over the starts each search of some 240 equations walks, and on equations
// built to put b(n+1) or Nr within a few units in the last place of its threshold, D at 0, or
// an entry at binary64's overflow; on every vector target this processor runs.
#include "solver/first_row_filter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "arith/arithmetic.h"
#include "filter_targets.h"
#include "reference_search.h"
#include "solver_fixture.h"
#include "test_equations.h"

namespace equalg::solver {
namespace {

// How the search's first iteration at (r, s) ends, from the plain reference search's own
// iteration; nothing when it faults. The state on the heap: on this function's stack, the
// x87 conversions of the reference's positions (fistp and the load after it, perf) ran four
// times slower in one build of these tables, which then took four times as long.
std::optional<IterationEnd> first_iteration(const std::vector<double>& a, double r, double s) {
  const auto st = std::make_unique<core::SolveState>(state_for(a));
  st->r = r;
  st->s = s;
  try {
    return reference::iterate(*st);
  } catch (const core::Fault&) {
    return std::nullopt;
  }
}

FilterLimits limits() {
  return limits_around(arith::power(10, 100), arith::power(10, 20));
}

struct Verdicts {
  std::size_t starts = 0;
  std::size_t decided = 0;
  std::size_t by_guard[4] = {};  // by the verdict's code
  std::size_t wrong = 0;
  std::string first_wrong;
};

std::size_t code(FilterVerdict verdict) {
  return static_cast<std::size_t>(verdict);
}

// The filter on the starts given, kFilterWidth at a time, each decided start checked.
void judge(const std::vector<double>& a, const std::vector<std::pair<double, double>>& starts,
           Verdicts& v) {
  std::vector<double> coef(a.size() + 1, 0.0);  // a(1) at position 1, as in the tables
  for (std::size_t i = 0; i < a.size(); ++i) coef[i + 1] = a[i];
  const int n = static_cast<int>(a.size()) - 1;
  for (std::size_t from = 0; from < starts.size(); from += kFilterWidth) {
    double r[kFilterWidth];
    double s[kFilterWidth];
    for (int k = 0; k < kFilterWidth; ++k) {  // the last window padded with its first start
      const std::size_t at = from + static_cast<std::size_t>(k);
      const auto& start = starts[at < starts.size() ? at : from];
      r[k] = start.first;
      s[k] = start.second;
    }
    FilterVerdict verdict[kFilterWidth];
    filter_first_rows(coef.data(), n, r, s, limits(), verdict);
    for (int k = 0; k < kFilterWidth && from + static_cast<std::size_t>(k) < starts.size(); ++k) {
      ++v.starts;
      const std::optional<IterationEnd> proved = proved_end(verdict[k]);
      if (!proved) continue;
      ++v.decided;
      ++v.by_guard[code(verdict[k])];
      if (first_iteration(a, r[k], s[k]) != proved) {
        if (v.wrong++ == 0) {
          v.first_wrong = "start (" + std::to_string(r[k]) + ", " + std::to_string(s[k]) +
                          "), verdict " + std::to_string(code(verdict[k]));
        }
      }
    }
  }
}

// The grid starts a search visits in its first iterations, in order, each once.
class StartsSeen : public SearchObserver {
 public:
  explicit StartsSeen(std::size_t limit) : limit_(limit) {}
  bool after_iteration(const core::SolveState& st, IterationEnd /*end*/) override {
    if (seen_.insert({st.start_r, st.start_s}).second) starts.emplace_back(st.start_r, st.start_s);
    return ++iterations_ < limit_;
  }
  std::vector<std::pair<double, double>> starts;

 private:
  std::size_t limit_;
  std::size_t iterations_ = 0;
  std::set<std::pair<double, double>> seen_;
};

class FirstRowFilter : public OnEveryFilterTarget {};
INSTANTIATE_TEST_SUITE_P(Simd, FirstRowFilter, testing::ValuesIn(targets_run_here()), target_name);

// The grid starts the first iterations of each search of the test equations walk.
struct WalkedStarts {
  const Equation* equation;
  std::vector<std::pair<double, double>> starts;
};

const std::vector<WalkedStarts>& walked_starts() {
  static const std::vector<Equation> kAll = equations();
  static const std::vector<WalkedStarts> kWalked = [] {
    std::vector<WalkedStarts> walked;
    for (const Equation& e : kAll) {
      core::SolveState st = state_for(e.a);
      StartsSeen seen(e.a.size() > 41 ? 2000 : 5000);
      core::SolveContext ctx;
      try {
        factor_search_observed(st, ctx, seen,
                               SearchPaths{.starts_in_flight = false, .filter = false});
      } catch (const core::Fault&) {
        // the starts before the fault are judged all the same
      }
      walked.push_back({&e, std::move(seen.starts)});
    }
    return walked;
  }();
  return kWalked;
}

TEST_P(FirstRowFilter, DecidesOnlyWhereTheSearchAbandonsOnTheFirstRow) {
  ASSERT_GE(walked_starts().size(), 200U);
  Verdicts total;
  for (const WalkedStarts& walked : walked_starts()) {
    SCOPED_TRACE(walked.equation->why);
    Verdicts v;
    judge(walked.equation->a, walked.starts, v);
    EXPECT_EQ(v.wrong, 0U) << v.first_wrong;
    total.starts += v.starts;
    total.decided += v.decided;
    for (int g = 0; g < 4; ++g) total.by_guard[g] += v.by_guard[g];
  }
  std::printf("filter on %s: %zu of %zu starts decided (%.2f%%): %zu on b, %zu on c, %zu on Nr\n",
              std::string(GetParam()).c_str(), total.decided, total.starts,
              100.0 * static_cast<double>(total.decided) / static_cast<double>(total.starts),
              total.by_guard[code(FilterVerdict::kBGuard)],
              total.by_guard[code(FilterVerdict::kCGuard)],
              total.by_guard[code(FilterVerdict::kNumeratorGuard)]);
  EXPECT_GT(total.decided, 0U) << "a filter that decides nothing proves nothing here";
}

// Rows whose last entry, or some entry, lies a few units in the last place from the guard or
// from the largest storable value: degree 2 with r = 0 makes b(3) = a(3) + s exactly rounded.
TEST_P(FirstRowFilter, NearTheThresholds) {
  const auto limit = static_cast<double>(arith::power(10, 100));
  std::vector<std::pair<std::vector<double>, std::string>> cases;
  for (int ulps = -6; ulps <= 6; ++ulps) {
    double c = limit;
    for (int k = 0; k < std::abs(ulps); ++k) c = std::nextafter(c, ulps < 0 ? 0.0 : INFINITY);
    cases.push_back({{1, 0, c}, "b(3) = 10^100 " + std::to_string(ulps) + " ulps"});
    cases.push_back({{1, 0, -c}, "b(3) = -10^100 " + std::to_string(ulps) + " ulps"});
    std::vector<double> deg80(81, 0.0);
    deg80.front() = 1;
    deg80.back() = c;
    cases.emplace_back(deg80, "degree 80, b(81) near 10^100 " + std::to_string(ulps) + " ulps");
  }
  // Degree 2 from r = -100: c(1) = a(1) = 1, b(2) = a(2) - 100, Nr = -b(2) c(1) = 100 - a(2):
  // Nr a few units in the last place around 10^20.
  const auto nr_limit = static_cast<double>(arith::power(10, 20));
  for (int ulps = -6; ulps <= 6; ++ulps) {
    double c = nr_limit;
    for (int k = 0; k < std::abs(ulps); ++k) c = std::nextafter(c, ulps < 0 ? 0.0 : INFINITY);
    cases.push_back({{1, 100 - c, 0}, "Nr = 10^20 " + std::to_string(ulps) + " ulps"});
    cases.push_back({{1, -c, 0}, "Nr = 10^20 + 100, " + std::to_string(ulps) + " ulps"});
  }
  // Degree 3 at r = 0: Nr = a(1) a(4) - a(2) a(3), two terms near 10^30 cancelling to near
  // 10^20. 10^30 = (10^15)^2 needs 70 bits: the working format rounds the product to 64, binary64
  // to 53, some 10^14 apart, so the filter's own Nr is off by about 10^14 and only its bound
  // keeps it from a verdict the search would not reach. a(4) steps over 40 ulps (2^47 each).
  double a4 = 1e30 + 1e20;
  for (int k = 0; k < 20; ++k) a4 = std::nextafter(a4, 0.0);
  for (int k = 0; k < 40; ++k, a4 = std::nextafter(a4, INFINITY)) {
    cases.push_back({{1, 1e15, 1e15, a4}, "Nr cancels near 10^20, a(4) step " + std::to_string(k)});
    cases.push_back({{1, 1e15, 3e15, 3 * a4}, "the same with 3 a(3), a(4) step " + std::to_string(k)});
  }
  // Degree 2 at r = 20: b(3) = (b(2) 20 + a(3)) + s with b(2) = a(2) near 10^110: 20 b(2) is
  // exact in the working format but in binary64 up to half an ulp off (some 10^95), and a(3)
  // cancels it to near 10^100. 64 neighbours of 10^110 as a(2), each its own rounding.
  double a2 = 1e110;
  for (int k = 0; k < 64; ++k, a2 = std::nextafter(a2, INFINITY)) {
    cases.push_back({{1, a2, -20 * a2 + 1e100},
                     "b(3) cancels near 10^100, a(2) step " + std::to_string(k)});
  }
  // D = c(n-1)^2 - c(n) c(n-2) cancels to 0: (x + 100)(x^2 + 100x + 200) at (-100, -100).
  cases.push_back({{1, 200, 10200, 20000}, "D = 0 exactly"});
  cases.push_back({{0x1p-565, 1, 1}, "D = 2^-1130, 0 once stored"});
  for (const double top : {0x1.fffffffffffffp1023, 0x1.ffffffffffff0p1023, 0x1p1023}) {
    cases.push_back({{1, 0, top}, "b(3) near the largest double"});
    cases.push_back({{1, -1e306, top}, "b(3) = 100 e306 + a(3) beyond binary64 at r = -100"});
    cases.push_back({{top, 1, 1}, "b(2) = a(1) r beyond binary64"});
  }
  for (const auto& [a, why] : cases) {
    SCOPED_TRACE(why);
    std::vector<std::pair<double, double>> starts;
    for (double r = -100; r <= 100; r += 20) {
      for (double s = -100; s <= 100; s += 1) starts.emplace_back(r, s);
    }
    starts.emplace_back(0, -100);
    starts.emplace_back(0, 0);
    Verdicts v;
    judge(a, starts, v);
    EXPECT_EQ(v.wrong, 0U) << v.first_wrong;
  }
}

// Rows where the working format and binary64 round one entry apart (b(3), once rounded to 64
// bits and again to 53 at its store, against one rounding of a fused multiply-add) and the next
// coefficient cancels the entry times r down to near 10^100, so that the two ways end on
// opposite sides of a guard; and rows whose own errors carry Nr across 10^20. A filter that
// trusted its own values would give each of these a verdict the search does not reach. Found
// by a search over random large coefficients.
TEST_P(FirstRowFilter, EntriesThatRoundApartThenCancel) {
  struct Case {
    std::vector<double> a;
    double r, s;
    const char* why;
  };
  const std::vector<Case> cases = {
      {{1, -0x1.19195b803e252p+328, -0x1.6b1a26ba87d01p+321, 0x1.5996ffdfa8164p+339}, 51, -67,
       "b(4) just within 10^100, c(4) beyond"},
      {{1, -0x1.71d1f1b2bd52p+332, -0x1.cab116e105002p+325, 0x1.5d992c726202cp+345}, 88, 0,
       "b(4) just within 10^100 at s = 0"},
      {{1, 0x1.568b90e44455p+330, 0x1.07092923cf002p+323, -0x1.cb563eee3f499p+341}, -52, 46,
       "b(4) just beyond 10^100"},
      {{1, 0x1.db9a800749bf8p+328, 0x1.6f838d78dbfffp+321, -0x1.613bb032b54aap+337}, 18, 66,
       "b(4) just beyond 10^100, r = 18"},
      {{1, 0x1.2f48bd1bd8fc8p+275, -0x1.a147d9ac914b2p+120, 0x1.249ad2594c349p+332}, -20, 99,
       "c(4) just within 10^100, Nr beyond 10^20"},
      {{1, -0x1.9605a25513424p+272, 0x1.2beddc3051cf8p+246, -0x1.249ad2594c36dp+332}, 28, 95,
       "c(4) just within 10^100, the start corrected"},
      {{1, 0x1.cc24d2d3e1d98p+53, -0x1.d683642727bfp+272, 0x1.d6e1af0fa7bfep+167,
        -0x1.249ad2594c371p+332},
       -24, -84, "degree 4: c(5) just beyond 10^100"},
      // The last coefficient puts Nr within a few units in the last place of 10^20 while the
      // rows it is made of carry their own rounding errors (the search then goes on to Ns).
      {{1, -0x1.97c60e4db2c81p+30, 0x1.75c0e370c50b8p+12, 0x1.bcd41f490e5e6p+37,
        0x1.d6c8e16535196p+1, -0x1.98ecbc0cce448p+21, -0x1.deb5c9b1378dp+47},
       14, -86, "degree 6: Nr just within 10^20"},
      {{1, 0x1.de16667fadaa6p+9, 0x1.d485685bb754ep+42, -0x1.1ff27ac972ca2p+8,
        0x1.283ab54694da4p+50, 0x1.a19a7749d2baap+13, 0x1.89942f13738d5p+55},
       2, -85, "degree 6: Nr just within 10^20, r = 2"},
      {{1, -0x1.8c20b35643ff5p+41, 0x1.a9e891653415p+28, -0x1.69effa3c625cbp+21,
        0x1.30c856b9a9d24p+61, 0x1.539204f88c69ap+56, -0x1.8ed71a992f2eap+72},
       59, -95, "degree 6: Nr just within 10^20, r = 59"},
      {{1, 0x1.963f37ba4c372p+5, -0x1.ada83343390bbp+40, 0x1.e603ee37f0ac8p+17,
        0x1.3f7dc33857f8bp+42, 0x1.b44c77d9c2092p+14, -0x1.edcc1252cb301p+51},
       10, -49, "degree 6: Nr just within 10^20, r = 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Verdicts v;
    judge(c.a, {{c.r, c.s}}, v);
    EXPECT_EQ(v.wrong, 0U) << v.first_wrong;
  }
}

// x stepped k units in the last place, up for k > 0, down for k < 0; far steps by the bits
// of a finite x away from 0 whose magnitude keeps within binary64's range on the way.
double ulps_from(double x, int k) {
  if (std::abs(k) > 64) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return std::bit_cast<double>((x > 0) == (k > 0) ? bits + std::abs(k) : bits - std::abs(k));
  }
  for (int step = 0; step < std::abs(k); ++step)
    x = std::nextafter(x, k > 0 ? INFINITY : -INFINITY);
  return x;
}

// The search's rows at (r, s) after its first iteration, as far as it forms them.
core::SolveState rows_at(const std::vector<double>& a, double r, double s) {
  auto st = std::make_unique<core::SolveState>(state_for(a));
  st->r = r;
  st->s = s;
  reference::iterate(*st);
  return *st;
}

// Degree 80 at starts with s < 0 whose rows cancel: their magnitudes grow some 10^17 to 10^25
// times faster than the values over 80 entries, so only the impulse response's bound can
// decide them. Two ways to bring b(81), or c(81), near +-10^100: a(81) moves the last entry
// alone (the rows' own errors, from values near 10^95, are far below a unit in the last place
// there), and a(1) scales x^80 so that the rows' own growth reaches the guard, where the two
// ways' entries part by units in the last place and only the bound keeps the filter from a
// verdict the search does not reach. At the double root, whose response (k + 1) 10^k is the
// bound's own, b(81) of the two ways part by some 150 units, a fiftieth of the bound there:
// a bound a 64th as wide already gives such verdicts. Either coefficient is
// stepped from 0 to 3 10^7 units in the last place on either side: the bound of c(81) is
// some 10^6 units wide there.
TEST_P(FirstRowFilter, CancellingRowsNearTheGuards) {
  struct Start {
    double r, s;
    const char* why;
  };
  const Start starts[] = {
      {-22, -100, "real roots of moduli 15.6 and 6.4, M 4e17 times the values"},
      {-20, -100, "a double root at -10: |h(k)| = (k + 1) 10^k exactly"},
      {12, -100, "complex roots of modulus 10"},
      {15, -90, "complex roots of modulus 9.5"},
  };
  const auto limit = static_cast<double>(arith::power(10, 100));
  const int steps[] = {0,      1,      2,       3,       8,        20,      50,
                       120,    300,    800,     2000,    5000,     12000,   30000,
                       100000, 300000, 1000000, 3000000, 10000000, 30000000};
  for (const Start& start : starts) {
    SCOPED_TRACE(start.why);
    std::vector<double> a(81, 0.0);
    a.front() = 1;
    const core::SolveState grown = rows_at(a, start.r, start.s);  // from a(1) = 1, a(81) = 0
    ASSERT_LT(std::fabs(grown.quot_c.entry[81]), limit / 100) << "the rows alone stay below";
    for (const bool by_scale : {false, true}) {
      for (const double sign : {1.0, -1.0}) {
        for (const bool on_c : {false, true}) {
          const double entry = on_c ? grown.quot_c.entry[81] : grown.quot_b.entry[81];
          SCOPED_TRACE(std::string(on_c ? "c(81)" : "b(81)") +
                       (sign > 0 ? " near 10^100" : " near -10^100") +
                       (by_scale ? " by a(1)" : " by a(81)"));
          Verdicts v;
          for (const int ulps : steps) {
            for (const int k : {-ulps, ulps}) {
              std::vector<double> x80(81, 0.0);
              x80.front() = by_scale ? ulps_from(sign * limit / entry, k) : 1;
              x80.back() = by_scale ? 0 : ulps_from(sign * limit - entry, k);
              judge(x80, {{start.r, start.s}}, v);
            }
          }
          EXPECT_EQ(v.wrong, 0U) << v.first_wrong;
          EXPECT_GT(v.decided, 0U) << "the impulse response's bound decided none of them";
        }
      }
    }
  }
}

// Rows whose entries come to binary64's largest value. The search stores every entry of the
// first row and abandons the start on its guard before it forms the second, however large
// that would be; an entry past the largest value stops the run with Overflow, which the filter
// must leave to the exact path.
TEST_P(FirstRowFilter, RowsAtBinary64sLargestValue) {
  constexpr double kLargest = 0x1.fffffffffffffp1023;
  // Degree 2 from r: b(3) = a(2) r + a(3) + s stores above 2^1023, or a few units in the last
  // place on either side of the largest value, while c(3) = (r + b(2)) r + b(3) + s, about
  // twice as large, would not.
  Verdicts first_row;
  for (double r = 1; r <= 100; r += 9) {
    for (const double below : {1.9, 1.5, 1.01, 1.0001, 1 + 0x1p-40}) {
      const double a2 = kLargest / r / below;
      judge({1, a2, 0}, {{r, -100}, {r, 0}, {r, 100}}, first_row);
      judge({1, -a2, 0}, {{r, -100}, {r, 0}, {r, 100}}, first_row);
    }
    for (int k = -3; k <= 3; ++k) {
      const double a2 = ulps_from(kLargest / r, k);
      judge({1, a2, 0}, {{r, -100}, {r, 0}, {r, 100}}, first_row);
    }
  }
  EXPECT_EQ(first_row.wrong, 0U) << first_row.first_wrong;
  EXPECT_GT(first_row.decided, 0U) << "b(3) storable above 2^1023, c(3) past the largest value";
  // x^80 - 10^200 from r = 7060 on: the first row's entries pass 2^1023 near r = 7071 and its
  // last entry the largest value at r = 7132, where the run stops.
  std::vector<double> a(81, 0.0);
  a.front() = 1;
  a.back() = -1e200;
  std::vector<std::pair<double, double>> starts;
  for (double r = 7060; r <= 7140; ++r) {
    for (const double s : {-100.0, -1.0, 0.0, 57.0, 100.0}) starts.emplace_back(r, s);
  }
  Verdicts degree_80;
  judge(a, starts, degree_80);
  EXPECT_EQ(degree_80.wrong, 0U) << degree_80.first_wrong;
  EXPECT_GT(degree_80.decided, 0U);
  // x^80 scaled by a(1) so that b(81), the rows' own growth from a(1), comes within 40 units
  // in the last place of the largest value on either side: over 80 entries the two ways part
  // by some units there, and at (6900, 57) and (7050, 1) the search's last entry overflows
  // where the filter's does not (found by stepping a(1) over 400 units at a few starts).
  Verdicts last_entry;
  for (const auto& [r, s] :
       {std::pair{6900.0, 57.0}, {7050.0, 1.0}, {7000.0, 57.0}, {7000.0, 100.0}}) {
    std::vector<double> x80(81, 0.0);
    x80.front() = 1;
    const double grown = rows_at(x80, r, s).quot_b.entry[81];  // from a(1) = 1
    ASSERT_GT(grown, 1e307);
    for (int k = -40; k <= 40; ++k) {
      x80.front() = ulps_from(kLargest / grown, k);
      judge(x80, {{r, s}}, last_entry);
    }
  }
  EXPECT_EQ(last_entry.wrong, 0U) << last_entry.first_wrong;
}

/* ===== The targets ===== */

class FilterTargets : public testing::Test {
 protected:
  void TearDown() override { hold_filter_to({}); }
};

TEST_F(FilterTargets, HeldToEachTargetThatRunsHere) {
  const std::span<const FilterTarget> targets = filter_targets();
  ASSERT_FALSE(targets.empty());
  EXPECT_TRUE(targets.back().runs_here) << "the compiler's baseline runs on every processor";
  EXPECT_EQ(filter_target(), best_target_here()) << "the best target, unless held to another";
  std::set<std::string_view> names;
  for (const FilterTarget& target : targets) {
    SCOPED_TRACE(std::string(target.name));
    EXPECT_TRUE(names.insert(target.name).second) << "one name, one target";
    EXPECT_EQ(hold_filter_to(target.name), target.runs_here);
    if (target.runs_here) {
      EXPECT_EQ(filter_target(), target.name);
    }
  }
  const std::string_view held = filter_target();
  for (const std::string_view unknown : {"avx9", "AVX2", "avx2 ", "sse"}) {
    SCOPED_TRACE(std::string(unknown));
    EXPECT_FALSE(hold_filter_to(unknown));
    EXPECT_EQ(filter_target(), held) << "an unknown name changes nothing";
  }
  EXPECT_TRUE(hold_filter_to({}));
  EXPECT_EQ(filter_target(), best_target_here());
}

// AVX-512 and AVX2 form every value with the same fused multiply-adds, lane for lane, so they
// must give the same verdict on every start: a target that lost some lanes, or judged one
// start in another's place, would decide fewer starts without deciding any wrongly.
TEST_F(FilterTargets, TheTargetsWithFusedMultiplyAddsAgree) {
  std::vector<std::string_view> fused;
  for (const std::string_view name : targets_run_here()) {
    if (name == "avx3" || name == "avx2") fused.push_back(name);
  }
  if (fused.size() < 2) GTEST_SKIP() << "this processor runs fewer than two such targets";
  std::size_t compared = 0;
  for (const WalkedStarts& walked : walked_starts()) {
    SCOPED_TRACE(walked.equation->why);
    std::vector<double> coef(walked.equation->a.size() + 1, 0.0);
    for (std::size_t i = 0; i < walked.equation->a.size(); ++i) coef[i + 1] = walked.equation->a[i];
    const int n = static_cast<int>(walked.equation->a.size()) - 1;
    for (std::size_t from = 0; from + kFilterWidth <= walked.starts.size(); from += kFilterWidth) {
      double r[kFilterWidth];
      double s[kFilterWidth];
      for (int k = 0; k < kFilterWidth; ++k) {
        std::tie(r[k], s[k]) = walked.starts[from + static_cast<std::size_t>(k)];
      }
      std::vector<std::vector<FilterVerdict>> verdicts;
      for (const std::string_view name : fused) {
        ASSERT_TRUE(hold_filter_to(name));
        verdicts.emplace_back(kFilterWidth);
        filter_first_rows(coef.data(), n, r, s, limits(), verdicts.back().data());
      }
      for (std::size_t t = 1; t < verdicts.size(); ++t) {
        ASSERT_EQ(verdicts[t], verdicts[0]) << fused[t] << " against " << fused[0] << ", starts "
                                            << from << " on";
      }
      compared += kFilterWidth;
    }
  }
  EXPECT_GT(compared, 0U);
}

}  // namespace
}  // namespace equalg::solver
