// certify_bench.cpp: the certification of an equation's roots against the solve that found
// them, through libequalg as a user calls it: equalg::solve alone, then equalg::certify of the
// roots it returned. Degrees 5, 20, 40 and 80 of x^n - 1 and of random whole coefficients
// (-9 .. 9, a(1) from 1 to 9, a fixed seed per degree), and Wilkinson's (x - 1) ... (x - 15).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "equalg/equalg.h"

namespace {

std::vector<double> unit_roots(int n) {  // x^n - 1
  std::vector<double> a(static_cast<std::size_t>(n) + 1, 0.0);
  a.front() = 1;
  a.back() = -1;
  return a;
}

// Whole coefficients from a small linear congruential generator, so that the equations do not
// depend on the standard library's distributions.
std::vector<double> random_whole(int n) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(n);
  const auto next = [&state](int range) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(range));
  };
  std::vector<double> a = {static_cast<double>(1 + next(9))};
  for (int i = 0; i < n; ++i) a.push_back(next(19) - 9);
  return a;
}

std::vector<double> wilkinson(int n) {  // (x - 1) ... (x - n), exact up to n = 15
  std::vector<double> a = {1};
  for (int r = 1; r <= n; ++r) {
    a.push_back(0);
    for (std::size_t i = a.size() - 1; i > 0; --i) a[i] -= r * a[i - 1];
  }
  return a;
}

std::vector<double> equation(int kind, int n) {
  if (kind == 0) return unit_roots(n);
  if (kind == 1) return random_whole(n);
  return wilkinson(n);
}

void BM_Solve(benchmark::State& bench) {
  const std::vector<double> a =
      equation(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
  for (auto _ : bench) benchmark::DoNotOptimize(equalg::solve(a).roots.data());
}

void BM_Certify(benchmark::State& bench) {
  const std::vector<double> a =
      equation(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
  const std::vector<std::complex<double>> roots = equalg::solve(a).roots;
  for (auto _ : bench) benchmark::DoNotOptimize(equalg::certify(a, roots).data());
}

// Arguments: kind (0 x^n - 1, 1 random whole, 2 Wilkinson), degree.
void equations(benchmark::internal::Benchmark* b) {
  for (const int kind : {0, 1}) {
    for (const int n : {5, 20, 40, 80}) b->Args({kind, n});
  }
  b->Args({2, 15});
  b->ArgNames({"kind", "n"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Solve)->Apply(equations);
BENCHMARK(BM_Certify)->Apply(equations);

}  // namespace

BENCHMARK_MAIN();
