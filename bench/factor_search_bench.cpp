// factor_search_bench.cpp: the cost of one iteration of the factor search at degrees 2, 10, 40
// and 80, with every faster path (the vector filter, the rows of several grid starts in flight),
// with the starts in flight only and along the plain path alone, beside
// bare loops of the same formulas (two passes as written, and both rows fused in one pass),
// with the ratios printed after the runs. EQUALG_SIMD=avx2 (avx3, sse4, ssse3, scalar) runs the
// filter on that vector target; the context line names the one that ran.
//
// Every polynomial iterates a fixed, known number of times; ns per iteration is the time of one
// whole search divided by its iterations, counted from the state (35001 per loosening of the
// tolerance plus the final iter_count). Before timing, each bare loop must end on the same
// factor after the same number of iterations as factor_search, bit for bit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "arith/arithmetic.h"
#include "bench/fastest_run_reporter.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "solver/factor_search.h"
#include "solver/first_row_filter.h"
#include "solver/starts_ahead.h"

namespace {

using equalg::arith::power;
using equalg::arith::Working;
using equalg::core::SolveState;
using equalg::solver::IterationEnd;

/* ===== The polynomials ===== */

std::vector<double> multiply(const std::vector<double>& p, const std::vector<double>& q) {
  std::vector<double> product(p.size() + q.size() - 1, 0.0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    for (std::size_t j = 0; j < q.size(); ++j) product[i + j] += p[i] * q[j];
  }
  return product;
}

std::vector<double> unit_roots(int n) {  // x^n - 1
  std::vector<double> a(static_cast<std::size_t>(n) + 1, 0.0);
  a.front() = 1;
  a.back() = -1;
  return a;
}

struct Equation {
  const char* name;
  std::vector<double> a;  // a(1) .. a(n+1)
};

// Integer coefficients, exact in binary64.
const std::map<int, Equation>& equations() {
  static const std::map<int, Equation> kEquations = [] {
    const std::vector<double> q = {1, 99, 98};  // (x + 1)(x + 98), near the first start
    std::map<int, Equation> list;
    list[2] = {"x^2 - 3x + 2", {1, -3, 2}};
    list[10] = {"(x^2 + 99x + 98)^3 (x^4 - 1)",
                multiply(multiply(multiply(q, q), q), unit_roots(4))};
    list[40] = {"x^40 - 1", unit_roots(40)};
    list[80] = {"x^80 - 1", unit_roots(80)};
    return list;
  }();
  return kEquations;
}

SolveState state_for(const std::vector<double>& a) {
  SolveState st;
  for (std::size_t i = 0; i < a.size(); ++i) st.coef.entry[i + 1] = a[i];
  st.degree = static_cast<double>(a.size()) - 1;
  return st;
}

// Iterations of the search just made, from its state.
long iterations_of(const SolveState& st) {
  const double loosenings = st.tol_exp + 13;
  return static_cast<long>(loosenings * 35001 + st.iter_count);
}

/* ===== The bare loops: the same formulas, stores to double, no checks, no step_check ===== */

// A compiler barrier, no instruction: row entries are read back from the rows after each
// store, as the search reads its tables. Without it GCC rounds each entry through a stack slot
// and an SSE register before storing it, two store-to-load hops on the recurrence instead of
// one, and the bare loops ran up to 15% slower than the search.
inline void reload_rows() {
  asm volatile("" ::: "memory");
}

struct BareResult {
  double r, s;
  long iterations;
};

// Grid walk, guards, corrections, budget and convergence as in the search; the rows in two
// passes or fused. Squares and powers of ten through power, as the formulas have them.
// The rows live outside the function, as the search's tables do: with local arrays GCC keeps
// the row entries in variables and carries each through an SSE register and the stack, which
// made the bare loops up to a third slower than the search itself.
template <bool kFused>
[[gnu::noinline]] BareResult bare_search(const double* a, int n, double* b, double* c) {
  const Working row_limit = power(10, 100);
  const Working numerator_limit = power(10, 20);
  double tol_exp = -13;
  Working tolerance = power(10, tol_exp);
  double iter_count = 0;
  long iterations = 0;
  for (double start_r = -100;; start_r += 1) {
    for (double start_s = -100; start_s <= 100; start_s += 1) {
      double r = start_r;
      double s = start_s;
      for (;;) {
        iter_count += 1;
        ++iterations;
        const Working rw = r;
        const Working sw = s;
        b[1] = a[1];
        b[2] = static_cast<double>(b[1] * rw + a[2]);
        if constexpr (kFused) {
          c[1] = b[1];
          c[2] = static_cast<double>(c[1] * rw + b[2]);
          for (int i = 3; i <= n + 1; ++i) {
            b[i] = static_cast<double>((b[i - 1] * rw + a[i]) + b[i - 2] * sw);
            reload_rows();
            c[i] = static_cast<double>((c[i - 1] * rw + b[i]) + c[i - 2] * sw);
            reload_rows();
          }
          if (std::fabs(Working{b[n + 1]}) > row_limit) break;
        } else {
          for (int i = 3; i <= n + 1; ++i) {
            b[i] = static_cast<double>((b[i - 1] * rw + a[i]) + b[i - 2] * sw);
            reload_rows();
          }
          if (std::fabs(Working{b[n + 1]}) > row_limit) break;
          c[1] = b[1];
          c[2] = static_cast<double>(c[1] * rw + b[2]);
          for (int i = 3; i <= n + 1; ++i) {
            c[i] = static_cast<double>((c[i - 1] * rw + b[i]) + c[i - 2] * sw);
            reload_rows();
          }
        }
        if (std::fabs(Working{c[n + 1]}) > row_limit) break;
        const double nr =
            static_cast<double>(-b[n] * Working{c[n - 1]} + b[n + 1] * Working{c[n - 2]});
        if (nr > numerator_limit) break;
        const double d = static_cast<double>(power(c[n - 1], 2) - c[n] * Working{c[n - 2]});
        if (d == 0) break;
        const double delta_r = static_cast<double>(nr / Working{d});
        const double ns = static_cast<double>(c[n] * Working{b[n]} - b[n + 1] * Working{c[n - 1]});
        if (ns > numerator_limit) break;
        const double delta_s = static_cast<double>(ns / Working{d});
        if (iter_count > 35000) {
          tol_exp += 1;
          tolerance = power(10, tol_exp);
          iter_count = 0;
          break;
        }
        if (std::fabs(Working{delta_r}) <= tolerance && std::fabs(Working{delta_s}) <= tolerance) {
          return {r, s, iterations};
        }
        r = static_cast<double>(r + Working{delta_r});
        s = static_cast<double>(s + Working{delta_s});
      }
    }
  }
}

/* ===== The benchmarks ===== */

// Iterations per search, and how they ended, from one observed search.
struct Profile : equalg::solver::SearchObserver {
  long iterations = 0;
  long corrected = 0;  // reached the corrections
  long rows_only = 0;  // left at the b(n+1) guard: the first row only, in two passes
  bool after_iteration(const SolveState& /*st*/, IterationEnd end) override {
    ++iterations;
    if (end == IterationEnd::kCorrected || end == IterationEnd::kConverged ||
        end == IterationEnd::kBudgetSpent) {
      ++corrected;
    }
    if (end == IterationEnd::kRowBTooLarge) ++rows_only;
    return true;
  }
};

void set_counters(benchmark::State& state, long iterations) {
  state.counters["iters/search"] = static_cast<double>(iterations);
  // Search iterations per second; the table after the runs gives ns per iteration.
  state.counters["iter/s"] = benchmark::Counter(static_cast<double>(iterations),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// The search along the given paths (the program's default: every faster path on).
template <bool kStartsInFlight, bool kFilter>
void BM_FactorSearch(benchmark::State& state) {
  const Equation& e = equations().at(static_cast<int>(state.range(0)));
  SolveState st = state_for(e.a);
  equalg::core::SolveContext ctx;
  Profile profile;
  const equalg::solver::SearchPaths paths{.starts_in_flight = kStartsInFlight,
                                          .filter = kFilter};
  equalg::solver::factor_search_observed(st, ctx, profile, paths);
  for (auto _ : state) {
    equalg::solver::factor_search(st, ctx, paths);
    benchmark::DoNotOptimize(st.r);
  }
  const long iterations = iterations_of(st);
  if (iterations != profile.iterations) state.SkipWithError("iteration count differs");
  set_counters(state, iterations);
  state.counters["% corrected"] =
      100.0 * static_cast<double>(profile.corrected) / static_cast<double>(profile.iterations);
  state.counters["% b guard"] =
      100.0 * static_cast<double>(profile.rows_only) / static_cast<double>(profile.iterations);
  state.SetLabel(e.name);
}

template <bool kFused>
void BM_Bare(benchmark::State& state) {
  const Equation& e = equations().at(static_cast<int>(state.range(0)));
  SolveState st = state_for(e.a);
  equalg::core::SolveContext ctx;
  equalg::solver::factor_search(st, ctx);
  const double* a = st.coef.entry.data();
  const int n = static_cast<int>(st.degree);
  std::vector<double> b(equalg::arith::kTableSize, 0.0);
  std::vector<double> c(equalg::arith::kTableSize, 0.0);
  BareResult result{};
  for (auto _ : state) {
    result = bare_search<kFused>(a, n, b.data(), c.data());
    benchmark::DoNotOptimize(result);
  }
  if (result.iterations != iterations_of(st) || result.r != st.r || result.s != st.s) {
    state.SkipWithError("the bare loop does not follow the search");
  }
  set_counters(state, result.iterations);
  state.SetLabel(e.name);
}

/* ===== Per start of the sweep: the filter, and the rows of starts in flight ===== */

// The grid starts of the whole square r, s in -100 .. 100, in the grid's order.
const std::vector<std::pair<double, double>>& square() {
  static const std::vector<std::pair<double, double>> kStarts = [] {
    std::vector<std::pair<double, double>> starts;
    for (double r = -100; r <= 100; ++r) {
      for (double s = -100; s <= 100; ++s) starts.push_back({r, s});
    }
    while (starts.size() % equalg::solver::kFilterWidth != 0) starts.push_back(starts.back());
    return starts;
  }();
  return kStarts;
}

void BM_FilterPerStart(benchmark::State& state) {
  const Equation& e = equations().at(static_cast<int>(state.range(0)));
  const SolveState st = state_for(e.a);
  const int n = static_cast<int>(st.degree);
  const auto& starts = square();
  const equalg::solver::FilterLimits limits =
      equalg::solver::limits_around(power(10, 100), power(10, 20));
  std::vector<double> r(starts.size()), s(starts.size());
  for (std::size_t k = 0; k < starts.size(); ++k) std::tie(r[k], s[k]) = starts[k];
  using equalg::solver::FilterVerdict;
  std::vector<FilterVerdict> verdict(starts.size());
  for (auto _ : state) {
    for (std::size_t k = 0; k < starts.size(); k += equalg::solver::kFilterWidth) {
      equalg::solver::filter_first_rows(st.coef.entry.data(), n, &r[k], &s[k], limits,
                                        &verdict[k]);
    }
    benchmark::DoNotOptimize(verdict.data());
  }
  long decided = 0;
  for (const FilterVerdict v : verdict) decided += v != FilterVerdict::kUndecided;
  state.counters["% decided"] = 100.0 * static_cast<double>(decided) /
                                static_cast<double>(starts.size());
  state.counters["ns/start"] = benchmark::Counter(
      static_cast<double>(starts.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(e.name);
}

void BM_StartsInFlightPerStart(benchmark::State& state) {
  const Equation& e = equations().at(static_cast<int>(state.range(0)));
  const SolveState st = state_for(e.a);
  const int n = static_cast<int>(st.degree);
  const auto& starts = square();
  constexpr std::size_t kLanes = equalg::solver::kStartsInFlight;
  const std::size_t count = starts.size() / kLanes * kLanes;
  std::vector<double> r(count), s(count);
  for (std::size_t k = 0; k < count; ++k) std::tie(r[k], s[k]) = starts[k];
  equalg::solver::StartsAhead ahead;
  for (auto _ : state) {
    for (std::size_t k = 0; k < count; k += kLanes) {
      equalg::solver::build_starts_ahead(st.coef.entry.data(), n, &r[k], &s[k], ahead, {});
      benchmark::DoNotOptimize(ahead.lane[0].fits);
    }
  }
  state.counters["ns/start"] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(e.name);
}

void degrees(benchmark::internal::Benchmark* b) {
  for (const auto& [degree, e] : equations()) b->Arg(degree);
}

BENCHMARK(BM_FactorSearch<true, true>)->Name("BM_FactorSearch")->Apply(degrees);
BENCHMARK(BM_FactorSearch<true, false>)->Name("BM_FactorSearchInFlight")->Apply(degrees);
BENCHMARK(BM_FactorSearch<false, false>)->Name("BM_FactorSearchPlain")->Apply(degrees);
BENCHMARK(BM_FilterPerStart)->Apply(degrees);
BENCHMARK(BM_StartsInFlightPerStart)->Apply(degrees);
BENCHMARK(BM_Bare<false>)->Name("BM_BareTwoPass")->Apply(degrees);
BENCHMARK(BM_Bare<true>)->Name("BM_BareFused")->Apply(degrees);

/* ===== The ratios ===== */

// Nanoseconds per search iteration, from the iteration rate each benchmark counts.
double ns_per_iteration(const benchmark::BenchmarkReporter::Run& run) {
  const auto counter = run.counters.find("iter/s");
  return counter == run.counters.end() ? NAN : 1e9 / counter->second.value;
}

// After the console report, a table of ns per iteration and the ratios of the search to the
// bare loops, each figure from the fastest repetition.
class RatioReporter : public equalg::bench::FastestRunReporter {
 public:
  RatioReporter() : FastestRunReporter(ns_per_iteration) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nns per iteration, fastest repetition: the search with every path (filter and"
                " starts in flight), with the starts in flight only, along its plain path, and"
                " the bare loops\n");
    std::printf("%-7s %10s %10s %10s %14s %12s %9s %11s %11s\n", "degree", "all ns/it",
                "flight", "plain", "two-pass ns/it", "fused ns/it", "vs plain", "vs two-pass",
                "vs fused");
    for (const auto& [degree, e] : equations()) {
      const std::string argument = std::to_string(degree);
      const double search = fastest("BM_FactorSearch", argument);
      const double flight = fastest("BM_FactorSearchInFlight", argument);
      const double plain = fastest("BM_FactorSearchPlain", argument);
      const double two_pass = fastest("BM_BareTwoPass", argument);
      const double fused = fastest("BM_BareFused", argument);
      if (std::isnan(search) && std::isnan(two_pass) && std::isnan(fused)) continue;
      std::printf("%-7d %10.1f %10.1f %10.1f %14.1f %12.1f %8.3fx %10.3fx %10.3fx\n", degree,
                  search, flight, plain, two_pass, fused, search / plain, search / two_pass,
                  search / fused);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // EQUALG_SIMD holds the filter to one vector target, as it does for the program.
  const char* simd = std::getenv("EQUALG_SIMD");
  if (simd != nullptr && !equalg::solver::hold_filter_to(simd)) {
    std::fprintf(stderr, "EQUALG_SIMD=%s: no vector target of that name runs here\n", simd);
    return 2;
  }
  benchmark::AddCustomContext("filter target", std::string(equalg::solver::filter_target()));
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
