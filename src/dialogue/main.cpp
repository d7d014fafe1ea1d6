// main.cpp: the equalg program: decides once which streams are the console, wires the screen,
// the keyboard, the printer and the run control, and runs the dialogue.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/redirected_keys.h"
#include "console/screen_model.h"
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
#include "runctl/step_check.h"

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

}  // namespace

int main() {
  platform::reserve_standard_descriptors();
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

  platform::install_signal_handlers(&runctl::ctrl_break_pressed, &runctl::repaint_asked);

  // Where the dialogue's output goes, and which screen shows a line while it is typed: the
  // terminal when only standard output is redirected, nothing when neither stream is the
  // console (the terminal is then not touched at all).
  std::unique_ptr<Screen> screen;
  std::unique_ptr<Screen> echo_screen;
  int screen_fd = -1;
  // A reader that lags leaves the user's requests (SIGINT above all) acting meanwhile.
  platform::FdSink stdout_sink(STDOUT_FILENO, STDERR_FILENO, [] { runctl::step_check(); });
  std::optional<console::ConsoleOutput> out;
  if (stdout_is_console) {
    screen_fd = STDOUT_FILENO;
    screen = std::make_unique<Screen>(screen_fd);
    out.emplace(screen->model, screen.get());
  } else {
    out.emplace(stdout_sink);
    if (stdin_is_console) {
      // Standard input may be open for reading only: draw on the terminal opened afresh.
      screen_fd = platform::open_terminal();
      if (screen_fd >= 0) echo_screen = std::make_unique<Screen>(screen_fd);
    }
  }
  // A printer that keeps the program waiting leaves the user's requests acting meanwhile.
  platform::PrinterDevice printer(platform::printer_path(), [] { runctl::step_check(); });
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
  runctl::KeyboardBuffer keyboard([keyboard_fd] { platform::discard_input(keyboard_fd); });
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
  console::RedirectedKeys redirected([&stdin_bytes, shown] {
    return stdin_bytes.next([shown] {
      runctl::step_check();
      if (shown != nullptr) shown->repaint_if_asked();
    });
  });
  console::KeySource& keys = stdin_is_console ? static_cast<console::KeySource&>(keyboard)
                                              : static_cast<console::KeySource&>(redirected);
  console::ConsoleInput in(*out, keys, shown ? &shown->model : nullptr, shown);

  runctl::RunControl run;
  run.stdin_is_console = stdin_is_console;
  run.stdout_is_console = stdout_is_console;
  run.out = &*out;
  run.key_wait = stdin_is_console ? &keyboard : nullptr;
  run.wake_while_paused = [&keyboard] { keyboard.wait_a_little(); };
  if (shown != nullptr) run.repaint = [shown] { shown->repaint_if_asked(); };
  run.restore_system = [&raw_mode] {
    if (raw_mode) raw_mode->restore();
  };
  run.exit_process = [](int status) { std::_Exit(status); };
  runctl::install(run);

  if (keyboard_fd >= 0) {
    monitor.emplace(keyboard_fd, keyboard);
    monitor->start();
  }

  dialogue::SolveState state;
  dialogue::DialogueDriver driver{state, *out, in, run, [] { return platform::clock_reading(); }};
  dialogue::run_dialogue(driver);
}
