// test_equations.h: some 240 equations of every kind the dialogue passes to the factor search,
// made from fixed seeds, for the tests that hold the search's faster paths to its plain one.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace equalg::solver {

struct Equation {
  std::vector<double> a;  // a(1) .. a(n+1)
  std::string why;
};

inline std::vector<double> times_linear(const std::vector<double>& p, double root) {  // p * (x - root)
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
inline std::vector<Equation> equations() {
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

}  // namespace equalg::solver
