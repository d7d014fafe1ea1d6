// signals.h: what the program's signals do. The handlers only set flags and put the terminal
// back (RawMode's prepared restore); everything else happens in the program's own flow.
#pragma once

#include <functional>

namespace equalg::platform {

// For the whole run:
//   SIGINT   calls on_interrupt, which must be async-signal-safe (an atomic flag); installed
//            without SA_RESTART, so a blocked read returns EINTR and the break is acted on;
//   SIGPIPE  ignored: a write to a pipe whose reader has gone fails with EPIPE instead;
//   SIGTERM, SIGHUP, SIGQUIT  the terminal put back, then the signal's default action (the end);
//   SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL  the same (the default action may dump core);
//   SIGTSTP  the terminal put back, then stopped as by default (raw mode again at once where
//            the kernel drops the stop: an orphaned process group);
//   SIGCONT  raw mode again, and a repaint asked for;
//   SIGWINCH a repaint asked for.
// A repaint asked for also calls on_repaint (async-signal-safe, may be null), so that a
// program busy computing learns of it at its next check.
void install_signal_handlers(void (*on_interrupt)(), void (*on_repaint)() = nullptr);

// Whether a repaint was asked for since the last call (SIGCONT, SIGWINCH); clears the request.
bool take_repaint_request();

// Runs start (which creates a thread) with the program's signals blocked in the calling
// thread, then unblocks them again: the new thread inherits the blocked set from its first
// instruction on, so the signals always reach the main thread and interrupt its waits.
void start_thread_without_signals(const std::function<void()>& start);

}  // namespace equalg::platform
