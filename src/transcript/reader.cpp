// reader.cpp: a transcript's lines followed as the dialogue writes them. After each typed line
// the program's next lines follow from the typed text alone (the number field's verdict, the
// degree's tests, the closing answer), so each is checked where it must stand; a line that
// does not fit ends the equation as unreadable and the reading goes on at the next equation.
#include <algorithm>
#include <cmath>
#include <optional>

#include "console/number_field.h"
#include "console/number_text.h"
#include "console/text_field.h"
#include "transcript/program_lines.h"
#include "transcript/result_lines.h"
#include "transcript/transcript.h"

namespace equalg::transcript {

namespace {

constexpr double kMaxDegree = 80;
constexpr std::size_t kContext = 20;  // characters shown before the first difference

// The line the dialogue answers a degree with, or none when it takes it: its tests in its
// order, exactly 1, above 80, not whole, below 1.
std::string_view degree_refusal(double v) {
  if (v == 1) return lines::kDegreeAboveOne;
  if (v > kMaxDegree) return lines::kDegreeTooHigh;
  if (std::floor(v) != v) return lines::kDegreeNotWhole;
  if (v < 1) return lines::kDegreeAboveOne;
  return {};
}

std::string shown(std::string_view text) {
  constexpr std::size_t kShown = 60;
  std::string out = "\"";
  out += text.substr(0, kShown);
  if (text.size() > kShown) out += "...";
  return out + "\"";
}

class Reader {
 public:
  explicit Reader(const std::vector<Line>& lines) : lines_(lines) {}

  std::vector<Equation> read();
  // Whether any line of the dialogue was found (a run that ended before its first degree
  // holds no equation and is still a transcript).
  bool recognised() const { return recognised_; }

 private:
  // How an expected step went.
  enum class Step : std::uint8_t { kDone, kEnded };

  bool at_end() const { return at_ >= lines_.size(); }
  const Line& line() const { return lines_[at_]; }
  bool line_is(std::size_t at, std::string_view text) const {
    return at < lines_.size() && lines_[at].text == text;
  }
  bool banner_at(std::size_t at) const {
    const bool title_cut = at + 2 == lines_.size() && !lines_[at + 1].ended &&
                           lines::kTitle.starts_with(lines_[at + 1].text);
    return line_is(at, "") && (line_is(at + 1, lines::kTitle) || title_cut);
  }
  bool equation_starts_at(std::size_t at) const {
    return line_is(at, lines::kAttention) ||
           (at < lines_.size() && lines_[at].text.starts_with(lines::kDegreePrompt));
  }
  // The file's last line, ending in *Break*: the user stopped the run there.
  bool stopped_here() const {
    return at_ + 1 == lines_.size() && line().text.ends_with(lines::kBreak);
  }

  // The file's last line, with no line end, is the start of text: the file was cut there.
  bool cut_short(std::string_view text) const {
    return at_ + 1 == lines_.size() && !line().ended && text.starts_with(line().text);
  }
  // Ends the equation when the run ends at the current line (a fault report, after the line
  // end that comes before it, or *Break*) or the file does; otherwise kDone.
  Step run_ends(Equation& eq);
  Step unreadable(Equation& eq, std::string_view expected);
  // The current line must be text; then the next.
  Step expect(Equation& eq, std::string_view text);
  // The current line must begin with prompt; its rest is the typed text.
  Step typed_after(Equation& eq, std::string_view prompt, std::string& typed);
  // The lines after a number refused by the number field.
  Step refusal(Equation& eq, console::NumberFieldStatus status);

  Step read_instructions(Equation& eq);
  Step read_degree(Equation& eq);
  Step read_coefficients(Equation& eq);
  Step read_results(Equation& eq);
  // Whether another equation follows in the same run.
  bool read_closing(Equation& eq);

  // A printer file begins where the echo was switched on: the lines before the first place an
  // equation or a run can start cannot be checked.
  void skip_to_a_start(std::vector<Equation>& out);
  void resynchronise();

  const std::vector<Line>& lines_;
  std::size_t at_ = 0;
  bool recognised_ = false;
};

Reader::Step Reader::run_ends(Equation& eq) {
  if (at_end()) {
    eq.ending = Ending::kTruncated;
    return Step::kEnded;
  }
  if (stopped_here()) {
    eq.ending = Ending::kStopped;
    ++at_;
    return Step::kEnded;
  }
  const bool fault_after_end = line().text.empty() && at_ + 1 < lines_.size() &&
                               is_fault_line(lines_[at_ + 1].text);
  if (is_fault_line(line().text) || fault_after_end) {
    if (fault_after_end) ++at_;
    eq.fault = line();
    eq.ending = Ending::kFault;
    ++at_;
    return Step::kEnded;
  }
  return Step::kDone;
}

Reader::Step Reader::unreadable(Equation& eq, std::string_view expected) {
  eq.ending = Ending::kUnreadable;
  eq.problem_line = line().number;
  eq.problem = "line " + std::to_string(line().number) + ": " + std::string(expected) +
               " was to follow, not " + shown(line().text);
  return Step::kEnded;
}

Reader::Step Reader::expect(Equation& eq, std::string_view text) {
  if (!at_end() && line().text == text) {
    ++at_;
    return Step::kDone;
  }
  if (cut_short(text)) {
    at_ = lines_.size();
    eq.ending = Ending::kTruncated;
    return Step::kEnded;
  }
  if (run_ends(eq) == Step::kEnded) return Step::kEnded;
  // Both texts from a little before their first difference, so that a long line shows it.
  const std::string_view found = line().text;
  std::size_t same = 0;
  while (same < text.size() && same < found.size() && text[same] == found[same]) ++same;
  const std::size_t from = same > kContext ? same - kContext : 0;
  const std::string lead = from > 0 ? "..." : "";
  unreadable(eq, "\"" + lead + shown(text.substr(from)).substr(1));
  eq.problem = "line " + std::to_string(line().number) + ", column " + std::to_string(same + 1) +
               ": \"" + lead + shown(text.substr(from)).substr(1) + " was to follow, not \"" +
               lead + shown(found.substr(from)).substr(1);
  return Step::kEnded;
}

Reader::Step Reader::typed_after(Equation& eq, std::string_view prompt, std::string& typed) {
  if (at_end()) return run_ends(eq);
  if (stopped_here() && line().text.starts_with(prompt)) return run_ends(eq);
  if (!line().text.starts_with(prompt)) {
    if (cut_short(prompt)) {
      at_ = lines_.size();
      eq.ending = Ending::kTruncated;
      return Step::kEnded;
    }
    if (run_ends(eq) == Step::kEnded) return Step::kEnded;
    return unreadable(eq, "the prompt " + shown(prompt));
  }
  // The input ended inside this line: its prompt stands alone, the fault report follows.
  if (at_ + 1 < lines_.size() && is_fault_line(lines_[at_ + 1].text)) {
    ++at_;
    return run_ends(eq);
  }
  typed = line().text.substr(prompt.size());
  return Step::kDone;
}

Reader::Step Reader::refusal(Equation& eq, console::NumberFieldStatus status) {
  ++eq.refused;
  if (expect(eq, "") == Step::kEnded) return Step::kEnded;
  if (status == console::NumberFieldStatus::kOverflow &&
      expect(eq, lines::kOverflow) == Step::kEnded) {
    return Step::kEnded;
  }
  if (status == console::NumberFieldStatus::kTypeMismatch &&
      expect(eq, lines::kTypeMismatch) == Step::kEnded) {
    return Step::kEnded;
  }
  return expect(eq, lines::kRedoFromStart);
}

Reader::Step Reader::read_instructions(Equation& eq) {
  if (!line_is(at_, lines::kAttention)) return Step::kDone;  // a printer file's first degree
  for (const std::string_view text : {lines::kAttention, lines::kAttention2, std::string_view{}}) {
    if (expect(eq, text) == Step::kEnded) return Step::kEnded;
  }
  return Step::kDone;
}

Reader::Step Reader::read_degree(Equation& eq) {
  for (;;) {
    std::string typed;
    if (typed_after(eq, lines::kDegreePrompt, typed) == Step::kEnded) return Step::kEnded;
    const int number = line().number;
    ++at_;
    const console::NumberField field = console::parse_number_field(typed);
    if (field.status != console::NumberFieldStatus::kAccepted) {
      if (refusal(eq, field.status) == Step::kEnded) return Step::kEnded;
      continue;
    }
    const std::string_view refused = degree_refusal(field.value);
    if (refused.empty()) {
      eq.degree = TypedNumber{number, typed, field.value};
      return expect(eq, lines::kCoefficientsHeading);
    }
    ++eq.refused;
    if (expect(eq, refused) == Step::kEnded) return Step::kEnded;
    if (refused == lines::kDegreeTooHigh && expect(eq, "") == Step::kEnded) return Step::kEnded;
  }
}

Reader::Step Reader::read_coefficients(Equation& eq) {
  const int count = static_cast<int>(eq.degree->value) + 1;
  for (int k = 1; k <= count; ++k) {
    const std::string prompt = "a(" + console::number_text(k) + ")? ";
    std::string_view ask = prompt;
    for (;;) {
      std::string typed;
      if (typed_after(eq, ask, typed) == Step::kEnded) return Step::kEnded;
      const int number = line().number;
      ++at_;
      const console::NumberField field = console::parse_number_field(typed);
      if (field.status != console::NumberFieldStatus::kAccepted) {
        if (refusal(eq, field.status) == Step::kEnded) return Step::kEnded;
        ask = lines::kRetryPrompt;
        continue;
      }
      if (k == 1 && field.value == 0) {  // a(1) = 0 is asked again as the first time
        ++eq.refused;
        if (expect(eq, lines::kLeadingNotZero) == Step::kEnded) return Step::kEnded;
        ask = prompt;
        continue;
      }
      eq.coefficients.push_back({number, typed, field.value});
      break;
    }
  }
  eq.entry_complete = true;
  return Step::kDone;
}

Reader::Step Reader::read_results(Equation& eq) {
  const std::string rule(lines::kRuleLength, '-');
  if (expect(eq, rule) == Step::kEnded) return Step::kEnded;
  --at_;  // the rule line is the first of the results
  for (;;) {
    if (at_end()) {
      eq.ending = Ending::kTruncated;
      break;
    }
    if (line().text.starts_with(lines::kTimeBefore)) {
      if (!eq.results.empty() && eq.results.back().text.empty()) eq.results.pop_back();
      eq.ending = Ending::kResults;
      ++at_;
      break;
    }
    if (stopped_here()) {
      eq.ending = Ending::kStopped;
      ++at_;
      break;
    }
    if (is_fault_line(line().text)) {
      eq.results.push_back(line());
      eq.fault = line();
      eq.ending = Ending::kFault;
      ++at_;
      break;
    }
    if (eq.results.size() > 1 && (banner_at(at_) || equation_starts_at(at_))) {
      unreadable(eq, "the timing line " + shown(lines::kTimeBefore));
      break;
    }
    eq.results.push_back(line());
    ++at_;
  }
  read_result_lines(eq);
  return eq.ending == Ending::kResults ? Step::kDone : Step::kEnded;
}

bool Reader::read_closing(Equation& eq) {
  // The results stand; a damaged closing part is reported with the equation, which stays
  // comparable.
  Equation closing;
  const auto damaged = [&eq, &closing] {
    if (closing.ending == Ending::kUnreadable) {
      eq.problem_line = closing.problem_line;
      eq.problem = closing.problem;
    }
    return false;
  };
  const std::string double_rule(lines::kDoubleRuleLength, '=');
  for (const std::string_view text :
       {std::string_view(double_rule), std::string_view{}, lines::kAnotherEquation,
        lines::kOrLeave}) {
    if (expect(closing, text) == Step::kEnded) return damaged();
  }
  for (;;) {
    std::string typed;
    if (typed_after(closing, lines::kAnswerPrompt, typed) == Step::kEnded) return damaged();
    ++at_;
    const std::optional<std::string> answer = console::parse_text_field(typed);
    if (!answer) {
      if (expect(closing, "") == Step::kEnded || expect(closing, lines::kRedoFromStart) == Step::kEnded) {
        return damaged();
      }
      continue;
    }
    return console::compare_text(*answer, "si") == 0 || console::compare_text(*answer, "SI") == 0;
  }
}

void Reader::skip_to_a_start(std::vector<Equation>& out) {
  const std::size_t from = at_;
  // The degree's typed text alone before the coefficients' heading: the echo came on while
  // the degree prompt waited.
  while (!at_end() && !banner_at(at_) && !equation_starts_at(at_) &&
         !line_is(at_ + 1, lines::kCoefficientsHeading)) {
    ++at_;
  }
  if (at_ == from) return;
  Equation eq;
  eq.first_line = lines_[from].number;
  eq.ending = Ending::kUnreadable;
  eq.problem_line = eq.first_line;
  eq.problem = "lines " + std::to_string(lines_[from].number) + " to " +
               std::to_string(lines_[at_ - 1].number) +
               ": not the start of an equation (the file begins inside one, or is damaged)";
  out.push_back(std::move(eq));
}

void Reader::resynchronise() {
  while (!at_end() && !banner_at(at_) && !line_is(at_, lines::kAttention)) ++at_;
}

std::vector<Equation> Reader::read() {
  std::vector<Equation> out;
  std::size_t round = lines_.size();
  while (!at_end()) {
    if (at_ == round) {  // a round that read no line: its line is already reported
      ++at_;
      continue;
    }
    round = at_;
    if (banner_at(at_)) {
      Equation banner;
      bool whole = true;
      for (const std::string_view text :
           {std::string_view{}, lines::kTitle, std::string_view{}, lines::kFormula,
            std::string_view{}}) {
        whole = whole && expect(banner, text) == Step::kDone;
      }
      if (!whole) {
        if (banner.ending == Ending::kUnreadable || banner.ending == Ending::kTruncated) {
          banner.first_line = lines_[round].number;  // where the banner began
          banner.problem_line = lines_[std::min(at_, lines_.size() - 1)].number;
          if (banner.problem.empty()) banner.problem = "the file ends inside the banner";
          banner.ending = Ending::kUnreadable;
          out.push_back(std::move(banner));
          resynchronise();
        }
        recognised_ = true;
        continue;
      }
      recognised_ = true;
    }
    skip_to_a_start(out);
    if (at_end()) break;
    if (banner_at(at_)) continue;
    // One run: equation after equation while the closing answer is SI.
    recognised_ = true;
    for (;;) {
      Equation eq;
      eq.first_line = line().number;
      const std::size_t begun = at_;
      const bool typed_degree_alone = line_is(at_ + 1, lines::kCoefficientsHeading) &&
                                      !equation_starts_at(at_);
      Step step = Step::kDone;
      if (typed_degree_alone) {
        const console::NumberField field = console::parse_number_field(line().text);
        if (field.status == console::NumberFieldStatus::kAccepted && field.value >= 2 &&
            field.value <= kMaxDegree && std::floor(field.value) == field.value) {
          eq.degree = TypedNumber{line().number, line().text, field.value};
          at_ += 2;
        } else {
          step = unreadable(eq, "a degree");
        }
      } else {
        step = read_instructions(eq);
        if (step == Step::kDone) step = read_degree(eq);
      }
      if (step == Step::kDone) step = read_coefficients(eq);
      if (step == Step::kDone) step = read_results(eq);
      const bool another = step == Step::kDone && read_closing(eq);
      const bool unreadable_entry = eq.ending == Ending::kUnreadable;
      const bool started = eq.degree || eq.ending == Ending::kStopped ||
                           eq.ending == Ending::kTruncated || unreadable_entry;
      if (started) out.push_back(std::move(eq));
      if (unreadable_entry) {
        if (at_ == begun) ++at_;  // never the same start again
        resynchronise();
        break;
      }
      if (!another || at_end()) break;
    }
    // The run has ended: what follows must be another run.
    if (!at_end() && !banner_at(at_) && !out.empty()) {
      if (out.back().problem.empty()) {
        out.back().problem_line = line().number;
        out.back().problem = "line " + std::to_string(line().number) +
                             ": the run has ended, yet the file goes on with " +
                             shown(line().text);
      }
      resynchronise();
    }
  }
  return out;
}

}  // namespace

Transcript read_transcript(std::string_view bytes) {
  FileForm form = split_lines(bytes);
  Transcript t;
  t.encoding = form.encoding;
  t.line_ends = form.line_ends;
  if (!form.problem.empty()) {
    t.problem = std::move(form.problem);
    return t;
  }
  if (form.lines.empty()) {
    t.problem = "the file is empty";
    return t;
  }
  Reader reader(form.lines);
  t.equations = reader.read();
  if (!reader.recognised()) {
    t.equations.clear();
    t.problem = "no line of the program's dialogue: not a transcript";
  }
  return t;
}

}  // namespace equalg::transcript
