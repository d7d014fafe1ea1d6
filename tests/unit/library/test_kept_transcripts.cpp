// libequalg's kept transcripts through its public header: the equations read back with their
// values and UTF-8 texts, the check with its verdicts, its time limit on each solve, its
// cancel callback and its options.
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "equalg/equalg.h"

namespace {

using Texts = std::vector<std::string>;

// A run as the program writes it to a redirected output: the banner, the degree and the
// typed coefficients, then results (CR LF lines from the rule line through the timing
// line) and the closing question.
std::string kept_run(const Texts& typed, const std::string& results) {
  std::string out =
      "\r\n                   Risoluzione dell'equazione algebrica\r\n\r\n"
      "a(1)x^n + a(2)x^(n-1) + a(3)x^(n-2) +.........+ a(n-1)x^2 + a(n)x + a(n+1) = 0\r\n\r\n"
      "attenzione!!: battere tasto Invio subito dopo aver introdotto, sia il grado\r\n"
      "              dell'equazione, sia ogni suo coefficiente\r\n\r\n";
  out += "INTRODURRE il GRADO dell'EQUAZIONE:" + std::to_string(typed.size() - 1) + "\r\n";
  out += "INTRODURRE I COEFFICIENTI (numeri interi o decimali):\r\n";
  for (std::size_t i = 0; i < typed.size(); ++i) {
    out += "a( " + std::to_string(i + 1) + " )? " + typed[i] + "\r\n";
  }
  out += results;
  out += std::string(80, '=') + "\r\n\r\n";
  out += "se vuoi risolvere un'altra equazione  scrivi SI e quindi premi il tasto Invio\r\n";
  out += "se vuoi uscire devi premere solo il tasto Invio\r\n ? \r\n";
  return out;
}

// Today's results of the equation, as the program writes them with a timing figure of 0.
std::string results_of(const std::vector<double>& coefficients) {
  equalg::SolveOptions options;
  options.transcript = true;
  options.seconds = 0.0f;
  return equalg::solve(coefficients, options).transcript;
}

// x^2 - 3x + 2 typed as 1, -3 and 2D0; its root lines are lines 18 and 19 of the run.
const std::string kQuadratic = kept_run({"1", "-3", "2D0"}, results_of({1, -3, 2}));

// x^2 + 10^200: every start of the search is abandoned, so the solve never ends. Its kept
// results are the quadratic's, which it never reaches.
const std::string kEndless = kept_run({"1", "0", "1E200"}, results_of({1, -3, 2}));

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(KeptTranscripts, ReadGivesTypedValuesAndResultLines) {
  const equalg::KeptTranscript t = equalg::read_transcript(kQuadratic);
  EXPECT_EQ(t.encoding, "CP437");
  EXPECT_EQ(t.line_ends, "CR LF");
  EXPECT_EQ(t.problem, "");
  ASSERT_EQ(t.equations.size(), 1u);
  const equalg::KeptEquation& eq = t.equations[0];
  ASSERT_TRUE(eq.degree);
  EXPECT_EQ(eq.degree->value, 2);
  ASSERT_EQ(eq.coefficients.size(), 3u);
  EXPECT_EQ(eq.coefficients[2].text, "2D0");
  EXPECT_EQ(eq.coefficients[2].value, 2.0);
  EXPECT_EQ(eq.coefficients[2].line, 13);
  EXPECT_TRUE(eq.entry_complete);
  EXPECT_EQ(eq.ending, equalg::TranscriptEnding::kResults);
  ASSERT_EQ(eq.roots.size(), 2u);
  EXPECT_EQ(eq.roots[0].line, 18);
  EXPECT_EQ(eq.roots[0].re_text, " 2 ");
  EXPECT_EQ(eq.roots[0].im_text, "");
  EXPECT_EQ(eq.roots[0].value, std::complex<double>(2, 0));
  EXPECT_EQ(eq.residuals.size(), 2u);
  EXPECT_FALSE(eq.fault);

  const equalg::KeptTranscript none = equalg::read_transcript("");
  EXPECT_EQ(none.problem, "the file is empty");
  EXPECT_TRUE(none.equations.empty());
}

TEST(KeptTranscripts, CheckReproducesAndNamesTheFirstDifferenceInUtf8) {
  const equalg::CheckedTranscript same = equalg::check_transcript(kQuadratic);
  EXPECT_TRUE(same.all_reproduced);
  ASSERT_EQ(same.equations.size(), 1u);
  const equalg::CheckedEquation& eq = same.equations[0];
  EXPECT_EQ(eq.verdict, "reproduced");
  EXPECT_EQ(eq.reproduced, true);
  EXPECT_TRUE(eq.finished);
  EXPECT_EQ(eq.coefficients, (Texts{"1", "-3", "2D0"}));
  ASSERT_EQ(eq.roots.size(), 2u);
  EXPECT_EQ(eq.roots[0].printed, "2");
  EXPECT_LT(eq.roots[0].error_bound, 1e-30);  // the text "2" is the root exactly
  EXPECT_FALSE(eq.roots[0].flagged);

  // A root line with a code page 437 character (0x82, é): reported at its line, in UTF-8.
  const std::string changed = replaced(kQuadratic, "x( 1 )= 2 ", "x( 1 )= 2 \x82");
  const equalg::CheckedTranscript differs = equalg::check_transcript(changed);
  EXPECT_FALSE(differs.all_reproduced);
  ASSERT_EQ(differs.equations.size(), 1u);
  const equalg::CheckedEquation& d = differs.equations[0];
  EXPECT_EQ(d.verdict, "differs");
  EXPECT_EQ(d.reproduced, false);
  ASSERT_TRUE(d.first_difference);
  EXPECT_EQ(d.first_difference->line, 18);
  EXPECT_EQ(d.first_difference->kept, "x( 1 )= 2 \xc3\xa9");
  EXPECT_EQ(d.first_difference->now, "x( 1 )= 2 ");
}

// The check's solves run in the program's own floating-point environment, whatever the
// caller's: rounded upward, today's roots would not be the kept ones.
TEST(KeptTranscripts, CallersRoundingChangesNoVerdict) {
  const std::string cubic = kept_run({"1", "-6", "11", "-6"}, results_of({1, -6, 11, -6}));
  std::fesetround(FE_UPWARD);
  const equalg::CheckedTranscript report = equalg::check_transcript(cubic);
  const int rounding_after = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_TRUE(report.all_reproduced);
  EXPECT_EQ(rounding_after, FE_UPWARD);
}

TEST(KeptTranscripts, TimeLimitEndsEachSolveAlone) {
  struct LimitCase {
    const std::string* run;
    double seconds;
    const char* verdict;
    const char* why;
  };
  const LimitCase cases[] = {
      {&kEndless, 0.05, "not finished", "the ticker's poll ends a search that never ends"},
      {&kEndless, 0, "not finished", "0: before the first step"},
      {&kQuadratic, 0, "not finished", "0 ends even a solve shorter than one poll"},
      {&kQuadratic, -1, "not finished", "below 0 as 0"},
      {&kQuadratic, std::numeric_limits<double>::infinity(), "reproduced", "inf: no limit"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.why);
    equalg::TranscriptCheckOptions options;
    options.timeout = c.seconds;
    const equalg::CheckedTranscript report = equalg::check_transcript(*c.run, options);
    ASSERT_EQ(report.equations.size(), 1u);
    EXPECT_EQ(report.equations[0].verdict, c.verdict);
    EXPECT_EQ(report.equations[0].finished, std::string(c.verdict) != "not finished");
  }
  // Two equations in one file: the first runs out of time, the second is checked in full.
  equalg::TranscriptCheckOptions options;
  options.timeout = 0.05;
  const equalg::CheckedTranscript both = equalg::check_transcript(kEndless + kQuadratic, options);
  ASSERT_EQ(both.equations.size(), 2u);
  EXPECT_EQ(both.equations[0].verdict, "not finished");
  EXPECT_EQ(both.equations[1].verdict, "reproduced");
  EXPECT_FALSE(both.all_reproduced);
}

TEST(KeptTranscripts, CancelEndsTheWholeCheck) {
  equalg::TranscriptCheckOptions options;
  options.timeout = std::nullopt;
  options.cancel = [] { return true; };
  EXPECT_THROW(equalg::check_transcript(kQuadratic, options), equalg::Cancelled);
  int polls = 0;
  options.cancel = [&polls] { return ++polls == 3; };
  EXPECT_THROW(equalg::check_transcript(kEndless, options), equalg::Cancelled);
  EXPECT_EQ(polls, 3);
  options.cancel = []() -> bool { throw std::logic_error("the caller's own"); };
  EXPECT_THROW(equalg::check_transcript(kEndless, options), std::logic_error);
}

TEST(KeptTranscripts, OptionsAreChecked) {
  for (const int digits : {0, 17, -1}) {
    equalg::TranscriptCheckOptions options;
    options.digits = digits;
    EXPECT_THROW(equalg::check_transcript(kQuadratic, options), std::invalid_argument) << digits;
  }
  equalg::TranscriptCheckOptions options;
  options.timeout = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(equalg::check_transcript(kQuadratic, options), std::invalid_argument);
  options.timeout = 60;
  options.digits = 16;
  EXPECT_NO_THROW(equalg::check_transcript(kQuadratic, options));
}

}  // namespace
