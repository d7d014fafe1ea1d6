// signals.cpp: the handlers (requests posted, the terminal put back) and the state they see.
#include "platform/signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>

#include "platform/status_put_back.h"
#include "platform/terminal.h"

namespace equalg::platform {

namespace {

// The process-wide state that signals.h describes.
std::atomic<core::Requests*> signal_requests{nullptr};
std::atomic<RawMode*> signal_terminal{nullptr};
std::atomic<StatusPutBack*> signal_status{nullptr};

void ask_for_repaint() {
  if (core::Requests* requests = signal_requests.load()) requests->post(core::kRepaintRequest);
}

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void on_sigint(int) {
  if (core::Requests* requests = signal_requests.load()) requests->ctrl_break_pressed();
}

// Installed with SA_RESETHAND and SA_NODEFER: inside the handler the action is already the
// default one and the signal is not blocked, so raising it again ends the process here.
void on_ending_signal(int signal_number) {
  suspend_terminal_for_signal();
  raise(signal_number);
}

// The handlers below call into the terminal, which may set errno: the code they interrupt
// may be between a failed call and its errno test.
void on_sigtstp(int) {
  const int saved_errno = errno;
  suspend_terminal_for_signal();
  // Stop as the default action would: the stop happens inside raise, once SIGTSTP is
  // unblocked; after SIGCONT this handler is put back for the next stop.
  install(SIGTSTP, SIG_DFL, 0);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  install(SIGTSTP, on_sigtstp, SA_RESTART);
  // In an orphaned process group the kernel drops the stop and no SIGCONT follows: raw mode
  // again here (after a real stop SIGCONT has already done it, and this sets them again).
  reapply_terminal_for_signal();
  ask_for_repaint();
  errno = saved_errno;
}

void on_sigcont(int) {
  const int saved_errno = errno;
  reapply_terminal_for_signal();
  ask_for_repaint();
  errno = saved_errno;
}

void on_sigwinch(int) {
  ask_for_repaint();
}

}  // namespace

void install_signal_handlers(core::Requests& requests) {
  signal_requests.store(&requests);
  install(SIGINT, on_sigint, 0);  // no SA_RESTART: a blocked read must see the interrupt
  install(SIGPIPE, SIG_IGN, 0);
  install(SIGTERM, on_ending_signal, SA_RESETHAND | SA_NODEFER);
  install(SIGHUP, on_ending_signal, SA_RESETHAND | SA_NODEFER);
  install(SIGQUIT, on_ending_signal, SA_RESETHAND | SA_NODEFER);  // only from kill: ISIG is off
  // A program gone wrong (an assertion, std::terminate, a bad access or instruction) leaves
  // the terminal as it found it too; the default action follows, so a core dump still can.
  for (int signal_number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    install(signal_number, on_ending_signal, SA_RESETHAND | SA_NODEFER);
  }
  install(SIGTSTP, on_sigtstp, SA_RESTART);
  install(SIGCONT, on_sigcont, SA_RESTART);
  install(SIGWINCH, on_sigwinch, SA_RESTART);
}

void restore_on_signals(RawMode* mode) noexcept {
  signal_terminal.store(mode);
}

void no_restore_on_signals(RawMode* mode) noexcept {
  signal_terminal.compare_exchange_strong(mode, nullptr);
}

void put_back_status_on_signals(StatusPutBack* status) noexcept {
  signal_status.store(status);
}

void no_status_on_signals(StatusPutBack* status) noexcept {
  signal_status.compare_exchange_strong(status, nullptr);
}

void suspend_terminal_for_signal() noexcept {
  // The status first, while the terminal still takes the program's own bytes; one wait for
  // both: a terminal that took nothing for the status is not waited for again.
  int wait_ms = kRestoreWaitMs;
  if (const StatusPutBack* status = signal_status.load()) wait_ms = status->write_now(wait_ms);
  if (RawMode* mode = signal_terminal.load()) mode->suspend(wait_ms);
}

void reapply_terminal_for_signal() noexcept {
  if (RawMode* mode = signal_terminal.load()) mode->reapply();
}

void start_thread_without_signals(const std::function<void()>& start) {
  sigset_t set;
  sigset_t before;
  sigemptyset(&set);
  for (int signal_number : kHandledSignals) sigaddset(&set, signal_number);
  pthread_sigmask(SIG_BLOCK, &set, &before);
  start();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace equalg::platform
