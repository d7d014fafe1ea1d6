// worker_pool.h: threads started once and lent to one piece of work at a time. A factor search
// lends them the filter's verdicts ahead of its walk and takes them back when it ends; its own
// thread keeps everything that decides a result, so no result depends on the helpers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace equalg::core {

// Work that helper threads do beside its owner's thread. Every helper lent to it calls help()
// once; help() returns when the owner has no more use for it (the owner says so to its work,
// then withdraws it from the pool).
class HelperWork {
 public:
  virtual ~HelperWork() = default;
  virtual void help() = 0;
  // The helpers are gone for good (a fork left them behind in the parent): the owner is on
  // its own, and may be told so from any thread, or in the child of a fork.
  virtual void helpers_gone() noexcept = 0;
};

// The most threads a solve may be set to use, its own included: the filter's batches ahead of
// one walk, judged in the grid's order, keep no more busy.
inline constexpr int kMostThreads = 8;

// The threads a solve uses, its own included, from the setting's text (EQUALG_THREADS; null
// when unset): a whole number from 1 up, at most kMostThreads; unset, empty or anything else:
// 1, the solve's own thread alone. (On the equations measured, helpers gain little beside the
// processors they keep busy, so they are used only when asked for.)
int threads_setting(const char* text) noexcept;

class WorkerPool {
 public:
  // How a thread is started: start() called with the function that makes the std::thread (the
  // program blocks its signals around it, so that they reach its own thread). Null: plainly.
  using ThreadStart = void (*)(const std::function<void()>& start);

  explicit WorkerPool(ThreadStart start = nullptr) : start_(start) {}
  // Stops the threads and joins them; no work may be lent then.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Lends up to `helpers` threads to work, starting those missing (they stay for later works):
  // how many may help, 0 when another work has them, when no thread can be started, or in
  // the child of a fork. A thread that begins to help does so while the work is lent.
  int lend(const std::shared_ptr<HelperWork>& work, int helpers);
  // No further thread begins to help work; those helping return as work tells them.
  void withdraw(const HelperWork& work);

  // pthread_atfork's three handlers, which the owner registers: the lock taken across the
  // fork, so that the child finds it free; in the child the threads are gone, the work lent
  // is told so, and the pool lends no more (its condition variable may count the vanished
  // threads as waiters: it is never used again, and the pool is never destroyed there).
  void before_fork() noexcept;
  void after_fork_in_parent() noexcept;
  void after_fork_in_child() noexcept;

 private:
  void serve();  // a thread's loop: each work lent, helped once

  ThreadStart start_;
  std::mutex mutex_;
  std::condition_variable lent_;
  std::vector<std::thread> threads_;   // guarded by mutex_
  std::shared_ptr<HelperWork> work_;   // the work lent, if any
  std::uint64_t lendings_ = 0;         // works lent so far: a thread helps each once
  int seats_ = 0;                      // threads that may still begin to help work_
  bool stop_ = false;
  bool forked_ = false;                // the child of a fork: the threads are gone
  bool start_failed_ = false;          // a thread could not be started: none is tried again
};

}  // namespace equalg::core
