// main.cpp: the equalg program: answers its arguments, decides once which streams are the
// console, makes each part of the run once (the terminal, the streams, the keyboard, the
// printer, the status display) and hands them to the run control and the dialogue.
#include <unistd.h>

#include <span>
#include <string>
#include <string_view>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/report_renderer.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "core/step_check.h"
#include "core/worker_pool.h"
#include "dialogue/command_line.h"
#include "dialogue/dialogue_driver.h"
#include "dialogue/program_host.h"
#include "dialogue/standard_streams.h"
#include "results/vector_target.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/terminal_session.h"
#include "runctl/keyboard.h"
#include "runctl/run_control.h"
#include "runctl/status_display.h"

namespace {

using namespace equalg;

// --help, --version or a refused argument: the answer written, the status returned.
int answer_arguments(const dialogue::CommandLineAnswer& answer) {
  const int failed = platform::write_all(STDOUT_FILENO, answer.out) |
                     platform::write_all(STDERR_FILENO, answer.err);
  return failed != 0 && answer.status == 0 ? 1 : answer.status;
}

// The screen is drawn with cursor placement and a scrolling region: on a terminal without
// them it would be garbage. One line and status 1 instead, before anything is drawn.
int refuse_terminal_that_cannot_place_the_cursor() {
  static_cast<void>(platform::write_all(
      STDERR_FILENO,
      "equalg: this terminal (TERM=dumb) cannot place the cursor; use one that can, or "
      "redirect both standard input and output\n"));
  return 1;
}

// The dialogue's output: the screen when standard output is the terminal, else the stream.
console::ConsoleOutput console_output(platform::TerminalSession& terminal,
                                      dialogue::StandardStreams& streams) {
  if (console::ScreenModel* screen = terminal.output_screen()) {
    return {*screen, &terminal};
  }
  return console::ConsoleOutput(streams.output());
}

// EQUALG_SIMD holds the search's vector filter to one target, for measuring the targets one
// against another; a name the program cannot hold it to is said on standard error, once, and
// the best target runs.
void use_vector_target_set() {
  const std::string_view name = platform::vector_target_setting();
  if (results::use_vector_target(name)) return;
  std::string notice = "equalg: EQUALG_SIMD=";
  notice.append(name);
  notice += ": no vector target of that name that this processor runs; the best one is used\n";
  static_cast<void>(platform::write_all(STDERR_FILENO, notice));
}

}  // namespace

int main(int argc, char** argv) {
  platform::reserve_standard_descriptors();
  // Arguments first: with any, the terminal is not touched.
  const auto answer = dialogue::answer_command_line(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (!answer.run_dialogue) return answer_arguments(answer);
  use_vector_target_set();
  const platform::ConsoleStreams consoles = platform::standard_streams();
  if ((consoles.input_is_terminal || consoles.output_is_terminal) &&
      !platform::terminal_places_cursor()) {
    return refuse_terminal_that_cannot_place_the_cursor();
  }

  // The requests of the one run of this process: the keyboard, SIGINT and the ticker post here.
  core::Requests requests;
  platform::install_signal_handlers(requests);
  runctl::RunControl run{.stdin_is_console = consoles.input_is_terminal,
                         .stdout_is_console = consoles.output_is_terminal,
                         .requests = &requests};
  const core::StepCheck step_check = runctl::step_check_of(run);

  dialogue::StandardStreams streams(consoles, step_check);
  // A screen that stops reading keeps the requests acting while it waits.
  platform::TerminalSession terminal(consoles, requests, [step_check] { step_check(); });
  console::ConsoleOutput out = console_output(terminal, streams);
  // A printer that keeps the program waiting leaves the user's requests acting meanwhile; once
  // the echo is switched off, its wait is given up.
  platform::PrinterDevice printer(platform::printer_path(), [step_check, &out] {
    step_check();
    return out.printer_echo();
  });
  out.set_printer(&printer);
  runctl::Keyboard keyboard(terminal, requests, step_check);
  console::ConsoleInput in(out, streams.input_keys(keyboard.buffer()), terminal.shown_screen(),
                           terminal.shown_presenter(), [&run] { runctl::interrupt_now(run); });

  core::SolveState state;
  runctl::SearchStatusDisplay status(state, terminal.status_line(), requests);
  dialogue::ProgramHost host(terminal, keyboard, status, streams.output());
  run.out = &out;
  run.key_wait = keyboard.closing_key_wait();
  run.host = &host;
  keyboard.start();

  console::ReportRenderer report(out);
  // The search's helpers, started at the first search that lends them work; the signals reach
  // the program's own thread alone.
  core::WorkerPool helpers(&platform::start_thread_without_signals);
  core::SolveContext ctx{step_check, &report};
  ctx.helpers = {&helpers, platform::search_threads() - 1};
  const auto searching = [&status](bool started) { status.searching(started); };
  dialogue::DialogueDriver driver{state, ctx, out, in, run, &platform::clock_reading, searching};
  dialogue::run_dialogue(driver);
}
