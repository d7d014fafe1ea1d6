// dialogue_driver.h: the run from the banner to the closing question, one equation after another.
#pragma once

#include <functional>

#include "console/console_input.h"
#include "console/console_output.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "runctl/run_control.h"

namespace equalg::dialogue {

struct DialogueDriver {
  core::SolveState& state;
  core::SolveContext& ctx;  // the run's step_check, the numbered line; report writes on out
  console::ConsoleOutput& out;
  console::ConsoleInput& in;
  runctl::RunControl& run;
  std::function<float()> clock;  // seconds since midnight, binary32, with hundredths
  std::function<void(bool)> searching = {};  // told when a factor search starts and ends
};

// Runs the dialogue until the user ends it; never returns (every ending goes through the
// run control: a fault thrown anywhere in the dialogue becomes the fault report).
[[noreturn]] void run_dialogue(DialogueDriver& driver);

}  // namespace equalg::dialogue
