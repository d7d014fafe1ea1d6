// main.cpp: the equalg program: decides once which streams are the console, wires the screen,
// the keyboard, the printer and the run control, and runs the dialogue.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "console/buffered_sink.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "console/flush_before_keys.h"
#include "console/redirected_keys.h"
#include "console/screen_model.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "core/step_check.h"
#include "dialogue/dialogue_driver.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/renderer.h"
#include "platform/signals.h"
#include "platform/streams.h"
#include "platform/terminal.h"
#include "runctl/keyboard_buffer.h"
#include "runctl/keyboard_monitor.h"
#include "runctl/run_control.h"

namespace {

using namespace equalg;

// The terminal as the screen: its size at start, fixed for the run. After SIGWINCH or SIGCONT
// the terminal may show anything, so the next present repaints it whole.
struct Screen : console::ScreenPresenter {
  explicit Screen(int fd) : Screen(fd, platform::terminal_size(fd)) {}
  Screen(int fd, platform::TerminalSize size) : model(size.rows, size.cols), renderer(fd) {}

  void present(console::ScreenModel& screen) override {
    if (platform::take_repaint_request()) renderer.invalidate();
    renderer.present(screen);
  }
  // While the program waits for input: a resized or continued terminal is drawn again at once.
  void repaint_if_asked() {
    if (!platform::take_repaint_request()) return;
    renderer.invalidate();
    renderer.present(model);
  }

  console::ScreenModel model;
  platform::TerminalRenderer renderer;
};

// The requests of the one run of this process. SIGINT is process-wide, so its target is too.
core::Requests run_requests;

void sigint_break() { run_requests.ctrl_break_pressed(); }

}  // namespace

int main() {
  const bool stdin_is_console = platform::is_terminal(STDIN_FILENO);
  const bool stdout_is_console = platform::is_terminal(STDOUT_FILENO);

  platform::install_signal_handlers(&sigint_break);

  runctl::RunControl run;
  run.requests = &run_requests;
  const core::StepCheck step_check = runctl::step_check_of(run);

  // Where the dialogue's output goes, and which screen shows a line while it is typed: the
  // terminal when only standard output is redirected, nothing when neither stream is the
  // console (the terminal is then not touched at all).
  std::unique_ptr<Screen> screen;
  std::unique_ptr<Screen> echo_screen;
  int screen_fd = -1;
  platform::FdSink stdout_sink(STDOUT_FILENO);
  // A redirected standard output is written in few large writes, flushed wherever a reader of
  // it may be waiting: before a read of the input, before a wait for a key, while paused, at
  // the ending. A program that drives the dialogue through pipes sees every prompt first.
  console::BufferedSink stdout_buffer(stdout_sink);
  std::optional<console::ConsoleOutput> out;
  if (stdout_is_console) {
    screen_fd = STDOUT_FILENO;
    screen = std::make_unique<Screen>(screen_fd);
    out.emplace(screen->model, screen.get());
  } else {
    out.emplace(stdout_buffer);
    if (stdin_is_console) {
      // Standard input may be open for reading only: draw on the terminal opened afresh.
      screen_fd = platform::open_terminal();
      if (screen_fd >= 0) echo_screen = std::make_unique<Screen>(screen_fd);
    }
  }
  platform::PrinterDevice printer(platform::printer_path());
  out->set_printer(&printer);

  // Raw mode only while the keyboard is the input (also with no terminal to draw on); the
  // restore also puts the screen's modes (scrolling region, cursor) back.
  std::optional<platform::RawMode> raw_mode;
  if (stdin_is_console || screen_fd >= 0) {
    raw_mode.emplace(stdin_is_console ? STDIN_FILENO : -1, screen_fd);
  }

  // Keys: the monitor reads the keyboard; a redirected input is read a byte at a time.
  Screen* shown = screen ? screen.get() : echo_screen.get();
  runctl::KeyboardBuffer keyboard(run_requests, step_check,
                                  [] { platform::discard_input(STDIN_FILENO); });
  if (shown != nullptr) keyboard.set_idle_work([shown] { shown->repaint_if_asked(); });
  std::optional<runctl::KeyboardMonitor> monitor;
  platform::ByteReader stdin_bytes(STDIN_FILENO);
  console::RedirectedKeys redirected([&stdin_bytes, &stdout_buffer, shown, step_check] {
    if (!stdin_bytes.holds_bytes()) stdout_buffer.flush();
    return stdin_bytes.next([shown, step_check] {
      step_check();
      if (shown != nullptr) shown->repaint_if_asked();
    });
  });
  console::FlushBeforeKeys typed(keyboard, stdout_buffer);
  console::KeySource& keys = stdin_is_console ? static_cast<console::KeySource&>(typed)
                                              : static_cast<console::KeySource&>(redirected);
  console::ConsoleInput in(*out, keys, shown ? &shown->model : nullptr, shown,
                           [&run] { runctl::interrupt_now(run); });

  run.stdin_is_console = stdin_is_console;
  run.stdout_is_console = stdout_is_console;
  run.out = &*out;
  run.key_wait = stdin_is_console ? &keyboard : nullptr;
  run.wake_while_paused = [&keyboard, &stdout_buffer] {
    stdout_buffer.flush();
    keyboard.wait_a_little();
  };
  run.restore_system = [&raw_mode] {
    if (raw_mode) raw_mode->restore();
  };
  run.exit_process = [&stdout_buffer](int status) {
    stdout_buffer.flush();
    std::_Exit(status);
  };

  if (stdin_is_console) {
    monitor.emplace(STDIN_FILENO, run_requests, keyboard);
    monitor->start();
  }

  core::SolveState state;
  core::SolveContext ctx{step_check, &*out};
  dialogue::DialogueDriver driver{state, ctx, *out, in, run,
                                  [] { return platform::clock_reading(); }};
  dialogue::run_dialogue(driver);
}
