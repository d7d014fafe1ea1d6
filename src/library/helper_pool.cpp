// helper_pool.cpp: the process's pool of helper threads, made at the first solve that asks for
// helpers and never destroyed: its threads wait on a condition variable between solves and end
// with the process, so that neither exit() nor an interpreter's end (daemon threads may still
// be solving) waits for them. Like the ticker, this file talks to the operating system itself
// (the fork handlers): the library uses nothing of the program's platform layer.
//
// fork() copies only the thread that calls it. The prepare handler takes the pool's lock (no
// helper is then handed a work, none is inside the lock); in the child the handler tells the
// work lent, if any, that its helpers are gone, frees the lock and forgets the parent's pool,
// which is left as it is: the child's first solve with helpers makes a pool of its own.
#include "library/helper_pool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "core/worker_pool.h"

namespace equalg::library {

namespace {

std::mutex making;
std::atomic<core::WorkerPool*> current{nullptr};
bool fork_handlers_set = false;  // guarded by making

void before_fork() noexcept {
  making.lock();
  if (core::WorkerPool* made = current.load(std::memory_order_relaxed)) made->before_fork();
}

void after_fork_in_parent() noexcept {
  if (core::WorkerPool* made = current.load(std::memory_order_relaxed)) {
    made->after_fork_in_parent();
  }
  making.unlock();
}

void after_fork_in_child() noexcept {
  if (core::WorkerPool* made = current.load(std::memory_order_relaxed)) {
    made->after_fork_in_child();
    current.store(nullptr, std::memory_order_relaxed);
  }
  making.unlock();
}

// The pool of this process, made if there is none; null when it cannot be.
core::WorkerPool* process_pool() {
  if (core::WorkerPool* made = current.load(std::memory_order_acquire)) return made;
  const std::lock_guard lock(making);
  if (core::WorkerPool* made = current.load(std::memory_order_relaxed)) return made;
  if (!fork_handlers_set) {
    if (pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) != 0) {
      return nullptr;
    }
    fork_handlers_set = true;
  }
  core::WorkerPool* made = nullptr;
  try {
    made = new core::WorkerPool;  // its threads start when a solve first lends them work
  } catch (const std::exception&) {
    return nullptr;
  }
  current.store(made, std::memory_order_release);
  return made;
}

}  // namespace

core::Helpers helpers_for_solve(std::optional<int> threads) {
  const int count = threads ? *threads : core::threads_setting(std::getenv("EQUALG_THREADS"));
  if (count <= 1) return {};
  core::WorkerPool* helpers = process_pool();
  if (helpers == nullptr) return {};
  return {helpers, std::min(count, core::kMostThreads) - 1};
}

}  // namespace equalg::library
