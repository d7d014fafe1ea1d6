// dialogue_driver.h: the run from the banner to the closing question, one equation after another.
#pragma once

#include <functional>

#include "console/console_input.h"
#include "console/console_output.h"
#include "dialogue/solve_state.h"
#include "runctl/run_control.h"

namespace equalg::dialogue {

struct DialogueDriver {
  SolveState& state;
  console::ConsoleOutput& out;
  console::ConsoleInput& in;
  runctl::RunControl& run;
  std::function<float()> clock;  // seconds since midnight, binary32, with hundredths
};

// Runs the dialogue until the user ends it; never returns (every ending goes through the
// run control).
[[noreturn]] void run_dialogue(DialogueDriver& driver);

}  // namespace equalg::dialogue
