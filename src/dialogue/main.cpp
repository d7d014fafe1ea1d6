// main.cpp: the equalg program: decides once which streams are the console, wires the screen,
// the keyboard, the printer and the run control, and runs the dialogue.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "console/buffered_sink.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "console/flush_before_keys.h"
#include "console/redirected_keys.h"
#include "console/report_renderer.h"
#include "console/screen_model.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "core/step_check.h"
#include "dialogue/command_line.h"
#include "dialogue/dialogue_driver.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/renderer.h"
#include "platform/signals.h"
#include "platform/status_line.h"
#include "platform/streams.h"
#include "platform/terminal.h"
#include "runctl/keyboard_buffer.h"
#include "runctl/keyboard_monitor.h"
#include "runctl/run_control.h"
#include "runctl/search_status.h"

namespace {

using namespace equalg;

// The terminal as the screen: its size at start, fixed for the run. After SIGWINCH or SIGCONT
// the terminal may show anything, so the next present repaints it whole.
struct Screen : console::ScreenPresenter {
  explicit Screen(int fd) : Screen(fd, platform::terminal_size(fd)) {}
  Screen(int fd, platform::TerminalSize size) : model(size.rows, size.cols), renderer(fd) {
    // The screen's characters in the locale's character set, when that is not UTF-8.
    static const std::optional<platform::TerminalGlyphs> glyphs = platform::glyphs_for_locale();
    if (glyphs) renderer.set_glyphs(&*glyphs);
  }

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
// SIGWINCH or SIGCONT: a repaint at the next check, also during a search.
void repaint_asked() { run_requests.post(core::kRepaintRequest); }

}  // namespace

int main(int argc, char** argv) {
  platform::reserve_standard_descriptors();
  // Arguments first: with any, the terminal is not touched.
  const auto answer = dialogue::answer_command_line(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (!answer.run_dialogue) {
    const int failed = platform::write_all(STDOUT_FILENO, answer.out) |
                       platform::write_all(STDERR_FILENO, answer.err);
    return failed != 0 && answer.status == 0 ? 1 : answer.status;
  }

  const bool stdin_is_console = platform::is_terminal(STDIN_FILENO);
  const bool stdout_is_console = platform::is_terminal(STDOUT_FILENO);
  // The screen is drawn with cursor placement and a scrolling region: on a terminal without
  // them it would be garbage. One line and status 1 instead, before anything is drawn.
  if ((stdin_is_console || stdout_is_console) && !platform::terminal_places_cursor()) {
    static_cast<void>(
        platform::write_all(STDERR_FILENO,
                            "equalg: this terminal (TERM=dumb) cannot place the cursor; use one "
                            "that can, or redirect both standard input and output\n"));
    return 1;
  }

  platform::install_signal_handlers(&sigint_break, &repaint_asked);

  runctl::RunControl run;
  run.requests = &run_requests;
  const core::StepCheck step_check = runctl::step_check_of(run);

  // Where the dialogue's output goes, and which screen shows a line while it is typed: the
  // terminal when only standard output is redirected, nothing when neither stream is the
  // console (the terminal is then not touched at all).
  std::unique_ptr<Screen> screen;
  std::unique_ptr<Screen> echo_screen;
  int screen_fd = -1;
  // A reader that lags leaves the user's requests (SIGINT above all) acting meanwhile.
  platform::FdSink stdout_sink(STDOUT_FILENO, STDERR_FILENO, [step_check] { step_check(); });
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
  // A printer that keeps the program waiting leaves the user's requests acting meanwhile.
  platform::PrinterDevice printer(platform::printer_path(), [step_check] { step_check(); });
  out->set_printer(&printer);

  // The keyboard the monitor watches: standard input when it is the terminal; else the
  // terminal the program draws on, if any, whose keys other than the requests go nowhere
  // (the input is the redirected stream), so that the terminal's own echo does not write
  // them into the screen and Ctrl+Break, the pause key and Ctrl+PrtSc act.
  int keyboard_fd = -1;
  if (stdin_is_console) {
    keyboard_fd = STDIN_FILENO;
  } else if (stdout_is_console) {
    keyboard_fd = platform::open_terminal_for_keys(STDOUT_FILENO);
  }

  // Raw mode on the watched keyboard (also with no terminal to draw on); the restore also puts
  // the screen's modes (scrolling region, cursor) back.
  std::optional<platform::RawMode> raw_mode;
  if (keyboard_fd >= 0 || screen_fd >= 0) raw_mode.emplace(keyboard_fd, screen_fd);

  // Keys: the monitor reads the keyboard; a redirected input is read a byte at a time.
  Screen* shown = screen ? screen.get() : echo_screen.get();
  runctl::KeyboardBuffer keyboard(run_requests, step_check,
                                  [keyboard_fd] { platform::discard_input(keyboard_fd); });
  if (!stdin_is_console) keyboard.drop_all_keys();
  if (shown != nullptr) {
    keyboard.set_idle_work([shown] { shown->repaint_if_asked(); });
    keyboard.set_overflow_bell([shown] {
      shown->model.bell();
      shown->present(shown->model);
    });
  }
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
  if (shown != nullptr) run.repaint = [shown] { shown->repaint_if_asked(); };
  run.restore_system = [&raw_mode] {
    if (raw_mode) raw_mode->restore();
  };
  run.exit_process = [&stdout_buffer, &run](int status) {
    if (!run.output_abandoned) stdout_buffer.flush();
    std::_Exit(status);
  };

  if (keyboard_fd >= 0) {
    monitor.emplace(keyboard_fd, run_requests, keyboard);
    monitor->start();
  }

  core::SolveState state;
  console::ReportRenderer report(*out);
  core::SolveContext ctx{step_check, &report};
  dialogue::DialogueDriver driver{state, ctx, *out, in, run,
                                  [] { return platform::clock_reading(); }};

  // A search that lasts shows its status: over the last row of the screen the program draws,
  // or on standard error when the program draws on no terminal and that is one. It never
  // changes the dialogue's bytes or the screen model.
  platform::StatusLine status;
  std::optional<runctl::StatusTicker> ticker;
  if (platform::status_wanted()) {
    if (shown != nullptr) {  // the screen, or the terminal that shows the typed lines
      status = platform::StatusLine(shown->renderer, shown->model);
    } else if (platform::is_terminal(STDERR_FILENO)) {
      status = platform::StatusLine(STDERR_FILENO);
    }
    if (status.width() > 0) ticker.emplace(run_requests);
  }
  if (ticker) {
    driver.searching = [&ticker, &status](bool started) {
      if (started) {
        ticker->search_started();
      } else {
        ticker->search_ended();
        status.clear();
      }
    };
    run.show_status = [&ticker, &status, &state] {
      // A pause freezes the screen, the status included.
      if (ticker->searching() && !run_requests.paused.load(std::memory_order_relaxed)) {
        status.show(runctl::search_status(state, ticker->seconds(), status.width()));
      }
    };
    run.clear_status = [&ticker, &status] {
      ticker->search_ended();
      status.clear();
    };
  }
  dialogue::run_dialogue(driver);
}
