// worker_pool.cpp: the threads of the pool, each waiting for a work to be lent and helping each
// work once.
#include "core/worker_pool.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cstring>
#include <exception>

namespace equalg::core {

int threads_setting(const char* text) noexcept {
  if (text == nullptr) return 1;
  const char* end = text + std::strlen(text);
  long long value = 0;
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc{} || stop != end || stop == text || value < 1) return 1;
  return static_cast<int>(std::min<long long>(value, kMostThreads));
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  lent_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

int WorkerPool::lend(const std::shared_ptr<HelperWork>& work, int helpers) {
  std::unique_lock lock(mutex_);
  if (forked_ || work_ != nullptr || helpers <= 0) return 0;
  while (!start_failed_ && static_cast<int>(threads_.size()) < helpers) {
    // The start itself never throws: the owner's hook around it (the program's signal mask)
    // is then always undone.
    bool failed = false;
    const auto make = [this, &failed]() noexcept {
      try {
        threads_.emplace_back([this] { serve(); });
      } catch (const std::exception&) {  // std::system_error: a thread limit; bad_alloc
        failed = true;
      }
    };
    try {
      if (start_ != nullptr) {
        start_(make);
      } else {
        make();
      }
    } catch (const std::exception&) {  // bad_alloc: no room for the hook's function
      failed = true;
    }
    start_failed_ = failed;
  }
  const int lent = std::min(helpers, static_cast<int>(threads_.size()));
  if (lent == 0) return 0;
  work_ = work;
  seats_ = lent;
  ++lendings_;
  lock.unlock();
  lent_.notify_all();
  return lent;
}

void WorkerPool::withdraw(const HelperWork& work) {
  const std::lock_guard lock(mutex_);
  if (work_.get() == &work) {
    work_.reset();
    seats_ = 0;
  }
}

void WorkerPool::serve() {
  // The working values of the filter are binary64 roundings to nearest: the default
  // environment, whatever the thread that started this one had.
  std::fesetenv(FE_DFL_ENV);
  std::uint64_t helped = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    lent_.wait(lock, [&] { return stop_ || (seats_ > 0 && lendings_ != helped); });
    if (stop_) return;
    helped = lendings_;
    --seats_;
    std::shared_ptr<HelperWork> work = work_;
    lock.unlock();
    work->help();
    work.reset();  // the owner may be done with it: the last one frees it, outside the lock
    lock.lock();
  }
}

void WorkerPool::before_fork() noexcept { mutex_.lock(); }

void WorkerPool::after_fork_in_parent() noexcept { mutex_.unlock(); }

void WorkerPool::after_fork_in_child() noexcept {
  forked_ = true;
  if (work_ != nullptr) work_->helpers_gone();
  seats_ = 0;
  mutex_.unlock();
}

}  // namespace equalg::core
