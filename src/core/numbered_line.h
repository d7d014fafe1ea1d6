// numbered_line.h: the five numbered lines of the program text; a fault report names the one
// covering the failing step.
#pragma once

#include <cstdint>

namespace equalg::core {

// kNone covers the banner and the instructions, which have no number. In program order the
// lines are 130, 555, 100, 110, 120.
enum class NumberedLine : std::uint16_t {
  kNone = 0,
  kEntry = 130,    // degree and coefficient entry
  kSetup = 555,    // copying, heading, clock; the start of every factor search
  kNextRow = 100,  // next row of the starting grid
  kIterate = 110,  // the factor search proper
  kReport = 120,   // roots, verification, timing, closing question
};

}  // namespace equalg::core
