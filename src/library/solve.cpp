// solve.cpp: one equation through the program's own results steps, in a state and a context
// of its own; a fault or a met bound comes back as an exception, and nothing outlives the call.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <equalg/equalg.h>

#include "console/byte_sink.h"
#include "console/console_output.h"
#include "console/report_renderer.h"
#include "core/fault.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "core/step_check.h"
#include "library/float_env.h"
#include "library/helper_pool.h"
#include "library/polled_steps.h"
#include "library/results_tap.h"
#include "results/solve_and_report.h"

namespace equalg {
namespace {

struct StringSink : console::ByteSink {
  std::optional<core::FaultCode> write(std::string_view bytes) override {
    text.append(bytes);
    return std::nullopt;
  }
  std::string text;
};

bool deadline_passed(const SolveOptions& options) {
  return options.deadline && std::chrono::steady_clock::now() >= *options.deadline;
}

// A bounded solve's test on each poll: the deadline, then the callback.
void test_bounds(const SolveOptions& options) {
  if (deadline_passed(options)) throw Cancelled("equalg: the solve's deadline has passed");
  if (options.cancel && options.cancel()) throw Cancelled("equalg: the solve was cancelled");
}

void check_equation(std::span<const double> coefficients) {
  const std::size_t count = coefficients.size();  // every size_t: a span may hold 2^32 + 3
  if (count < std::size_t{kMinDegree} + 1 || count > std::size_t{kMaxDegree} + 1) {
    throw std::invalid_argument("equalg: the degree must be from 2 to 80 (3 to 81 coefficients)");
  }
  for (const double a : coefficients) {
    if (!std::isfinite(a)) throw std::invalid_argument("equalg: a coefficient is not finite");
  }
  if (coefficients[0] == 0) throw std::invalid_argument("equalg: the coefficient a(1) is 0");
}

}  // namespace

Fault::Fault(int code, std::string text, int line)
    : std::runtime_error("equalg: " + text + " in line " + std::to_string(line)),
      code_(code),
      text_(std::move(text)),
      line_(line) {}

std::optional<std::chrono::steady_clock::time_point> deadline_in(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  if (seconds <= 0) return now;
  const double left = std::chrono::duration<double>(Clock::time_point::max() - now).count();
  if (!(seconds < left - 1)) return std::nullopt;  // a second's margin for the rounding below
  return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

Solution solve(std::span<const double> coefficients, const SolveOptions& options) {
  const library::DefaultFloatEnv float_env;  // from the first addition on
  check_equation(coefficients);
  if (options.seconds && !std::isfinite(*options.seconds)) {
    throw std::invalid_argument("equalg: the timing line's figure is not finite");
  }

  // The state is large (eight tables); on the heap, so that a solve needs little stack.
  const auto state = std::make_unique<core::SolveState>();
  core::SolveState& st = *state;
  const auto degree = static_cast<double>(coefficients.size() - 1);
  st.degree = degree;
  st.degree_entered = degree;
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    st.coef.entry[i + 1] = coefficients[i] + 0.0;  // -0 + 0 is +0: the program reads no -0
  }

  StringSink sink;
  std::optional<console::ConsoleOutput> out;
  std::optional<console::ReportRenderer> lines;
  if (options.transcript) {
    out.emplace(sink);
    lines.emplace(*out);
  }
  library::ResultsTap tap(lines ? &*lines : nullptr);

  library::PolledSteps polled([&options] { test_bounds(options); });
  const bool bounded = options.deadline || options.cancel;
  core::SolveContext ctx;
  if (bounded) ctx.step_check = polled.step_check();
  ctx.report = &tap;
  ctx.helpers = library::helpers_for_solve(options.threads);

  Solution solution;
  results::ReportHooks hooks;
  hooks.factor_found = [&solution](const core::SolveState& s) {
    solution.factors.push_back({s.iter_count, static_cast<int>(s.tol_exp), s.r, s.s});
  };
  if (options.seconds) {
    // A clock that reads 0 at the start and the given figure at the end: the timing line
    // shows the figure exactly, as the difference of the two readings.
    hooks.clock = [figure = *options.seconds, reads = 0]() mutable {
      return reads++ == 0 ? 0.0f : figure;
    };
  }

  // A deadline already passed ends every solve alike, before its first step.
  if (deadline_passed(options)) throw Cancelled("equalg: the solve's deadline has passed");
  try {
    if (bounded) polled.start();
    results::solve_and_report(st, ctx, hooks);
  } catch (const core::Fault& fault) {
    throw Fault(static_cast<int>(fault.code), std::string(core::fault_text(fault.code)),
                static_cast<int>(ctx.line));
  }

  solution.roots = std::move(tap.roots);
  solution.residuals = std::move(tap.residuals);
  solution.transcript = std::move(sink.text);
  if (options.certify) solution.certificates = certify(coefficients, solution.roots);
  return solution;
}

}  // namespace equalg
