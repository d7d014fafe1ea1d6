// results_texts.h: the texts of the results of an equation around the root and residual lines.
#pragma once

#include <string_view>

namespace equalg::results::texts {

inline constexpr std::string_view kResultsBefore = "I VALORI TROVATI PER LE";
inline constexpr std::string_view kResultsAfter = "RADICI DELL'EQUAZIONE SONO:";
inline constexpr std::string_view kTimeBefore = "tempo impiegato:";
inline constexpr std::string_view kTimeAfter = "secondi";

inline constexpr int kRuleLength = 70;  // the line of "-" before the results

}  // namespace equalg::results::texts
