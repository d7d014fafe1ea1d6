// library_solve_bench.cpp: what libequalg adds to a solve. The same equations (x^n - 1 for
// n = 5, 20, 40) solved by equalg::solve bare, with the transcript, and bounded (a cancel
// callback, so the poll ticker posts to it every 5 ms), against the solver's own steps run
// directly on a state and a context, with no report at all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/report_writer.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "equalg/equalg.h"
#include "results/solve_and_report.h"

namespace {

std::vector<double> unit_roots(int n) {  // x^n - 1
  std::vector<double> a(static_cast<std::size_t>(n) + 1, 0.0);
  a.front() = 1;
  a.back() = -1;
  return a;
}

struct Discard : equalg::core::ReportWriter {
  void write(const equalg::core::ReportEvent&) override {}
};

void BM_ResultsStepsDirect(benchmark::State& bench) {
  const std::vector<double> a = unit_roots(static_cast<int>(bench.range(0)));
  Discard discard;
  for (auto _ : bench) {
    equalg::core::SolveState st;
    st.degree = st.degree_entered = static_cast<double>(a.size() - 1);
    for (std::size_t i = 0; i < a.size(); ++i) st.coef.entry[i + 1] = a[i];
    equalg::core::SolveContext ctx;
    ctx.report = &discard;
    equalg::results::solve_and_report(st, ctx, {});
    benchmark::DoNotOptimize(st.root_re.entry[1]);
  }
}

void BM_LibrarySolve(benchmark::State& bench) {
  const std::vector<double> a = unit_roots(static_cast<int>(bench.range(0)));
  for (auto _ : bench) benchmark::DoNotOptimize(equalg::solve(a).roots.data());
}

void BM_LibrarySolveTranscript(benchmark::State& bench) {
  const std::vector<double> a = unit_roots(static_cast<int>(bench.range(0)));
  equalg::SolveOptions options;
  options.transcript = true;
  for (auto _ : bench) benchmark::DoNotOptimize(equalg::solve(a, options).transcript.data());
}

void BM_LibrarySolveBounded(benchmark::State& bench) {
  const std::vector<double> a = unit_roots(static_cast<int>(bench.range(0)));
  equalg::SolveOptions options;
  options.cancel = [] { return false; };
  for (auto _ : bench) benchmark::DoNotOptimize(equalg::solve(a, options).roots.data());
}

BENCHMARK(BM_ResultsStepsDirect)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibrarySolve)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibrarySolveTranscript)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibrarySolveBounded)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
