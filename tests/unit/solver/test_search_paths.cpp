// test_search_paths.cpp: the search along its faster paths (the rows of several grid starts
// built side by side, the vector filter of the first row) gives, after every iteration, the state and the tables of the plain
// path, and stops with the same fault at the same iteration, over some 240 equations of every
// kind the program meets; run unobserved, as the program runs it, it ends in the same state. The
// paths through the filter on every vector target this processor runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "filter_targets.h"
#include "solver_fixture.h"
#include "test_equations.h"

namespace equalg::solver {
namespace {

constexpr SearchPaths kPlain{.starts_in_flight = false, .filter = false};

struct FastPaths {
  SearchPaths paths;
  const char* name;
};
// The paths through the filter on every target; the one without it on the best target alone.
constexpr FastPaths kFastPaths[] = {
    {{.starts_in_flight = true, .filter = true}, "every path (the program's)"},
    {{.starts_in_flight = true, .filter = false}, "starts in flight"},
    {{.starts_in_flight = false, .filter = true}, "filter"},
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

// One whole search from st along paths with no observer, the way the program runs it (starts
// the filter decided are counted a run at a time): only the end is seen.
Walk unobserved(core::SolveState& st, SearchPaths paths) {
  Walk w;
  core::SolveContext ctx;
  try {
    factor_search(st, ctx, paths);
  } catch (const core::Fault& fault) {
    w.faulted = true;
    w.fault = fault.code;
    w.line = ctx.line;
  }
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

class SearchPathsOnTarget : public OnEveryFilterTarget {
 protected:
  // Whether this target's run takes these paths (the filter's on every target).
  bool takes(const FastPaths& fast) const {
    return fast.paths.filter || GetParam() == best_target_here();
  }
};
INSTANTIATE_TEST_SUITE_P(Simd, SearchPathsOnTarget, testing::ValuesIn(targets_run_here()), target_name);

TEST_P(SearchPathsOnTarget, EquationsOfEveryKind) {
  const std::vector<Equation> all = equations();
  ASSERT_GE(all.size(), 200U);
  for (const Equation& e : all) {
    SCOPED_TRACE(e.why);
    // Whole searches where they are short; the first iterations of the others, which are the
    // grid's sweep of abandoned starts for most of them.
    const std::size_t limit = e.a.size() > 41 ? 3000 : 8000;
    core::SolveState plain_state = state_for(e.a);
    const Walk plain = walk(plain_state, kPlain, limit);
    for (const FastPaths& fast_paths : kFastPaths) {
      if (!takes(fast_paths)) continue;
      core::SolveState fast_state = state_for(e.a);
      const Walk fast = walk(fast_state, fast_paths.paths, limit);
      const std::string diff = difference(plain, fast);
      EXPECT_TRUE(diff.empty()) << fast_paths.name << ": " << diff;
    }
  }
}

TEST_P(SearchPathsOnTarget, WholeSolvesFactorByFactor) {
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
    test_support::StringSink sink;
    console::ConsoleOutput out(sink);
    console::ReportRenderer lines(out);
    core::SolveContext ctx{{}, &lines};
    int factor = 0;
    for (;;) {
      ++factor;
      SCOPED_TRACE("factor " + std::to_string(factor));
      const core::SolveState before = st;
      const Walk plain = walk(st, kPlain, 5000000);
      for (const FastPaths& fast_paths : kFastPaths) {
        if (!takes(fast_paths)) continue;
        core::SolveState fast_state = before;
        const Walk fast = walk(fast_state, fast_paths.paths, 5000000);
        const std::string diff = difference(plain, fast);
        ASSERT_TRUE(diff.empty()) << fast_paths.name << ": " << diff;
        core::SolveState unobserved_state = before;
        Walk end = unobserved(unobserved_state, fast_paths.paths);
        end.hashes = plain.hashes;  // not seen: only the end and the fault are compared
        ASSERT_TRUE(difference(plain, end).empty())
            << fast_paths.name << ", unobserved: " << difference(plain, end);
      }
      if (plain.faulted || !factor_roots(st, ctx)) break;
    }
  }
}

}  // namespace
}  // namespace equalg::solver
