// search_paths_test.cpp: the search along its faster paths (the rows of several grid starts
// built side by side) gives, after every iteration, the state and the tables of the plain
// path, and stops with the same fault at the same iteration, over some 240 equations of every
// kind the program meets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "solver_fixture.h"

namespace equalg::solver {
namespace {

constexpr SearchPaths kPlain{.starts_in_flight = false};
constexpr SearchPaths kInFlight{.starts_in_flight = true};

// FNV-1a over the search state, both whole tables and how the iteration ended.
std::uint64_t state_hash(const core::SolveState& st, IterationEnd end) {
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
  bool after_iteration(const core::SolveState& st, IterationEnd end) override {
    hashes.push_back(state_hash(st, end));
    return hashes.size() < limit_;
  }
  std::vector<std::uint64_t> hashes;

 private:
  std::size_t limit_;
};

struct Walk {
  std::vector<std::uint64_t> hashes;  // after every iteration
  std::uint64_t last = 0;             // the state at the end, or at the fault
  bool faulted = false;
  core::FaultCode fault{};
  core::NumberedLine line{};
};

// One search from st, along paths, for at most limit iterations.
Walk walk(core::SolveState& st, SearchPaths paths, std::size_t limit) {
  Trail trail(limit);
  Walk w;
  core::SolveContext ctx;
  try {
    factor_search_observed(st, ctx, trail, paths);
  } catch (const core::Fault& fault) {
    w.faulted = true;
    w.fault = fault.code;
    w.line = ctx.line;
  }
  w.hashes = std::move(trail.hashes);
  w.last = state_hash(st, IterationEnd::kCorrected);
  return w;
}

// The first difference between two walks, or an empty string.
std::string difference(const Walk& plain, const Walk& fast) {
  const std::size_t common = std::min(plain.hashes.size(), fast.hashes.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (plain.hashes[i] != fast.hashes[i]) return "iteration " + std::to_string(i + 1) + " differs";
  }
  if (plain.hashes.size() != fast.hashes.size()) {
    return "iterations: plain " + std::to_string(plain.hashes.size()) + ", fast " +
           std::to_string(fast.hashes.size());
  }
  if (plain.faulted != fast.faulted || plain.fault != fast.fault || plain.line != fast.line) {
    return "the fault differs";
  }
  if (plain.last != fast.last) return "the state at the end differs";
  return {};
}

/* ===== The equations ===== */

struct Equation {
  std::vector<double> a;  // a(1) .. a(n+1)
  std::string why;
};

std::vector<double> times_linear(const std::vector<double>& p, double root) {  // p * (x - root)
  std::vector<double> q(p.size() + 1, 0.0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    q[i] += p[i];
    q[i + 1] -= p[i] * root;
  }
  return q;
}

// Made from a fixed seed, every kind of equation the dialogue passes to the search: random
// whole, decimal, huge and tiny coefficients of degrees 2 to 80, x^n - 1 and x^n + 1,
// Wilkinson's (x - 1) ... (x - k), Chebyshev's T(n), products of (x - k) with repeated k.
std::vector<Equation> equations() {
  std::vector<Equation> list;
  std::mt19937_64 gen(20261223);
  std::uniform_int_distribution<int> degree(2, 80);
  std::uniform_int_distribution<int> whole(-9, 9);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  const auto random_kind = [&](int count, const char* kind, auto coefficient) {
    for (int k = 0; k < count; ++k) {
      const int n = k < 10 ? 2 + k : degree(gen);  // the smallest degrees always among them
      Equation e{{}, std::string(kind) + ", degree " + std::to_string(n)};
      for (int i = 0; i <= n; ++i) e.a.push_back(coefficient(i));
      if (e.a[0] == 0) e.a[0] = 1;
      list.push_back(e);
    }
  };
  random_kind(50, "random whole", [&](int) { return static_cast<double>(whole(gen)); });
  random_kind(40, "random decimal", [&](int) { return std::round(mantissa(gen) * 1000) / 1000; });
  std::uniform_int_distribution<int> huge_exp(100, 300);
  random_kind(30, "huge", [&](int) { return mantissa(gen) * std::pow(10.0, huge_exp(gen)); });
  std::uniform_int_distribution<int> tiny_exp(-320, -100);
  random_kind(30, "tiny", [&](int) { return mantissa(gen) * std::pow(10.0, tiny_exp(gen)); });
  for (int n = 2; n <= 80; n += 6) {
    for (const double sign : {-1.0, 1.0}) {
      Equation e{std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0),
                 "x^" + std::to_string(n) + (sign < 0 ? " - 1" : " + 1")};
      e.a.front() = 1;
      e.a.back() = sign;
      list.push_back(e);
    }
  }
  std::vector<double> wilkinson = {1};
  for (int k = 1; k <= 20; ++k) {
    wilkinson = times_linear(wilkinson, k);
    if (k >= 2) list.push_back({wilkinson, "Wilkinson, degree " + std::to_string(k)});
  }
  std::vector<double> t_prev = {1}, t = {1, 0};  // T(0), T(1), highest power first
  for (int n = 2; n <= 40; ++n) {
    std::vector<double> next(t.size() + 1, 0.0);  // 2x T(n-1) - T(n-2)
    for (std::size_t i = 0; i < t.size(); ++i) next[i] += 2 * t[i];
    for (std::size_t i = 0; i < t_prev.size(); ++i) next[i + 2] -= t_prev[i];
    t_prev = t;
    t = next;
    if (n % 2 == 0 || n < 10) list.push_back({t, "Chebyshev T(" + std::to_string(n) + ")"});
  }
  std::uniform_int_distribution<int> root(-5, 5);
  std::uniform_int_distribution<int> roots(2, 30);
  for (int k = 0; k < 20; ++k) {
    std::vector<double> p = {1};
    const int n = roots(gen);
    for (int i = 0; i < n; ++i) p = times_linear(p, root(gen));
    list.push_back({p, "product of " + std::to_string(n) + " factors x - k"});
  }
  // Overflow met at some start, after other starts were abandoned or corrected.
  list.push_back({{1e304, 0, 0}, "c stores too large for 20200 starts, then Overflow"});
  list.push_back({{0x1p1010, 0, -9900 * 0x1p1010}, "c(3) stops the run at the first start"});
  list.push_back({{1e307, 1e307, 1e307}, "b(2) stops the run at the first start"});
  return list;
}

TEST(SearchPaths, EquationsOfEveryKind) {
  const std::vector<Equation> all = equations();
  ASSERT_GE(all.size(), 200U);
  for (const Equation& e : all) {
    SCOPED_TRACE(e.why);
    // Whole searches where they are short; the first iterations of the others, which are the
    // grid's sweep of abandoned starts for most of them.
    const std::size_t limit = e.a.size() > 41 ? 3000 : 8000;
    core::SolveState plain_state = state_for(e.a);
    core::SolveState fast_state = state_for(e.a);
    const Walk plain = walk(plain_state, kPlain, limit);
    const Walk fast = walk(fast_state, kInFlight, limit);
    const std::string diff = difference(plain, fast);
    EXPECT_TRUE(diff.empty()) << diff;
  }
}

TEST(SearchPaths, WholeSolvesFactorByFactor) {
  // Every search of a whole solve, the deflated polynomials included, along both paths from the
  // same state; the plain path's state goes on to the root report and the next search.
  std::vector<double> unit_roots(81, 0.0);
  unit_roots.front() = 1;
  unit_roots.back() = -1;
  std::vector<double> large(81);  // the rows are proved free of overflow only near the origin
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> mantissa(1, 10);
  for (double& x : large) x = mantissa(gen) * 1e200;
  const Equation kSolves[] = {
      {unit_roots, "x^80 - 1"},
      {large, "degree 80, coefficients near 10^200: the store-checked path"},
      {{1, -55, 1320, -18150, 157773, -902055, 3416930, -8409500, 12753576, -10628640, 3628800},
       "(x - 1) ... (x - 10)"},
  };
  for (const Equation& e : kSolves) {
    SCOPED_TRACE(e.why);
    core::SolveState st = state_for(e.a);
    testing::StringSink sink;
    console::ConsoleOutput out(sink);
    core::SolveContext ctx{{}, &out};
    int factor = 0;
    for (;;) {
      ++factor;
      SCOPED_TRACE("factor " + std::to_string(factor));
      core::SolveState fast_state = st;
      const Walk plain = walk(st, kPlain, 5000000);
      const Walk fast = walk(fast_state, kInFlight, 5000000);
      const std::string diff = difference(plain, fast);
      ASSERT_TRUE(diff.empty()) << diff;
      if (plain.faulted || !factor_roots(st, ctx)) break;
    }
  }
}

}  // namespace
}  // namespace equalg::solver
