// solve_vs_gsl_bench.cpp: the whole solve of one equation in-process (factor_search and
// factor_roots until the degree is spent, then horner_check, all output to a sink that drops
// it) beside GSL's gsl_poly_complex_solve on the same polynomials: products of (x - k),
// Chebyshev T_n, x^n - 1 and whole random coefficients, at degrees 5, 10, 20, 40 and 80.
//
// The old search may take very long on some of these (it walks its grid of starts and loosens
// its tolerance only every 35000 iterations), so every case is first solved once in a child
// process with a time limit; a case over the limit, or one that ends in a fault, is not
// timed and is listed as skipped. The root error of each solver is measured against the roots
// refined by Newton's method in __float128 complex arithmetic on the same binary64
// coefficients, starting from that solver's own roots; a refined root reached from two
// computed roots is flagged, since then one root went unmatched.
#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_poly.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <optional>
#include <vector>

#include "arith/arithmetic.h"
#include "bench/fastest_run_reporter.h"
#include "console/byte_sink.h"
#include "console/console_output.h"
#include "console/report_renderer.h"
#include "core/fault.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "solver/factor_roots.h"
#include "solver/factor_search.h"
#include "verify/horner_check.h"

namespace {

using equalg::core::SolveState;

constexpr unsigned kProbeSeconds = 3;  // a case whose first solve takes longer is skipped
constexpr int kDegrees[] = {5, 10, 20, 40, 80};

/* ===== The polynomials, highest power first, built in __float128 and rounded once ===== */

using Quad = __float128;

std::vector<double> rounded(const std::vector<Quad>& q) {
  std::vector<double> a;
  for (Quad v : q) a.push_back(static_cast<double>(v));
  return a;
}

std::vector<double> integer_roots(int n) {  // (x - 1)(x - 2) ... (x - n)
  std::vector<Quad> p = {1};
  for (int k = 1; k <= n; ++k) {
    std::vector<Quad> next(p.size() + 1, 0);
    for (std::size_t i = 0; i < p.size(); ++i) {
      next[i] += p[i];
      next[i + 1] -= static_cast<Quad>(k) * p[i];
    }
    p = next;
  }
  return rounded(p);
}

std::vector<double> chebyshev(int n) {  // T_n, by T(k+1) = 2x T(k) - T(k-1); whole numbers
  std::vector<Quad> previous = {1};  // T_0
  std::vector<Quad> current = {1, 0};  // T_1
  for (int k = 1; k < n; ++k) {
    std::vector<Quad> next(current.size() + 1, 0);
    for (std::size_t i = 0; i < current.size(); ++i) next[i] += 2 * current[i];
    for (std::size_t i = 0; i < previous.size(); ++i) next[i + 2] -= previous[i];
    previous = current;
    current = next;
  }
  return rounded(current);
}

std::vector<double> unit_roots(int n) {  // x^n - 1
  std::vector<double> a(static_cast<std::size_t>(n) + 1, 0.0);
  a.front() = 1;
  a.back() = -1;
  return a;
}

std::vector<double> random_integers(int n) {  // a(1) from 1 to 9, the rest from -9 to 9
  std::uint64_t x = 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(n);  // fixed seed
  const auto next = [&x](int span) {  // xorshift64*, the same on every platform
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return static_cast<int>(((x * 0x2545F4914F6CDD1Dull) >> 33) % static_cast<std::uint64_t>(span));
  };
  std::vector<double> a = {static_cast<double>(1 + next(9))};
  for (int i = 0; i < n; ++i) a.push_back(next(19) - 9);
  return a;
}

struct Case {
  std::string name;
  std::vector<double> a;  // a(1) .. a(n+1)
};

std::vector<Case> cases() {
  std::vector<Case> list;
  for (int n : kDegrees) {
    const std::string d = std::to_string(n);
    list.push_back({"prod(x-k),k=1.." + d, integer_roots(n)});
    list.push_back({"T_" + d, chebyshev(n)});
    list.push_back({"x^" + d + "-1", unit_roots(n)});
    list.push_back({"random_" + d, random_integers(n)});
  }
  return list;
}

/* ===== The two solvers ===== */

struct NullSink : equalg::console::ByteSink {
  std::optional<equalg::core::FaultCode> write(std::string_view /*bytes*/) override {
    return std::nullopt;
  }
};

struct Root {
  double re, im;
};

// The solve as the dialogue runs it from the copying of the coefficients to the last
// residual line, the tables cleared first as after every equation.
class EqualgSolver {
  struct Counter : equalg::solver::SearchObserver {
    explicit Counter(long& count) : count(count) {}
    bool after_iteration(const SolveState& /*st*/, equalg::solver::IterationEnd /*end*/) override {
      ++count;
      return true;
    }
    long& count;
  };

 public:
  // counter, when given, counts the iterations of every search (the search then reports each
  // iteration to it; the timed runs pass none).
  std::vector<Root> solve(const std::vector<double>& a, long* counter = nullptr) {
    SolveState& st = state_;
    for (equalg::arith::Table* t : {&st.coef, &st.coef_saved, &st.quot_b, &st.quot_c,
                                    &st.root_re, &st.root_im, &st.horner_re, &st.horner_im}) {
      equalg::arith::clear_table(*t);
    }
    const int n = static_cast<int>(a.size()) - 1;
    for (int i = 0; i <= n; ++i) st.coef.entry[i + 1] = st.coef_saved.entry[i + 1] = a[i];
    st.degree = st.degree_entered = st.last_root_number = n;
    st.pair_number = -1;
    do {
      if (counter != nullptr) {
        Counter observer{*counter};
        equalg::solver::factor_search_observed(st, ctx_, observer);
      } else {
        equalg::solver::factor_search(st, ctx_);
      }
    } while (equalg::solver::factor_roots(st, ctx_));
    equalg::verify::horner_check(st, ctx_);
    std::vector<Root> roots;
    for (int j = 1; j <= n; ++j) roots.push_back({st.root_re.entry[j], st.root_im.entry[j]});
    return roots;
  }

 private:
  SolveState state_;
  NullSink sink_;
  equalg::console::ConsoleOutput out_{sink_};
  equalg::console::ReportRenderer lines_{out_};
  equalg::core::SolveContext ctx_{{}, &lines_};
};

class GslSolver {
 public:
  explicit GslSolver(std::size_t n) : w_(gsl_poly_complex_workspace_alloc(n + 1)), z_(2 * n) {}
  ~GslSolver() { gsl_poly_complex_workspace_free(w_); }
  GslSolver(const GslSolver&) = delete;
  GslSolver& operator=(const GslSolver&) = delete;

  // Empty when the QR iteration fails.
  std::vector<Root> solve(const std::vector<double>& a) {
    std::vector<double> low_first(a.rbegin(), a.rend());
    if (gsl_poly_complex_solve(low_first.data(), low_first.size(), w_, z_.data()) != GSL_SUCCESS) {
      return {};
    }
    std::vector<Root> roots;
    for (std::size_t j = 0; j + 1 < low_first.size(); ++j) roots.push_back({z_[2 * j], z_[2 * j + 1]});
    return roots;
  }

 private:
  gsl_poly_complex_workspace* w_;
  std::vector<double> z_;
};

/* ===== The reference roots ===== */

struct QComplex {
  Quad re, im;
};
QComplex operator+(QComplex x, QComplex y) { return {x.re + y.re, x.im + y.im}; }
QComplex operator-(QComplex x, QComplex y) { return {x.re - y.re, x.im - y.im}; }
QComplex operator*(QComplex x, QComplex y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
QComplex operator/(QComplex x, QComplex y) {
  const Quad d = y.re * y.re + y.im * y.im;
  return {(x.re * y.re + x.im * y.im) / d, (x.im * y.re - x.re * y.im) / d};
}
double magnitude(QComplex x) {
  return std::hypot(static_cast<double>(x.re), static_cast<double>(x.im));
}

// Newton's method from z on the polynomial a, in __float128.
QComplex refine(const std::vector<double>& a, Root z0) {
  QComplex z{z0.re, z0.im};
  for (int k = 0; k < 200; ++k) {
    QComplex p{0, 0};
    QComplex dp{0, 0};
    for (double c : a) {
      dp = dp * z + p;
      p = p * z + QComplex{c, 0};
    }
    if (p.re == 0 && p.im == 0) break;
    if (dp.re == 0 && dp.im == 0) break;
    const QComplex step = p / dp;
    z = z - step;
    if (magnitude(step) <= 1e-32 * std::max(1.0, magnitude(z))) break;
  }
  return z;
}

struct Accuracy {
  double max_error = NAN;  // max |z - z*| / max(1, |z*|)
  bool shared = false;     // two computed roots refined to one
};

Accuracy accuracy(const std::vector<double>& a, const std::vector<Root>& roots) {
  if (roots.empty()) return {};
  Accuracy result{0, false};
  std::vector<QComplex> refined;
  for (const Root& z : roots) {
    const QComplex r = refine(a, z);
    const double scale = std::max(1.0, magnitude(r));
    result.max_error = std::max(result.max_error, magnitude(QComplex{z.re, z.im} - r) / scale);
    for (const QComplex& other : refined) {
      if (magnitude(other - r) <= 1e-20 * scale) result.shared = true;
    }
    refined.push_back(r);
  }
  return result;
}

/* ===== The probe: one solve in a child process, with a time limit ===== */

struct Probe {
  enum Outcome { kSolved, kTooLong, kFault } outcome = kFault;
  double seconds = 0;
  long iterations = 0;  // of all the searches of the solve
  int fault = 0;        // the message number of the fault
  std::vector<Root> roots;
};

[[noreturn]] void fault_in_child(equalg::core::FaultCode code) {
  _exit(100 + static_cast<int>(code));  // message numbers are below 100
}

Probe probe(const std::vector<double>& a) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(kProbeSeconds);  // SIGALRM ends the child
    EqualgSolver solver;
    long iterations = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<Root> roots;
    try {
      roots = solver.solve(a, &iterations);
    } catch (const equalg::core::Fault& fault) {
      fault_in_child(fault.code);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<double> message = {seconds, static_cast<double>(iterations)};
    for (const Root& z : roots) message.insert(message.end(), {z.re, z.im});
    const auto* bytes = reinterpret_cast<const char*>(message.data());
    std::size_t left = message.size() * sizeof(double);
    while (left > 0) {
      const ssize_t n = write(fds[1], bytes, left);
      if (n <= 0) _exit(2);
      bytes += n;
      left -= static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::vector<double> message;
  double buffer[256];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    message.insert(message.end(), buffer, buffer + n / static_cast<ssize_t>(sizeof(double)));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Probe p;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    p.outcome = Probe::kTooLong;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) >= 100) {
    p.fault = WEXITSTATUS(status) - 100;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && message.size() >= 2) {
    p.outcome = Probe::kSolved;
    p.seconds = message[0];
    p.iterations = static_cast<long>(message[1]);
    for (std::size_t i = 2; i + 1 < message.size(); i += 2) p.roots.push_back({message[i], message[i + 1]});
  }
  return p;
}

/* ===== The benchmarks and the table ===== */

struct Row {
  std::string name;
  Probe probe;
  Accuracy equalg, gsl;
};

std::vector<Row>& rows() {
  static std::vector<Row> kRows;
  return kRows;
}

// The whole solve's time in the run's unit (microseconds), as the table wants it.
double solve_time(const benchmark::BenchmarkReporter::Run& run) { return run.GetAdjustedRealTime(); }

// After the console report, the table of both solvers on every polynomial; names are
// BM_Equalg/<case> and BM_Gsl/<case>, and the fastest repetition counts.
class TableReporter : public equalg::bench::FastestRunReporter {
 public:
  TableReporter() : FastestRunReporter(solve_time) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nWhole solve against gsl_poly_complex_solve (fastest repetition); root error\n"
                "max |z - z*| / max(1, |z*|), z* refined by Newton in __float128; '!' marks a\n"
                "refined root reached from two computed roots. Limit per first solve: %u s.\n",
                kProbeSeconds);
    std::printf("%-20s %12s %12s %10s %11s %11s %10s %8s\n", "polynomial", "equalg us",
                "gsl us", "eq/gsl", "equalg err", "gsl err", "iterations", "ns/iter");
    for (const Row& row : rows()) {
      const double equalg_us = fastest("BM_Equalg", row.name);
      const double gsl_us = fastest("BM_Gsl", row.name);
      if (row.probe.outcome != Probe::kSolved) {
        const std::string why = row.probe.outcome == Probe::kTooLong
                                    ? "over " + std::to_string(kProbeSeconds) + " s"
                                    : "fault " + std::to_string(row.probe.fault);
        std::printf("%-20s %12s %12.1f %10s %11s %10.1e%s\n", row.name.c_str(), why.c_str(),
                    gsl_us, "-", "-", row.gsl.max_error, row.gsl.shared ? "!" : "");
        continue;
      }
      std::printf("%-20s %12.1f %12.1f %9.2fx %10.1e%s %10.1e%s %10ld %8.1f\n", row.name.c_str(),
                  equalg_us, gsl_us, equalg_us / gsl_us, row.equalg.max_error,
                  row.equalg.shared ? "!" : " ", row.gsl.max_error, row.gsl.shared ? "!" : " ",
                  row.probe.iterations, 1000 * equalg_us / static_cast<double>(row.probe.iterations));
    }
    std::printf("fault 6 is Overflow: the program itself ends such a run with its fault report.\n");
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gsl_set_error_handler_off();

  for (const Case& c : cases()) {
    Row row{c.name, probe(c.a), {}, {}};
    GslSolver gsl(c.a.size() - 1);
    row.gsl = accuracy(c.a, gsl.solve(c.a));
    if (row.probe.outcome == Probe::kSolved) row.equalg = accuracy(c.a, row.probe.roots);
    std::fprintf(stderr, "%-20s %s %.3f s\n", c.name.c_str(),
                 row.probe.outcome == Probe::kSolved    ? "first solve in"
                 : row.probe.outcome == Probe::kTooLong ? "over the limit, skipped:"
                                                        : "fault, skipped:",
                 row.probe.seconds);
    rows().push_back(row);

    const std::vector<double> a = c.a;
    if (row.probe.outcome == Probe::kSolved) {
      benchmark::RegisterBenchmark(("BM_Equalg/" + c.name).c_str(), [a](benchmark::State& state) {
        EqualgSolver solver;
        for (auto _ : state) benchmark::DoNotOptimize(solver.solve(a));
      })->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(("BM_Gsl/" + c.name).c_str(), [a](benchmark::State& state) {
      GslSolver solver(a.size() - 1);
      for (auto _ : state) benchmark::DoNotOptimize(solver.solve(a));
    })->Unit(benchmark::kMicrosecond);
  }

  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
