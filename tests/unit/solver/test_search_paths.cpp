// test_search_paths.cpp: the search along its faster paths (the rows of several grid starts
// test_search_paths.cpp: the search along its faster paths (the rows of several grid starts
// built side by side, the vector filter of the first row) gives, after every iteration, the
// state and the tables of the plain path, and stops with the same fault at the same iteration,
// over some 240 equations of every kind the program meets; run unobserved, as the program runs
// it (starts the filter decided counted a run at a time, the rounds of a cycle at once), every
// search of a whole solve ends in the same state; with helper threads judging the filter's
// verdicts ahead of the walk, both hold as they do without. The paths through the filter on
// every vector target this processor runs, the helpers on the best one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/worker_pool.h"
#include "filter_targets.h"
#include "solver_fixture.h"
#include "test_equations.h"

namespace equalg::solver {
namespace {

constexpr SearchPaths kPlain{.starts_in_flight = false, .filter = false, .cycle_jump = false};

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

// The paths an unobserved search may take, the cycles counted at once or one by one.
constexpr FastPaths kUnobservedPaths[] = {
    {{.starts_in_flight = true, .filter = true, .cycle_jump = true}, "every path (the program's)"},
    {{.starts_in_flight = true, .filter = true, .cycle_jump = false}, "every path but the jump"},
    {{.starts_in_flight = false, .filter = false, .cycle_jump = true}, "the jump alone"},
};

// The threads a search uses, its own included, as a search is given them: 1 is its own alone.
constexpr int kThreads[] = {1, 2, 8};

core::Helpers helpers_for(int threads) {
  static core::WorkerPool pool;
  return {&pool, threads - 1};
}

struct Walk {
  std::vector<std::uint64_t> hashes;  // after every iteration
  std::uint64_t last = 0;             // the state at the end, or at the fault
  bool faulted = false;
  core::FaultCode fault{};
  core::NumberedLine line{};
};

// Runs one search (a call that searches with ctx): a fault ends it, and is kept in w.
template <class Search>
void run_into(Walk& w, const core::SolveContext& ctx, const Search& search) {
  try {
    search();
  } catch (const core::Fault& fault) {
    w.faulted = true;
    w.fault = fault.code;
    w.line = ctx.line;
  }
}

// One search from st, along paths, for at most limit iterations.
Walk walk(core::SolveState& st, SearchPaths paths, std::size_t limit, int threads = 1) {
  Trail trail(limit);
  Walk w;
  core::SolveContext ctx;
  ctx.helpers = helpers_for(threads);
  run_into(w, ctx, [&] { factor_search_observed(st, ctx, trail, paths); });
  w.hashes = std::move(trail.hashes);
  w.last = state_hash(st, IterationEnd::kCorrected);
  return w;
}

// What a step check sees of a search: the search's own values (not the rows, which the faster
// paths leave unformed where no one can see them), kept each time they changed since the last
// check. The check runs its handler at every step: a request stays posted.
class StepsSeen {
 public:
  explicit StepsSeen(const core::SolveState& st) : st_(st) { requests_.post(core::kPollRequest); }
  core::StepCheck check() { return {requests_, &StepsSeen::seen, this}; }
  std::vector<std::uint64_t> states;

 private:
  static void seen(void* owner) {
    auto& self = *static_cast<StepsSeen*>(owner);
    const core::SolveState& st = self.st_;
    std::uint64_t h = 14695981039346656037ULL;
    for (const double field :
         {st.r, st.s, st.delta_r, st.delta_s, st.iter_count, st.tol_exp, st.start_r, st.start_s}) {
      h = (h ^ std::bit_cast<std::uint64_t>(field)) * 1099511628211ULL;
    }
    if (self.states.empty() || self.states.back() != h) self.states.push_back(h);
  }
  const core::SolveState& st_;
  core::Requests requests_;
};

// Whether every state of `part` comes in `whole` too, in the same order.
bool in_order_within(const std::vector<std::uint64_t>& part,
                     const std::vector<std::uint64_t>& whole) {
  std::size_t at = 0;
  for (const std::uint64_t state : part) {
    while (at < whole.size() && whole[at] != state) ++at;
    if (at == whole.size()) return false;
    ++at;
  }
  return true;
}

// One whole search from st along paths with no observer, the way the program runs it (starts
// the filter decided are counted a run at a time, the rounds of a cycle at once): only the end
// is seen, and what the step check sees when `seen` is given.
Walk unobserved(core::SolveState& st, SearchPaths paths, StepsSeen* seen = nullptr,
                int threads = 1) {
  Walk w;
  core::SolveContext ctx;
  ctx.helpers = helpers_for(threads);
  if (seen != nullptr) ctx.step_check = seen->check();
  run_into(w, ctx, [&] { factor_search(st, ctx, paths); });
  w.last = state_hash(st, IterationEnd::kCorrected);
  return w;
}

// Ends the search after `limit` iterations, seeing nothing else.
class Counter : public SearchObserver {
 public:
  explicit Counter(std::size_t limit) : limit_(limit) {}
  bool after_iteration(const core::SolveState& /*st*/, IterationEnd /*end*/) override {
    return ++count < limit_;
  }
  std::size_t count = 0;

 private:
  std::size_t limit_;
};

// The end of one search from st along the plain path, if it ends (converged or faulted)
// within limit iterations, and how many it took; the iterations themselves are not kept.
std::optional<Walk> plain_end(core::SolveState& st, std::size_t limit, std::size_t& iterations) {
  Counter counter(limit);
  Walk w;
  core::SolveContext ctx;
  run_into(w, ctx, [&] { factor_search_observed(st, ctx, counter, kPlain); });
  iterations = counter.count;
  if (!w.faulted && counter.count >= limit) return std::nullopt;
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
    for (const int threads : kThreads) {
      if (threads == 1 || GetParam() != best_target_here()) continue;  // above; helpers once
      core::SolveState fast_state = state_for(e.a);
      const Walk fast = walk(fast_state, kFastPaths[0].paths, limit, threads);
      const std::string diff = difference(plain, fast);
      EXPECT_TRUE(diff.empty()) << kFastPaths[0].name << ", " << threads << " threads: " << diff;
    }
  }
}

TEST_P(SearchPathsOnTarget, WholeSolvesFactorByFactor) {
  // Every search of a whole solve, the deflated polynomials included, along every path from the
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
      }
      for (const FastPaths& unobserved_paths : kUnobservedPaths) {
        for (const int threads : kThreads) {
          if (threads > 1 && GetParam() != best_target_here()) continue;  // helpers once
          core::SolveState unobserved_state = before;
          Walk end = unobserved(unobserved_state, unobserved_paths.paths, nullptr, threads);
          end.hashes = plain.hashes;  // not seen: only the end and the fault are compared
          ASSERT_TRUE(difference(plain, end).empty()) << unobserved_paths.name << ", " << threads
                                                      << " threads, unobserved: "
                                                      << difference(plain, end);
        }
      }
      if (plain.faulted || !factor_roots(st, ctx)) break;
    }
  }
}

// The searches of a whole solve in turn, each from the state the plain path left with the
// root report of the factor before, while each ends along the plain path within what is left
// of `limit` iterations: each(before, plain) sees the state a search starts from and how the
// plain path ended it, and says whether to go on.
template <class Each>
void factor_by_factor(const std::vector<double>& a, std::size_t limit, Each each) {
  core::SolveState st = state_for(a);
  test_support::StringSink sink;
  console::ConsoleOutput out(sink);
  console::ReportRenderer lines(out);
  core::SolveContext ctx{{}, &lines};
  std::size_t left = limit;
  for (int factor = 1;; ++factor) {
    SCOPED_TRACE("factor " + std::to_string(factor));
    const core::SolveState before = st;
    std::size_t iterations = 0;
    const std::optional<Walk> plain = plain_end(st, left, iterations);
    if (!plain || !each(before, *plain) || plain->faulted || !factor_roots(st, ctx)) return;
    left -= iterations;
  }
}

// Whether the unobserved search from `before` along each of the given paths ends as the plain
// path ended it.
bool unobserved_ends_as(const core::SolveState& before, const Walk& plain,
                        std::span<const FastPaths> all_paths, std::span<const int> threads = kThreads) {
  for (const FastPaths& paths : all_paths) {
    for (const int count : threads) {
      core::SolveState st = before;
      const Walk end = unobserved(st, paths.paths, nullptr, count);
      const std::string diff = difference(plain, end);
      EXPECT_TRUE(diff.empty()) << paths.name << ", " << count << " threads, unobserved: " << diff;
      if (!diff.empty()) return false;
    }
  }
  return true;
}

// A Wilkinson polynomial (x - 1) ... (x - k), its coefficients exact.
std::vector<double> wilkinson(int k) {
  std::vector<double> p = {1};
  for (int root = 1; root <= k; ++root) p = times_linear(p, root);
  return p;
}

// Every search of the whole solve of a unobserved along the paths that count cycles at once,
// held to the plain path: the same end, and the step check seeing only states the plain path
// passes through, in its order (the state after a jump is the plain path's after the
// iterations counted). The cycles counted at once, in the order met.
std::vector<CycleJump> jumps_in_whole_solve(const std::vector<double>& a) {
  std::vector<CycleJump> jumps;
  factor_by_factor(a, 5000000, [&jumps](const core::SolveState& before, const Walk& plain) {
    core::SolveState plain_state = before;
    StepsSeen plain_seen(plain_state);
    unobserved(plain_state, kPlain, &plain_seen);
    SearchPaths logged = kUnobservedPaths[0].paths;
    logged.jumps_seen = &jumps;
    const FastPaths jumping[] = {{logged, kUnobservedPaths[0].name}, kUnobservedPaths[2]};
    for (const FastPaths& paths : jumping) {
      SCOPED_TRACE(paths.name);
      // Once alone, so that the cycles are logged once; then with the most helpers.
      for (const int threads : {1, kThreads[std::size(kThreads) - 1]}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        core::SolveState st = before;
        StepsSeen seen(st);
        SearchPaths these = paths.paths;
        if (threads != 1) these.jumps_seen = nullptr;
        const std::string diff = difference(plain, unobserved(st, these, &seen, threads));
        EXPECT_TRUE(diff.empty()) << diff;
        EXPECT_TRUE(in_order_within(seen.states, plain_seen.states));
        if (!diff.empty()) return false;
      }
    }
    return true;
  });
  return jumps;
}

TEST(SearchPaths, CyclesOfEachPeriodCountedAtOnce) {
  // Starts whose r and s come back bit for bit, found by following the plain path.
  struct CycleCase {
    std::vector<double> a;
    std::int64_t period;
    const char* why;
  };
  const CycleCase cases[] = {
      {{-0x1.9617ff3fb8cf2p-499, 0x1.e865b616f54f5p-918, 0x1.5f1c1cb9b6e9ep-659,
        0x1.665d9e571c676p-413},
       1,
       "a cubic of tiny coefficients: corrections too small to move r and s, at the first start "
       "of fifteen loosenings"},
      {wilkinson(10), 4, "Wilkinson 10, the third factor"},
      {wilkinson(15), 10, "Wilkinson 15, the sixth factor (and a cycle of 12)"},
      {wilkinson(8), 12, "Wilkinson 8, the first factor, from the start (-25, -100)"},
      {wilkinson(17), 33, "Wilkinson 17, the seventh factor"},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<CycleJump> jumps = jumps_in_whole_solve(c.a);
    const auto of_period = [&c](const CycleJump& jump) { return jump.period == c.period; };
    const auto jump = std::find_if(jumps.begin(), jumps.end(), of_period);
    ASSERT_NE(jump, jumps.end()) << "no cycle of that period was counted at once";
    // The largest number of whole rounds within the budget of 35000.
    EXPECT_GT(jump->iterations, 0);
    EXPECT_EQ(jump->iterations % c.period, 0);
    EXPECT_LE(jump->at + static_cast<double>(jump->iterations), 35000);
    EXPECT_GT(jump->at + static_cast<double>(jump->iterations + c.period), 35000);
  }
}

TEST(SearchPaths, UnobservedSearchesOfEquationsOfEveryKind) {
  // Every search of the whole solve of each equation, while they end within a limit along the
  // plain path (the huge coefficients sweep the grid for ever at some factor), unobserved
  // along every path.
  for (const Equation& e : equations()) {
    SCOPED_TRACE(e.why);
    factor_by_factor(e.a, 100000, [](const core::SolveState& before, const Walk& plain) {
      return unobserved_ends_as(before, plain, std::span(kUnobservedPaths).first(2));
    });
  }
}

}  // namespace
}  // namespace equalg::solver
