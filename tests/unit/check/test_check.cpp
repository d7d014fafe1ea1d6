// One kept transcript checked: reproduced, the first difference at the right line, stopped runs
// not solved, the limit, the flags; the fault report as the run control writes it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "check/report.h"
#include "check/solve_again.h"
#include "core/fault.h"
#include "runctl/run_control.h"

namespace equalg::check {
namespace {

using Lines = std::vector<std::string>;

std::string crlf(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// A run of x^2 - 3x + 2 as the program writes it to a redirected output; lines 14 .. 25 are
// the compared results, 18 and 19 the root lines.
Lines quadratic(const std::string& a2 = "-3") {
  return {"",
          "                   Risoluzione dell'equazione algebrica",
          "",
          "a(1)x^n + a(2)x^(n-1) + a(3)x^(n-2) +.........+ a(n-1)x^2 + a(n)x + a(n+1) = 0",
          "",
          "attenzione!!: battere tasto Invio subito dopo aver introdotto, sia il grado",
          "              dell'equazione, sia ogni suo coefficiente",
          "",
          "INTRODURRE il GRADO dell'EQUAZIONE:2",
          "INTRODURRE I COEFFICIENTI (numeri interi o decimali):",
          "a( 1 )? 1",
          "a( 2 )? " + a2,
          "a( 3 )? 2",
          std::string(70, '-'),
          "",
          "I VALORI TROVATI PER LE 2 RADICI DELL'EQUAZIONE SONO:",
          "",
          "x( 1 )= 2 ",
          "x( 2 )= 1 ",
          "",
          "",
          "----------- VERIFICA (Tramite l'algoritmo di HORNER)------------------",
          "",
          "VALORE di P (x( 1 )): 0 ",
          "VALORE di P (x( 2 )): 0 ",
          "",
          "tempo impiegato: 0 secondi",
          std::string(80, '='),
          "",
          "se vuoi risolvere un'altra equazione  scrivi SI e quindi premi il tasto Invio",
          "se vuoi uscire devi premere solo il tasto Invio",
          " ? "};
}

FileReport check(const Lines& lines, int digits = kDefaultDigits) {
  CheckOptions options;
  options.digits = digits;
  return check_transcript(crlf(lines), options, {});
}

TEST(Check, DifferencesAreNamedAtTheirLine) {
  struct DiffCase {
    Lines lines;
    Verdict verdict;
    int line;
    std::optional<std::string> kept;
    std::optional<std::string> now;  // today's line, or its start when it ends in "..."
    std::string_view why;
  };
  Lines digit = quadratic();
  digit[17] = "x( 1 )= 3 ";
  Lines residual = quadratic();
  residual.erase(residual.begin() + 24);  // the last residual line
  Lines middle = quadratic();
  middle.erase(middle.begin() + 23);  // the first residual line
  const DiffCase cases[] = {
      {quadratic(), Verdict::kReproduced, 0, {}, {}, "as written"},
      {digit, Verdict::kDiffers, 18, "x( 1 )= 3 ", "x( 1 )= 2 ", "a digit changed in a root line"},
      {residual, Verdict::kDiffers, 25, {}, "VALORE di P (x( 2 )): 0 ",
       "the last residual line removed: missing where it stood"},
      {middle, Verdict::kDiffers, 24, "VALORE di P (x( 2 )): 0 ", "VALORE di P (x( 1 )): 0 ",
       "a residual line removed: the next one stands in its place"},
      {quadratic("-4"), Verdict::kDiffers, 18, "x( 1 )= 2 ", "x( 1 )= 3.41421356...",
       "a coefficient altered (x^2 - 4x + 2): the roots no longer follow"},
  };
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.why);
    const FileReport r = check(c.lines);
    ASSERT_EQ(r.equations.size(), 1u);
    const EquationReport& eq = r.equations[0];
    EXPECT_EQ(eq.verdict, c.verdict);
    EXPECT_EQ(all_reproduced(r), c.verdict == Verdict::kReproduced);
    if (c.verdict == Verdict::kReproduced) {
      EXPECT_FALSE(eq.first_difference);
      continue;
    }
    ASSERT_TRUE(eq.first_difference);
    EXPECT_EQ(eq.first_difference->line, c.line);
    EXPECT_EQ(eq.first_difference->kept, c.kept);
    if (c.now && c.now->ends_with("...")) {
      ASSERT_TRUE(eq.first_difference->now);
      EXPECT_TRUE(eq.first_difference->now->starts_with(c.now->substr(0, c.now->size() - 3)))
          << *eq.first_difference->now;
    } else {
      EXPECT_EQ(eq.first_difference->now, c.now);
    }
  }
}

TEST(Check, FaultsAreComparedWithTheirAddressMasked) {
  const Lines whole = quadratic();
  Lines run(whole.begin(), whole.begin() + 10);
  const Lines fault = {"a( 1 )? 1E307", "a( 2 )? 1", "a( 3 )? 1", std::string(70, '-'), "",
                       "I VALORI TROVATI PER LE 2 RADICI DELL'EQUAZIONE SONO:", "", "",
                       "Overflow in line 110 of module TANVERIL at address 12AB:34CD"};
  run.insert(run.end(), fault.begin(), fault.end());
  FileReport r = check(run);
  ASSERT_EQ(r.equations.size(), 1u);
  EXPECT_EQ(r.equations[0].verdict, Verdict::kReproduced);
  EXPECT_TRUE(r.equations[0].fault);

  run.back() = "Overflow in line 100 of module TANVERIL at address 12AB:34CD";
  r = check(run);
  EXPECT_EQ(r.equations[0].verdict, Verdict::kDiffers);
  EXPECT_EQ(r.equations[0].first_difference->line, 19);
}

TEST(Check, FaultLineIsTheRunControls) {
  for (const core::FaultText& fault : core::kFaultTexts) {
    for (const core::NumberedLine line : {core::NumberedLine::kNone, core::NumberedLine::kSetup,
                                          core::NumberedLine::kIterate}) {
      const std::string report = runctl::fault_report(fault.code, line, 0x00012345);
      EXPECT_EQ(masked_fault_line(report).substr(0, report.size() - 9),
                report.substr(0, report.size() - 9));
      EXPECT_TRUE(masked_fault_line(report).ends_with("SSSS:OOOO"));
    }
  }
}

TEST(Check, StoppedRunsAreNotSolvedAgain) {
  const Lines whole = quadratic();
  Lines run(whole.begin(), whole.begin() + 17);
  run.push_back("*Break*");
  std::string bytes = crlf(run);
  bytes.resize(bytes.size() - 2);  // *Break* ends the output without a line end
  int solves = 0;
  Watch watch;
  watch.solving = [&solves](const core::SolveState* s, int) { solves += s != nullptr; };
  const FileReport r = check_transcript(bytes, {}, watch);
  ASSERT_EQ(r.equations.size(), 1u);
  EXPECT_EQ(r.equations[0].verdict, Verdict::kStopped);
  EXPECT_EQ(solves, 0);
  EXPECT_TRUE(all_reproduced(r));
}

// A step check that ends every solve at once, as a limit that ran out does.
struct Expired {
  core::Requests requests;
  static void on_request(void* /*self*/) { throw TimeLimit{}; }
};

TEST(Check, ASolvePastItsLimitIsNotFinished) {
  Expired expired;
  expired.requests.post(core::kPollRequest);
  Watch watch;
  watch.step_check = core::StepCheck(expired.requests, &Expired::on_request, &expired);
  const FileReport r = check_transcript(crlf(quadratic()), {}, watch);
  ASSERT_EQ(r.equations.size(), 1u);
  EXPECT_EQ(r.equations[0].verdict, Verdict::kNotFinished);
  EXPECT_FALSE(all_reproduced(r));
  EXPECT_EQ(r.equations[0].roots.size(), 2u) << "the printed roots are certified all the same";
}

TEST(Check, RootsAreFlaggedBelowTheDigitsAskedFor) {
  // Roots of x^2 - 2 (sqrt 2 = 1.41421356237309504...) written with 11 digits: 7.3e-11 off,
  // a relative 5.2e-11, between 10^-11 and 10^-10. The results differ from today's, whose
  // roots have 16 digits; the printed ones are certified all the same.
  Lines run = quadratic();
  run[11] = "a( 2 )? 0";
  run[12] = "a( 3 )? -2";
  run[17] = "x( 1 )= 1.4142135623 ";
  run[18] = "x( 2 )=-1.4142135623 ";
  for (const int digits : {10, 11}) {
    const FileReport r = check(run, digits);
    ASSERT_EQ(r.equations[0].roots.size(), 2u);
    for (const RootReport& root : r.equations[0].roots) {
      EXPECT_EQ(root.flagged, digits == 11) << digits;
      EXPECT_NEAR(root.error_bound, 7.3095049e-11, 1e-18);
    }
  }
  const FileReport r = check(run);
  EXPECT_EQ(r.equations[0].verdict, Verdict::kDiffers);
  EXPECT_EQ(r.equations[0].roots[1].printed, "-1.4142135623");
  EXPECT_EQ(r.equations[0].roots[1].line, 19);
}

TEST(Check, ReportsNameWhatWasFound) {
  Lines digit = quadratic();
  digit[17] = "x( 1 )= 3 ";
  std::vector<FileReport> reports = {check(quadratic()), check(digit), {}};
  reports[0].file = "kept.txt";
  reports[1].file = "changed \"x\".txt";
  reports[2].file = "empty.txt";
  reports[2].problem = "the file is empty";
  const std::string json = report_json(reports);
  EXPECT_NE(json.find("\"file\": \"changed \\\"x\\\".txt\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"first_difference\": {\"line\": 18, \"kept\": \"x( 1 )= 3 \", "
                      "\"new\": \"x( 1 )= 2 \"}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"problem\": \"the file is empty\""), std::string::npos);
  const std::string table = report_table(reports, kDefaultDigits);
  EXPECT_NE(table.find("differs at line 18"), std::string::npos) << table;
  EXPECT_NE(table.find("3 files, 2 equations: 1 reproduced, 1 differ"), std::string::npos)
      << table;
}

}  // namespace
}  // namespace equalg::check
