// Kept transcripts read back: the typed values as the program read them, the results as
// written, how each equation ended, and the files that are no transcript. The fixtures are
// built from the dialogue's lines; tests/check reads the program's own transcripts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/dialogue_texts.h"
#include "transcript/program_lines.h"
#include "transcript/transcript.h"

namespace equalg::transcript {
namespace {

using Lines = std::vector<std::string>;

void add(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

Lines banner() { return {"", std::string(lines::kTitle), "", std::string(lines::kFormula), ""}; }
Lines instructions() {
  return {std::string(lines::kAttention), std::string(lines::kAttention2), ""};
}
Lines entry(const std::string& degree, const Lines& coefficients) {
  Lines out = {std::string(lines::kDegreePrompt) + degree,
               std::string(lines::kCoefficientsHeading)};
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    out.push_back("a( " + std::to_string(i + 1) + " )? " + coefficients[i]);
  }
  return out;
}
// x^2 - 3x + 2 = 0, as the program writes its results.
Lines results_3_2() {
  return {std::string(70, '-'),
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
          "VALORE di P (x( 2 )): 0 "};
}
Lines closing(const std::string& answer) {
  return {"",
          "tempo impiegato: .0546875 secondi",
          std::string(80, '='),
          "",
          std::string(lines::kAnotherEquation),
          std::string(lines::kOrLeave),
          " ? " + answer};
}
Lines quadratic_run() {
  Lines run = banner();
  add(run, instructions());
  add(run, entry("2", {"1", "-3", "2"}));
  add(run, results_3_2());
  add(run, closing(""));
  return run;
}

// The lines as the program writes them: CR LF after each, the last one too unless cut.
std::string bytes(const Lines& lines, std::string_view end = "\r\n", bool last_ended = true) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || last_ended) out += end;
  }
  return out;
}

TEST(Transcript, OneEquationRead) {
  const Transcript t = read_transcript(bytes(quadratic_run()));
  EXPECT_EQ(t.problem, "");
  EXPECT_EQ(t.encoding, Encoding::kCp437);
  EXPECT_EQ(t.line_ends, LineEnds::kCrLf);
  ASSERT_EQ(t.equations.size(), 1u);
  const Equation& eq = t.equations[0];
  EXPECT_EQ(eq.first_line, 6);
  ASSERT_TRUE(eq.degree);
  EXPECT_EQ(eq.degree->line, 9);
  EXPECT_EQ(eq.degree->value, 2);
  ASSERT_EQ(eq.coefficients.size(), 3u);
  EXPECT_EQ(eq.coefficients[1].text, "-3");
  EXPECT_EQ(eq.coefficients[1].value, -3);
  EXPECT_EQ(eq.coefficients[2].line, 13);
  EXPECT_TRUE(eq.entry_complete);
  ASSERT_EQ(eq.results.size(), 12u);
  EXPECT_EQ(eq.results.front().number, 14);
  EXPECT_EQ(eq.results.back().text, "VALORE di P (x( 2 )): 0 ");
  ASSERT_EQ(eq.roots.size(), 2u);
  EXPECT_EQ(eq.roots[0].re_text, " 2 ");
  EXPECT_EQ(eq.roots[1].line, 19);
  EXPECT_EQ(eq.residuals.size(), 2u);
  EXPECT_EQ(eq.ending, Ending::kResults);
  EXPECT_EQ(eq.problem, "");
}

TEST(Transcript, ConvertedCopiesReadTheSame) {
  Lines run = quadratic_run();
  // A refused degree of 90 puts an è into the file.
  run.insert(run.begin() + 8, {std::string(lines::kDegreePrompt) + "90",
                               std::string(lines::kDegreeTooHigh), ""});
  const std::string cp437 = bytes(run);
  std::string utf8;
  for (const char ch : cp437) {
    if (ch == '\x8A') {
      utf8 += "\xC3\xA8";
    } else if (ch == '\x97') {
      utf8 += "\xC3\xB9";
    } else {
      utf8 += ch;
    }
  }
  struct Form {
    std::string bytes;
    Encoding encoding;
    LineEnds ends;
    std::string_view why;
  };
  const Form forms[] = {{cp437, Encoding::kCp437, LineEnds::kCrLf, "as written"},
                        {bytes(run, "\n"), Encoding::kCp437, LineEnds::kLf, "LF line ends"},
                        {utf8, Encoding::kUtf8, LineEnds::kCrLf, "UTF-8"},
                        {"\xEF\xBB\xBF" + utf8, Encoding::kUtf8, LineEnds::kCrLf, "with a BOM"}};
  const Transcript original = read_transcript(cp437);
  ASSERT_EQ(original.equations.size(), 1u);
  for (const Form& f : forms) {
    SCOPED_TRACE(f.why);
    const Transcript t = read_transcript(f.bytes);
    EXPECT_EQ(t.encoding, f.encoding);
    EXPECT_EQ(t.line_ends, f.ends);
    ASSERT_EQ(t.equations.size(), 1u);
    EXPECT_EQ(t.equations[0].refused, 1);
    ASSERT_EQ(t.equations[0].results.size(), original.equations[0].results.size());
    for (std::size_t i = 0; i < t.equations[0].results.size(); ++i) {
      EXPECT_EQ(t.equations[0].results[i].text, original.equations[0].results[i].text);
    }
  }
}

TEST(Transcript, RefusedLinesAreFollowedAsTheProgramAnswersThem) {
  Lines run = banner();
  add(run, instructions());
  const std::string prompt(lines::kDegreePrompt);
  add(run, {prompt + "abc", "", "Redo from start", prompt + "1", std::string(lines::kDegreeAboveOne),
            prompt + "2.5", std::string(lines::kDegreeNotWhole), prompt + "0",
            std::string(lines::kDegreeAboveOne), prompt + " 2 ",
            std::string(lines::kCoefficientsHeading), "a( 1 )? 0",
            std::string(lines::kLeadingNotZero), "a( 1 )? 1E999", "", "Overflow", "Redo from start",
            "? &H1", "a( 2 )? 5.0%", "", "Type mismatch", "Redo from start", "? -2.5D0 + 0",
            "", "Redo from start", "? -3", "a( 3 )? 2 000 E-3"});
  add(run, results_3_2());
  add(run, closing("si, no"));
  add(run, {"", "Redo from start", " ?  SI "});
  add(run, instructions());
  add(run, entry("2", {"&HFF", "0", "1"}));
  add(run, results_3_2());  // not its roots: the reader does not solve
  add(run, closing("Si"));
  const Transcript t = read_transcript(bytes(run));
  ASSERT_EQ(t.equations.size(), 2u) << t.equations[0].problem;
  const Equation& first = t.equations[0];
  EXPECT_EQ(first.problem, "");
  EXPECT_EQ(first.refused, 8);
  EXPECT_EQ(first.degree->text, " 2 ");
  ASSERT_EQ(first.coefficients.size(), 3u);
  EXPECT_EQ(first.coefficients[0].value, 1);  // &H1
  EXPECT_EQ(first.coefficients[1].value, -3);
  EXPECT_EQ(first.coefficients[2].value, 2);  // 2 000 E-3
  EXPECT_EQ(t.equations[1].coefficients[0].value, 255);
  EXPECT_EQ(t.equations[1].ending, Ending::kResults);
  EXPECT_EQ(t.equations[1].problem, "");
}

TEST(Transcript, HowEquationsEnd) {
  const Lines head = [] {
    Lines h = banner();
    add(h, instructions());
    add(h, entry("2", {"1E307", "1", "1"}));
    return h;
  }();
  struct EndCase {
    Lines tail;
    bool last_ended;
    Ending ending;
    std::size_t results;
    std::string_view why;
  };
  const std::string rule(70, '-');
  const std::string heading = "I VALORI TROVATI PER LE 2 RADICI DELL'EQUAZIONE SONO:";
  const std::string overflow = "Overflow in line 110 of module TANVERIL at address 0A1B:2C3D";
  const EndCase cases[] = {
      {{rule, "", heading, "", "", overflow}, true, Ending::kFault, 6, "a fault in the search"},
      {{rule, "", heading, "", "*Break*"}, false, Ending::kStopped, 4, "stopped in the search"},
      {{rule, "", heading, "", "*Break*"}, true, Ending::kStopped, 4,
       "stopped, a line end added by an editor"},
      {{rule, "", heading, ""}, true, Ending::kTruncated, 4, "cut after a line"},
      {{rule, "", "I VALORI TRO"}, false, Ending::kTruncated, 3, "cut inside a line"},
      {{"-----"}, false, Ending::kTruncated, 0, "cut inside the rule line"},
      {{rule, "", heading, "", std::string(lines::kAttention)}, true, Ending::kUnreadable, 4,
       "a next equation begins where the timing line was to come"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.why);
    Lines run = head;
    add(run, c.tail);
    const Transcript t = read_transcript(bytes(run, "\r\n", c.last_ended));
    ASSERT_FALSE(t.equations.empty());  // the next equation's start is read as one
    EXPECT_EQ(t.equations[0].ending, c.ending) << t.equations[0].problem;
    EXPECT_EQ(t.equations[0].results.size(), c.results);
  }
}

TEST(Transcript, EndsInsideTheEntry) {
  Lines run = banner();
  add(run, instructions());
  // The input ran dry inside a coefficient's line: the prompt alone, then the report.
  add(run, {std::string(lines::kDegreePrompt) + "2", std::string(lines::kCoefficientsHeading),
            "a( 1 )? 1", "a( 2 )? ",
            "Input past end of file in line 130 of module TANVERIL at address 0000:01F0"});
  Transcript t = read_transcript(bytes(run));
  ASSERT_EQ(t.equations.size(), 1u);
  EXPECT_EQ(t.equations[0].ending, Ending::kFault);
  EXPECT_FALSE(t.equations[0].entry_complete);

  // Stopped while typing the degree: no equation to solve, but one to report.
  run = banner();
  add(run, instructions());
  add(run, {std::string(lines::kDegreePrompt) + "12*Break*"});
  t = read_transcript(bytes(run, "\r\n", false));
  ASSERT_EQ(t.equations.size(), 1u);
  EXPECT_EQ(t.equations[0].ending, Ending::kStopped);
  EXPECT_FALSE(t.equations[0].degree);

  // The input ran dry at the degree prompt: a run with no equation at all, and no problem.
  run = banner();
  add(run, instructions());
  add(run, {std::string(lines::kDegreePrompt),
            "Input past end of file in line 130 of module TANVERIL at address 0000:01F0"});
  t = read_transcript(bytes(run));
  EXPECT_EQ(t.problem, "");
  EXPECT_TRUE(t.equations.empty());
}

TEST(Transcript, DamagedLinesEndTheirEquationOnly) {
  Lines run = banner();
  add(run, instructions());
  add(run, {std::string(lines::kDegreePrompt) + "2", std::string(lines::kCoefficientsHeading),
            "a( 1 )? 1", "a( 2 )? -3x", "a( 3 )? 2"});  // -3x was refused: its lines are gone
  add(run, results_3_2());
  add(run, closing("SI"));
  add(run, instructions());
  add(run, entry("2", {"1", "-3", "2"}));
  add(run, results_3_2());
  add(run, closing(""));
  const Transcript t = read_transcript(bytes(run));
  ASSERT_EQ(t.equations.size(), 2u);
  EXPECT_EQ(t.equations[0].ending, Ending::kUnreadable);
  EXPECT_EQ(t.equations[0].problem_line, 13);
  EXPECT_NE(t.equations[0].problem.find("line 13"), std::string::npos) << t.equations[0].problem;
  EXPECT_EQ(t.equations[1].ending, Ending::kResults);
  EXPECT_EQ(t.equations[1].problem, "");
}

// Lines the fuzzer found: each damaged start is reported once and the reading goes on.
TEST(Transcript, DamagedStartsAreReportedOnce) {
  Lines run = banner();
  run[3] = std::string(lines::kFormula.substr(0, 66)) + std::string(100, 'm');
  add(run, {std::string(lines::kAttention), std::string(lines::kCoefficientsHeading),
            "a( 1 )? 1", "x( 1E20 )= 2 "});
  add(run, instructions());
  add(run, entry("2", {"1", "-3", "2"}));
  add(run, results_3_2());
  add(run, closing(""));
  const Transcript t = read_transcript(bytes(run));
  ASSERT_EQ(t.equations.size(), 3u);
  EXPECT_EQ(t.equations[0].first_line, 1);
  EXPECT_EQ(t.equations[0].problem_line, 4);
  EXPECT_TRUE(t.equations[0].problem.starts_with("line 4, column 67: \"...")) << t.equations[0].problem;
  EXPECT_EQ(t.equations[1].problem_line, 7);
  EXPECT_EQ(t.equations[2].ending, Ending::kResults);
  EXPECT_EQ(t.equations[2].roots.size(), 2u);

  // A banner cut short where the instructions begin: the banner is one report, from its first
  // line, and the run that follows another, from the instructions on.
  Lines cut = {"", std::string(lines::kTitle), ""};
  add(cut, instructions());
  add(cut, entry("2", {"1", "-3", "2"}));
  add(cut, results_3_2());
  add(cut, closing(""));
  const Transcript c = read_transcript(bytes(cut));
  ASSERT_EQ(c.equations.size(), 2u);
  EXPECT_EQ(c.equations[0].first_line, 1);
  EXPECT_EQ(c.equations[0].problem_line, 4);
  EXPECT_EQ(c.equations[1].first_line, 4);
  EXPECT_EQ(c.equations[1].ending, Ending::kResults);
}

TEST(Transcript, PrinterFilesBeginWhereTheEchoCameOn) {
  // Switched on at the degree prompt: the typed degree comes first, alone.
  Lines run = {"2", std::string(lines::kCoefficientsHeading), "a( 1 )? 1", "a( 2 )? -3",
               "a( 3 )? 2"};
  add(run, results_3_2());
  add(run, closing(""));
  Transcript t = read_transcript(bytes(run));
  ASSERT_EQ(t.equations.size(), 1u);
  EXPECT_EQ(t.equations[0].ending, Ending::kResults);
  EXPECT_EQ(t.equations[0].coefficients.size(), 3u);

  // Switched on inside the results: those lines cannot be checked, the next equation can.
  run = {"x( 2 )= 1 ", "", "", "VALORE di P (x( 1 )): 0 "};
  add(run, closing("SI"));
  add(run, instructions());
  add(run, entry("2", {"1", "-3", "2"}));
  add(run, results_3_2());
  add(run, closing(""));
  t = read_transcript(bytes(run));
  ASSERT_EQ(t.equations.size(), 2u);
  EXPECT_EQ(t.equations[0].ending, Ending::kUnreadable);
  EXPECT_EQ(t.equations[0].problem_line, 1);
  EXPECT_EQ(t.equations[1].ending, Ending::kResults);
}

TEST(Transcript, SeveralRunsInOneFile) {
  Lines two = quadratic_run();
  add(two, quadratic_run());
  const Transcript t = read_transcript(bytes(two));
  ASSERT_EQ(t.equations.size(), 2u);
  EXPECT_EQ(t.equations[1].problem, "");
  EXPECT_EQ(t.equations[1].first_line, 6 + static_cast<int>(quadratic_run().size()));
}

TEST(Transcript, FilesThatAreNoTranscript) {
  struct FileCase {
    std::string bytes;
    std::string_view problem_start;
  };
  const FileCase cases[] = {
      {"", "the file is empty"},
      {std::string("\x7F" "ELF\x02\x01\x01\0\0", 9), "byte 5 is 02"},
      {"hello\r\nworld\r\n", "no line of the program's dialogue"},
      {"x\rY", "byte 2 is 0D"},
      {"\xC3\xA8 \xE2\x82\xAC\n", "byte 4: a UTF-8 character that code page 437 does not have"},
  };
  for (const FileCase& c : cases) {
    const Transcript t = read_transcript(c.bytes);
    EXPECT_TRUE(t.problem.starts_with(c.problem_start)) << t.problem;
    EXPECT_TRUE(t.equations.empty());
  }
}

TEST(Transcript, FaultLines) {
  struct FaultCase {
    std::string_view text;
    bool fault;
  };
  const FaultCase cases[] = {
      {"Overflow in line 110 of module TANVERIL at address 0000:0000", true},
      {"Division by zero in line 120 of module TANVERIL at address 1A2B:FFFF", true},
      {"Device timeout in line No line number in module TANVERIL at address 0000:0123", true},
      {"Overflow in line 110 of module TANVERIL at address 0000:000", false},
      {"Overflow in line 110 of module TANVERIL at address 0000:00a0", false},
      {"Overflows in line 110 of module TANVERIL at address 0000:0000", false},
      {"Overflow in line of module TANVERIL at address 0000:0000", false},
      {"Overflow", false},
  };
  for (const FaultCase& c : cases) EXPECT_EQ(is_fault_line(c.text), c.fault) << c.text;
}

// The closing question's prompt as a kept transcript holds it: the dialogue's prompt, then the
// question mark of a text read.
TEST(Transcript, ClosingPromptIsTheDialoguesWithItsQuestionMark) {
  EXPECT_EQ(lines::kAnswerPrompt, std::string(console::dialogue_texts::kAnswerPrompt) + "? ");
}

}  // namespace
}  // namespace equalg::transcript
