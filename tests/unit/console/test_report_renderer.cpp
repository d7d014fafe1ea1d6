// The lines of the results: each typed line and the exact bytes it becomes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console_output.h"
#include "console/report_renderer.h"
#include "support/string_sink.h"

namespace equalg::console {
namespace {

namespace report = core::report;
using test_support::StringSink;

struct LineCase {
  core::ReportEvent event;
  std::string_view bytes;
  std::string_view why;
};

// Numbers as the program writes them: a blank or "-" before, a blank after.
constexpr LineCase kLines[] = {
    {report::RuleLine{},
     "----------------------------------------------------------------------\r\n", "70 of -"},
    {report::EmptyLine{}, "\r\n", "a line end alone"},
    {report::ResultsHeading{5}, "I VALORI TROVATI PER LE 5 RADICI DELL'EQUAZIONE SONO:\r\n",
     "the number of roots between the two texts"},
    {report::RealRoot{3, -0.5}, "x( 3 )=-.5 \r\n", "a real root"},
    {report::ComplexRoot{1, 0.5, 2, false}, "x( 1 )= .5 + i 2 \r\n", "a pair's first line"},
    {report::ComplexRoot{2, 0.5, 2, true}, "x( 2 )= .5 - i 2 \r\n",
     "the pair's second line: the same magnitude, the sign in the text"},
    {report::ComplexRoot{2, 1, 0, true}, "x( 2 )= 1 - i 0 \r\n",
     "a double root's second line: - i before the magnitude 0"},
    {report::ComplexRoot{1, 1, 1e-16, false}, "x( 1 )= 1 + i .0000000000000001 \r\n",
     "an imaginary part the verification snaps to 0 is written as it is"},
    {report::VerificationHeading{},
     "----------- VERIFICA (Tramite l'algoritmo di HORNER)------------------\r\n", "the heading"},
    {report::RealResidual{1, -2.5}, "VALORE di P (x( 1 )):-2.5 \r\n", "at a real root: P alone"},
    {report::ComplexResidual{2, 1.5, 0.25}, "VALORE di P (x( 2 )): 1.5  + i .25 \r\n",
     "Q > 0: + i Q"},
    {report::ComplexResidual{2, 1.5, -0.25}, "VALORE di P (x( 2 )): 1.5  - i .25 \r\n",
     "Q < 0: - i |Q|"},
    {report::ComplexResidual{2, 0, -0.0}, "VALORE di P (x( 2 )): 0  + i 0 \r\n",
     "Q = -0 is not below 0"},
    {report::TimingLine{0.5}, "tempo impiegato: .5 secondi\r\n", "the seconds taken"},
};

TEST(ReportRenderer, EachLineAndItsBytes) {
  for (const auto& c : kLines) {
    SCOPED_TRACE(c.why);
    StringSink sink;
    ConsoleOutput out(sink);
    ReportRenderer(out).write(c.event);
    EXPECT_EQ(sink.bytes, c.bytes);
  }
}

// The items of a line keep the fit rule: on a narrow screen a number that does not fit the
// rest of the row goes whole to the next one.
TEST(ReportRenderer, ItemsOfALineKeepTheFitRule) {
  StringSink sink;
  ConsoleOutput out(sink, 16);
  ReportRenderer lines(out);
  lines.write(report::RealRoot{12, 123456789});
  lines.write(report::ComplexResidual{3, 1, -2.5});
  EXPECT_EQ(sink.bytes,
            "x( 12 )=\r\n 123456789 \r\n"
            "VALORE di P (x(\r\n 3 )): 1  - i\r\n 2.5 \r\n");
}

}  // namespace
}  // namespace equalg::console
