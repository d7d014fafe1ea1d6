// check.cpp: each equation of a transcript solved again, compared and certified.
#include "check/check.h"

#include <cmath>
#include <exception>

#include "certification/certify.h"
#include "check/solve_again.h"
#include "transcript/transcript.h"

namespace equalg::check {

namespace {

using transcript::Ending;
using transcript::Equation;

std::string trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string printed_root(const transcript::NumberPair& root) {
  std::string text = trimmed(root.re_text);
  if (!root.im_text.empty()) text += (root.im_negative ? " - i " : " + i ") + trimmed(root.im_text);
  return text;
}

// The kept results against today's, line by line, fault addresses masked. Only the kept lines
// count when the kept results end early (a file cut short).
std::optional<Difference> first_difference(const std::vector<transcript::Line>& kept,
                                           const std::vector<std::string>& now,
                                           bool kept_whole) {
  const std::size_t common = std::min(kept.size(), now.size());
  for (std::size_t i = 0; i < common; ++i) {
    const std::string& k = kept[i].text;
    const bool fault = transcript::is_fault_line(k);
    // The last line of a file cut short is only the start of its line.
    const bool cut = !kept_whole && i + 1 == kept.size() && !kept[i].ended;
    const bool same = cut ? now[i].starts_with(k) : (fault ? masked_fault_line(k) : k) == now[i];
    if (!same) return Difference{kept[i].number, k, now[i]};
  }
  if (kept.size() > now.size()) return Difference{kept[common].number, kept[common].text, {}};
  if (kept_whole && now.size() > kept.size()) {
    const int line = kept.empty() ? 0 : kept.back().number + 1;
    return Difference{line, {}, now[common]};
  }
  return std::nullopt;
}

void certify_printed_roots(const Equation& eq, const CheckOptions& options, EquationReport& r) {
  if (eq.roots.empty()) return;
  std::vector<double> coefficients;
  for (const transcript::TypedNumber& a : eq.coefficients) coefficients.push_back(a.value);
  std::vector<certification::RootText> texts;
  for (const transcript::NumberPair& root : eq.roots) {
    texts.push_back({root.re_text, root.im_text, root.im_negative});
  }
  try {
    const certification::Certification c =
        certification::certify_root_texts(coefficients, texts);
    const double threshold = std::pow(10.0, -options.digits);
    for (std::size_t k = 0; k < eq.roots.size(); ++k) {
      const certification::RootBound& b = c.roots[k];
      RootReport root;
      root.line = eq.roots[k].line;
      root.printed = printed_root(eq.roots[k]);
      root.error_bound = b.error;
      root.relative_error_bound = b.relative_error;
      root.scaled_error_bound = b.scaled_error;
      root.cluster = b.cluster;
      root.cluster_index = b.cluster_index;
      root.centre = b.centre;
      root.radius = b.radius;
      root.flagged = b.error > 0 && !(b.relative_error <= threshold);
      r.roots.push_back(std::move(root));
    }
  } catch (const std::exception& e) {
    r.certification_problem = e.what();
  }
}

std::string cut_short(const Equation& eq) {
  const int last = eq.results.empty() ? eq.first_line : eq.results.back().number;
  return "the file ends after line " + std::to_string(last) + ", inside the results";
}

EquationReport check_equation(const Equation& eq, const CheckOptions& options,
                              const Watch& watch) {
  EquationReport r;
  r.line = eq.first_line;
  if (eq.degree) r.degree = static_cast<int>(eq.degree->value);
  for (const transcript::TypedNumber& a : eq.coefficients) r.coefficients.push_back(a.text);
  if (eq.fault) r.fault = eq.fault->text;
  r.problem = eq.problem;

  if (eq.ending == Ending::kStopped) {
    r.verdict = Verdict::kStopped;
  } else if (!eq.entry_complete) {
    r.verdict = eq.ending == Ending::kFault ? Verdict::kEntryEnded : Verdict::kUnreadable;
    if (eq.ending == Ending::kTruncated) r.problem = "the file ends inside the entry";
  } else {
    const bool whole = eq.ending == Ending::kResults || eq.ending == Ending::kFault;
    try {
      r.first_difference = first_difference(eq.results, results_today(eq, watch), whole);
      r.verdict = r.first_difference ? Verdict::kDiffers
                  : whole            ? Verdict::kReproduced
                                     : Verdict::kUnreadable;
      if (eq.ending == Ending::kTruncated) r.problem = cut_short(eq);
    } catch (const TimeLimit&) {
      r.verdict = Verdict::kNotFinished;
    }
  }
  if (eq.entry_complete) certify_printed_roots(eq, options, r);
  return r;
}

}  // namespace

FileReport check_transcript(std::string_view bytes, const CheckOptions& options,
                            const Watch& watch) {
  const transcript::Transcript t = transcript::read_transcript(bytes);
  FileReport report;
  report.encoding = t.encoding;
  report.line_ends = t.line_ends;
  report.problem = t.problem;
  for (const Equation& eq : t.equations) {
    report.equations.push_back(check_equation(eq, options, watch));
  }
  return report;
}

bool all_reproduced(const FileReport& report) {
  if (!report.problem.empty()) return false;
  for (const EquationReport& eq : report.equations) {
    const bool settled = eq.verdict == Verdict::kReproduced || eq.verdict == Verdict::kStopped ||
                         eq.verdict == Verdict::kEntryEnded;
    if (!settled || !eq.problem.empty()) return false;
  }
  return true;
}

}  // namespace equalg::check
