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
#include "library/poll_ticker.h"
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

// The owner of a bounded solve's step_check: on each poll, the deadline, then the callback.
// The ticker posts the polls. Where no ticker thread can be had, the solve is on its own
// clock: the poll request stays posted, so the handler runs at every step, and it reads the
// clock every kStepsPerClockRead steps.
struct Bounds {
  static constexpr int kStepsPerClockRead = 256;

  explicit Bounds(const SolveOptions& given) : options(given) {}

  core::Requests requests;
  const SolveOptions& options;
  std::optional<library::PollScope> poll;
  bool own_clock = false;
  int steps_to_clock_read = 1;
  std::chrono::steady_clock::time_point next_poll{};

  void start() {
    poll.emplace(requests);
    if (!poll->ticking()) take_own_clock();
  }

  void take_own_clock() {
    own_clock = true;
    requests.post(core::kPollRequest);
  }

  static void on_request(void* owner) {
    Bounds& b = *static_cast<Bounds*>(owner);
    if (b.own_clock) {
      if (--b.steps_to_clock_read > 0) return;
      b.steps_to_clock_read = kStepsPerClockRead;
      const auto now = std::chrono::steady_clock::now();
      if (now < b.next_poll) return;
      b.next_poll = now + library::kPollPeriod;
    } else {
      if (!b.requests.take(core::kPollRequest)) return;
      if (!b.poll->ticking()) b.take_own_clock();  // stale after a fork, and no new thread
    }
    b.check();
  }

  void check() const {
    if (passed(options)) throw Cancelled("equalg: the solve's deadline has passed");
    if (options.cancel && options.cancel()) throw Cancelled("equalg: the solve was cancelled");
  }

  static bool passed(const SolveOptions& options) {
    return options.deadline && std::chrono::steady_clock::now() >= *options.deadline;
  }
};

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

  Bounds bounds(options);
  const bool bounded = options.deadline || options.cancel;
  core::SolveContext ctx;
  if (bounded) ctx.step_check = core::StepCheck(bounds.requests, &Bounds::on_request, &bounds);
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
  if (Bounds::passed(options)) throw Cancelled("equalg: the solve's deadline has passed");
  try {
    if (bounded) bounds.start();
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
