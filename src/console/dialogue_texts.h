// dialogue_texts.h: the screen texts of the dialogue, in code page 437 ("\x8A" is è, "\x97" is
// ù). Here, below the dialogue, so that the reader of kept transcripts expects the same lines.
#pragma once

#include <string_view>

namespace equalg::console::dialogue_texts {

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
inline constexpr std::string_view kAnotherEquation =
    "se vuoi risolvere un'altra equazione  scrivi SI e quindi premi il tasto Invio";
inline constexpr std::string_view kOrLeave = "se vuoi uscire devi premere solo il tasto Invio";
inline constexpr std::string_view kAnswerPrompt = " ";
inline constexpr std::string_view kYesLower = "si";
inline constexpr std::string_view kYesUpper = "SI";

inline constexpr int kDoubleRuleLength = 80;  // the line of "=" after the timing

}  // namespace equalg::console::dialogue_texts
