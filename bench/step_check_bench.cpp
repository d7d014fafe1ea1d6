// step_check_bench.cpp: what an idle core::StepCheck costs when nothing is pending, against the
// same loop without it. The loop body is one Horner step in the working format, stored to
// binary64, as the factor search does between two checks.
#include <benchmark/benchmark.h>

#include <vector>

#include "arith/arithmetic.h"
#include "core/step_check.h"

namespace {

using equalg::arith::Working;

constexpr int kSteps = 4096;

// A run's requests with nothing pending, and the check the program makes of them.
equalg::core::Requests idle_requests;
void never_called(void* /*owner*/) {}
const equalg::core::StepCheck step_check(idle_requests, &never_called, nullptr);

const std::vector<double>& coefficients() {
  static const std::vector<double> kA = [] {
    std::vector<double> a(kSteps);
    for (int i = 0; i < kSteps; ++i) a[i] = (i % 7) - 3;
    return a;
  }();
  return kA;
}

template <bool kWithCheck>
void BM_HornerSteps(benchmark::State& state) {
  const std::vector<double>& a = coefficients();
  const Working x = 0.999;
  for (auto _ : state) {
    double b = 0;
    for (int i = 0; i < kSteps; ++i) {
      if constexpr (kWithCheck) step_check();
      b = static_cast<double>(b * x + a[i]);
      benchmark::DoNotOptimize(b);  // keeps every store, as the search's tables do
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// The check alone: what one idle step_check adds per step, with nothing else in the loop.
void BM_StepCheckOnly(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i) {
      step_check();
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_EmptyLoop(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i) benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

BENCHMARK(BM_HornerSteps<false>)->Name("BM_HornerSteps/without_step_check");
BENCHMARK(BM_HornerSteps<true>)->Name("BM_HornerSteps/with_step_check");
BENCHMARK(BM_EmptyLoop);
BENCHMARK(BM_StepCheckOnly);

}  // namespace

BENCHMARK_MAIN();
