// program_lines.h: the lines the program writes around the typed values and the results, as a
// kept transcript holds them (code page 437, no line ends). The dialogue writes them from its
// own texts, which sit above this folder; tests/unit/transcript checks that both stay the same.
// The results' words are the console's own.
#pragma once

#include <string_view>

#include "console/report_texts.h"

namespace equalg::transcript::lines {

inline constexpr std::string_view kTitle = "                   Risoluzione dell'equazione algebrica";
inline constexpr std::string_view kFormula =
    "a(1)x^n + a(2)x^(n-1) + a(3)x^(n-2) +.........+ a(n-1)x^2 + a(n)x + a(n+1) = 0";
inline constexpr std::string_view kAttention =
    "attenzione!!: battere tasto Invio subito dopo aver introdotto, sia il grado";
inline constexpr std::string_view kAttention2 = "              dell'equazione, sia ogni suo coefficiente";
inline constexpr std::string_view kDegreePrompt = "INTRODURRE il GRADO dell'EQUAZIONE:";
inline constexpr std::string_view kDegreeAboveOne = " il GRADO deve essere > 1 ";
inline constexpr std::string_view kDegreeTooHigh =
    "il GRADO \x8A troppo elevato: introdurre un grado pi\x97 piccolo";
inline constexpr std::string_view kDegreeNotWhole = " il GRADO deve essere un numero intero ";
inline constexpr std::string_view kCoefficientsHeading =
    "INTRODURRE I COEFFICIENTI (numeri interi o decimali):";
inline constexpr std::string_view kLeadingNotZero =
    " il coefficiente a(1) deve essere diverso da 0 ";
inline constexpr std::string_view kRetryPrompt = "? ";  // a number or text asked again
inline constexpr std::string_view kTimeBefore = console::report_texts::kTimeBefore;
inline constexpr std::string_view kTimeAfter = console::report_texts::kTimeAfter;
inline constexpr std::string_view kAnotherEquation =
    "se vuoi risolvere un'altra equazione  scrivi SI e quindi premi il tasto Invio";
inline constexpr std::string_view kOrLeave = "se vuoi uscire devi premere solo il tasto Invio";
inline constexpr std::string_view kAnswerPrompt = " ? ";
inline constexpr std::string_view kRedoFromStart = "Redo from start";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kTypeMismatch = "Type mismatch";
inline constexpr std::string_view kBreak = "*Break*";
inline constexpr std::string_view kModuleName = "TANVERIL";
inline constexpr std::string_view kRootLine = console::report_texts::kRootBefore;
inline constexpr std::string_view kResidualLine = console::report_texts::kResidualBefore;
inline constexpr int kRuleLength = console::report_texts::kRuleLength;  // "-" opens the results
inline constexpr int kDoubleRuleLength = 80;  // the line of "=" after the timing

}  // namespace equalg::transcript::lines
