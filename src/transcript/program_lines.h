// program_lines.h: the lines the program writes around the typed values and the results, as a
// kept transcript holds them (code page 437, no line ends): the program's own texts, from the
// console (the dialogue's, the refusals', the results' words) and the core (the fault report).
#pragma once

#include <string_view>

#include "console/console_input.h"
#include "console/dialogue_texts.h"
#include "console/report_texts.h"
#include "core/fault_report.h"

namespace equalg::transcript::lines {

namespace dialogue = console::dialogue_texts;
namespace results = console::report_texts;

inline constexpr std::string_view kTitle = dialogue::kTitle;
inline constexpr std::string_view kFormula = dialogue::kFormula;
inline constexpr std::string_view kAttention = dialogue::kAttention;
inline constexpr std::string_view kAttention2 = dialogue::kAttention2;
inline constexpr std::string_view kDegreePrompt = dialogue::kDegreePrompt;
inline constexpr std::string_view kDegreeAboveOne = dialogue::kDegreeAboveOne;
inline constexpr std::string_view kDegreeTooHigh = dialogue::kDegreeTooHigh;
inline constexpr std::string_view kDegreeNotWhole = dialogue::kDegreeNotWhole;
inline constexpr std::string_view kCoefficientsHeading = dialogue::kCoefficientsHeading;
inline constexpr std::string_view kLeadingNotZero = dialogue::kLeadingNotZero;
inline constexpr std::string_view kRetryPrompt = "? ";  // a number or text asked again
inline constexpr std::string_view kTimeBefore = results::kTimeBefore;
inline constexpr std::string_view kAnotherEquation = dialogue::kAnotherEquation;
inline constexpr std::string_view kOrLeave = dialogue::kOrLeave;
inline constexpr std::string_view kAnswerPrompt = " ? ";  // dialogue::kAnswerPrompt, then "? "
inline constexpr std::string_view kRedoFromStart = console::refusals::kRedoFromStart;
inline constexpr std::string_view kOverflow = console::refusals::kOverflow;
inline constexpr std::string_view kTypeMismatch = console::refusals::kTypeMismatch;
inline constexpr std::string_view kBreak = core::kBreakText;
inline constexpr int kRuleLength = results::kRuleLength;              // "-" opens the results
inline constexpr int kDoubleRuleLength = dialogue::kDoubleRuleLength;  // "=" after the timing

}  // namespace equalg::transcript::lines
