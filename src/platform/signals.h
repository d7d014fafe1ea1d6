// signals.h: what the program's signals do. The handlers only post requests and put the
// terminal back (RawMode's prepared restore); everything else happens in the program's flow.
//
// Process-wide state. A signal handler reaches only what is global, so the program keeps here,
// and nowhere else, the three things its handlers must see; all are set and cleared in the
// program's flow and only read in a handler, each one atomic pointer:
//   - the run's requests (install_signal_handlers): SIGINT posts the break there, SIGWINCH and
//     SIGCONT the repaint, which the step check takes wherever the program is;
//   - the RawMode in force (its constructor registers it, restore() takes it back): what
//     SIGTERM, SIGHUP, SIGTSTP and a program gone wrong put back, and SIGCONT switches on again;
//   - the StatusPutBack of a long search's status while one shows (prepare registers it, drop
//     takes it back): what those same signals put away first, before the modes go back.
// Every other object of the program is owned by main and handed to those that use it.
#pragma once

#include <functional>

#include "core/step_check.h"

namespace equalg::platform {

class RawMode;
class StatusPutBack;

// For the whole run:
//   SIGINT   requests.ctrl_break_pressed(); installed without SA_RESTART, so a blocked read
//            returns EINTR and the break is acted on;
//   SIGPIPE  ignored: a write to a pipe whose reader has gone fails with EPIPE instead;
//   SIGTERM, SIGHUP, SIGQUIT  the terminal put back, then the signal's default action (the end);
//   SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL  the same (the default action may dump core);
//   SIGTSTP  the terminal put back, then stopped as by default (raw mode again at once where
//            the kernel drops the stop: an orphaned process group);
//   SIGCONT  raw mode again, and kRepaintRequest posted;
//   SIGWINCH kRepaintRequest posted.
// requests must live as long as the process.
void install_signal_handlers(core::Requests& requests);

// The RawMode the signal handlers put back from now on (the latest one made), and the end of
// that once it has restored the terminal itself: mode stops being the one, if it still is.
void restore_on_signals(RawMode* mode) noexcept;
void no_restore_on_signals(RawMode* mode) noexcept;

// The status the signal handlers put away from now on, and the end of that once the status is
// away: status stops being the one, if it still is.
void put_back_status_on_signals(StatusPutBack* status) noexcept;
void no_status_on_signals(StatusPutBack* status) noexcept;

// What the handlers do with those: the status put away, then the RawMode's suspend() (SIGTSTP,
// and before every ending signal), together within kRestoreWaitMs; the RawMode's reapply()
// (SIGCONT). Nothing for what there is none of. Async-signal-safe.
void suspend_terminal_for_signal() noexcept;
void reapply_terminal_for_signal() noexcept;

// Runs start (which creates a thread) with the program's signals blocked in the calling
// thread, then unblocks them again: the new thread inherits the blocked set from its first
// instruction on, so the signals always reach the main thread and interrupt its waits.
void start_thread_without_signals(const std::function<void()>& start);

}  // namespace equalg::platform
