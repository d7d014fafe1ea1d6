// poll_ticker.cpp: the ticker thread, started at the first bounded solve of a process and then
// kept for its life (it sleeps on a condition variable while no solve is attached), and the
// fork handlers that keep it sound in a child.
//
// fork() copies only the thread that calls it: in the child the ticker's thread is gone, and a
// lock another thread held stays held for ever. So the prepare handler takes both locks before
// the fork (no other thread of the library is then inside them), and in the child the handler
// releases them, leaves the parent's ticker (its condition variable may still count the
// vanished thread as a waiter) and wakes the solves of the forking thread itself, which go on
// in the child: their next step finds the ticker stale and attaches to a new one, started by
// the first attach of the child.
#include "library/poll_ticker.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace equalg::library {

struct Ticker {
  struct Attached {
    core::Requests* requests;
    pthread_t thread;  // the solve's own: after a fork only its thread's solves go on
  };

  std::mutex mutex;
  std::condition_variable attached;
  std::vector<Attached> solves;  // guarded by mutex; posted to only under it

  [[noreturn]] void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      attached.wait(lock, [this] { return !solves.empty(); });
      attached.wait_for(lock, kPollPeriod);
      for (const Attached& solve : solves) solve.requests->post(core::kPollRequest);
    }
  }
};

namespace {

// The library's process-wide state: the ticker of this process (null before the first bounded
// solve, after a fork in the child, and while no thread can be started), and the lock under
// which one is made. A ticker is never destroyed: its detached thread runs to the process's end.
std::mutex making;
std::atomic<Ticker*> current{nullptr};
bool fork_handlers_set = false;  // guarded by making
// After a thread could not be started, the next try waits this long: a failing start costs
// about as much as a small solve, and the limit that made it fail seldom lifts at once.
constexpr std::chrono::seconds kRetryAfter{1};
std::chrono::steady_clock::time_point next_try{};  // guarded by making

void before_fork() noexcept {
  making.lock();
  if (Ticker* t = current.load(std::memory_order_relaxed)) t->mutex.lock();
}

void after_fork_in_parent() noexcept {
  if (Ticker* t = current.load(std::memory_order_relaxed)) t->mutex.unlock();
  making.unlock();
}

void after_fork_in_child() noexcept {
  if (Ticker* t = current.load(std::memory_order_relaxed)) {
    for (const Ticker::Attached& solve : t->solves) {
      if (pthread_equal(solve.thread, pthread_self()) != 0) {
        solve.requests->post(core::kPollRequest);
      }
    }
    t->mutex.unlock();  // its solves detach from it under the lock
    current.store(nullptr, std::memory_order_relaxed);
  }
  making.unlock();
}

// The ticker of this process, started if there is none; null when no thread can be started.
Ticker* ticker() {
  if (Ticker* t = current.load(std::memory_order_acquire)) return t;
  const std::lock_guard lock(making);
  if (Ticker* t = current.load(std::memory_order_relaxed)) return t;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_try) return nullptr;
  if (!fork_handlers_set) {
    if (pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) != 0) return nullptr;
    fork_handlers_set = true;
  }
  Ticker* made = nullptr;
  try {
    made = new Ticker;
    std::thread([made] { made->run(); }).detach();
  } catch (const std::exception&) {  // a thread limit, or no memory for its stack
    delete made;
    next_try = now + kRetryAfter;
    return nullptr;
  }
  current.store(made, std::memory_order_release);
  return made;
}

Ticker* attach(core::Requests& requests) {
  Ticker* t = ticker();
  if (t == nullptr) return nullptr;
  bool first = false;
  {
    const std::lock_guard lock(t->mutex);
    first = t->solves.empty();
    t->solves.push_back({&requests, pthread_self()});
  }
  // Only a ticker with nothing attached waits to be woken; one that ticks is left to its
  // period (a notification would cut it short and poll every solve at once).
  if (first) t->attached.notify_one();
  return t;
}

void detach(Ticker* t, const core::Requests& requests) {
  const std::lock_guard lock(t->mutex);
  std::erase_if(t->solves, [&](const Ticker::Attached& s) { return s.requests == &requests; });
}

}  // namespace

PollScope::PollScope(core::Requests& requests) : requests_(requests), ticker_(attach(requests)) {}

PollScope::~PollScope() {
  if (ticker_ != nullptr) detach(ticker_, requests_);
}

bool PollScope::ticking() {
  if (ticker_ != nullptr && ticker_ == current.load(std::memory_order_acquire)) return true;
  if (ticker_ != nullptr) detach(ticker_, requests_);  // the parent's, left behind by a fork
  ticker_ = attach(requests_);
  return ticker_ != nullptr;
}

}  // namespace equalg::library
