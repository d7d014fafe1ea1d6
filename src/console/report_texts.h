// report_texts.h: every word of the results of an equation, around the numbers they name.
#pragma once

#include <string_view>

namespace equalg::console::report_texts {

inline constexpr int kRuleLength = 70;  // the line of "-" before the results
inline constexpr std::string_view kResultsBefore = "I VALORI TROVATI PER LE";
inline constexpr std::string_view kResultsAfter = "RADICI DELL'EQUAZIONE SONO:";

// x( k )= re, then + i im or - i im for a complex root.
inline constexpr std::string_view kRootBefore = "x(";
inline constexpr std::string_view kRootAfter = ")=";
inline constexpr std::string_view kRootPlusI = "+ i";
inline constexpr std::string_view kRootMinusI = "- i";

inline constexpr std::string_view kVerificationHeading =
    "----------- VERIFICA (Tramite l'algoritmo di HORNER)------------------";

// VALORE di P (x( j )): P, then  + i Q or  - i |Q| for a complex root.
inline constexpr std::string_view kResidualBefore = "VALORE di P (x(";
inline constexpr std::string_view kResidualAfter = ")):";
inline constexpr std::string_view kResidualPlusI = " + i";
inline constexpr std::string_view kResidualMinusI = " - i";

inline constexpr std::string_view kTimeBefore = "tempo impiegato:";
inline constexpr std::string_view kTimeAfter = "secondi";

}  // namespace equalg::console::report_texts
