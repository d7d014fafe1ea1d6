// check_transcript.cpp: equalg::check_transcript, the check of one kept transcript with a time
// limit on each solve, its report as plain values and UTF-8 texts.
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <equalg/equalg.h>

#include "check/check.h"
#include "check/report.h"
#include "core/step_check.h"
#include "library/float_env.h"
#include "library/polled_steps.h"
#include "library/utf8_text.h"

namespace equalg {

namespace {

using Clock = std::chrono::steady_clock;

// The time limit and the cancel callback of the check's solves, tested on the polls of each
// solve's step check; a poll taken at each solve's first step makes a limit of 0 end every
// solve alike.
class SolveLimits {
 public:
  SolveLimits(std::optional<double> timeout, const std::function<bool()>& cancel)
      : timeout_(timeout), cancel_(cancel), polled_([this] { test(); }) {
    if (bounded()) polled_.start();
  }

  check::Watch watch() {
    check::Watch w;
    if (!bounded()) return w;
    w.step_check = polled_.step_check();
    w.solving = [this](const core::SolveState* state, int /*line*/) { solving(state != nullptr); };
    return w;
  }

 private:
  bool bounded() const { return timeout_.has_value() || static_cast<bool>(cancel_); }

  void solving(bool started) {
    solving_ = started;
    if (!started) return;
    deadline_ = timeout_ ? deadline_in(*timeout_) : std::nullopt;
    polled_.poll_now();
  }

  void test() const {
    if (!solving_) return;
    if (deadline_ && Clock::now() >= *deadline_) throw check::TimeLimit{};
    if (cancel_ && cancel_()) throw Cancelled("equalg: the check was cancelled");
  }

  std::optional<double> timeout_;
  const std::function<bool()>& cancel_;
  library::PolledSteps polled_;
  bool solving_ = false;
  std::optional<Clock::time_point> deadline_;
};

void refuse_bad_options(const TranscriptCheckOptions& options) {
  if (options.digits < 1 || options.digits > 16) {
    throw std::invalid_argument("equalg: digits must be a whole number from 1 to 16");
  }
  if (options.timeout && std::isnan(*options.timeout)) {
    throw std::invalid_argument("equalg: the timeout is not a number");
  }
}

std::optional<std::string> utf8_if_any(const std::optional<std::string>& cp437) {
  if (!cp437) return std::nullopt;
  return library::utf8_text(*cp437);
}

CheckedRoot checked_root(const check::RootReport& r) {
  return {r.line,          library::utf8_text(r.printed), r.error_bound, r.relative_error_bound,
          r.scaled_error_bound, r.cluster, r.cluster_index, r.centre, r.radius, r.flagged};
}

CheckedEquation checked_equation(const check::EquationReport& eq) {
  CheckedEquation out;
  out.line = eq.line;
  out.degree = eq.degree;
  for (const std::string& a : eq.coefficients) out.coefficients.push_back(library::utf8_text(a));
  out.verdict = check::verdict_name(eq.verdict);
  if (eq.verdict == check::Verdict::kReproduced) out.reproduced = true;
  if (eq.verdict == check::Verdict::kDiffers) out.reproduced = false;
  if (eq.first_difference) {
    const check::Difference& d = *eq.first_difference;
    out.first_difference = LineDifference{d.line, utf8_if_any(d.kept), utf8_if_any(d.now)};
  }
  out.stopped = eq.verdict == check::Verdict::kStopped;
  out.finished = eq.verdict != check::Verdict::kNotFinished;
  out.fault = utf8_if_any(eq.fault);
  out.problem = library::utf8_text(eq.problem);
  out.certification_problem = eq.certification_problem;
  for (const check::RootReport& r : eq.roots) out.roots.push_back(checked_root(r));
  return out;
}

}  // namespace

CheckedTranscript check_transcript(std::string_view bytes, const TranscriptCheckOptions& options) {
  const library::DefaultFloatEnv float_env;  // the program's own bits in every host
  refuse_bad_options(options);
  check::CheckOptions inner;
  inner.digits = options.digits;
  SolveLimits limits(options.timeout, options.cancel);
  const check::FileReport report = check::check_transcript(bytes, inner, limits.watch());

  CheckedTranscript out;
  out.encoding = check::encoding_name(report.encoding);
  out.line_ends = check::line_ends_name(report.line_ends);
  out.problem = library::utf8_text(report.problem);
  for (const check::EquationReport& eq : report.equations) {
    out.equations.push_back(checked_equation(eq));
  }
  out.all_reproduced = check::all_reproduced(report);
  return out;
}

}  // namespace equalg
