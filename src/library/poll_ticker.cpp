// poll_ticker.cpp: the ticker thread, started at the first bounded solve and then kept for the
// life of the process (it sleeps on a condition variable while no solve is attached).
#include "library/poll_ticker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace equalg::library {
namespace {

struct Ticker {
  std::mutex mutex;
  std::condition_variable attached;
  std::vector<core::Requests*> solves;  // guarded by mutex; posted to only under it

  Ticker() { std::thread([this] { run(); }).detach(); }

  [[noreturn]] void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      attached.wait(lock, [this] { return !solves.empty(); });
      attached.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds));
      for (core::Requests* requests : solves) requests->post(core::kPollRequest);
    }
  }
};

// Never destroyed: the detached thread may outlive every static destructor.
Ticker& ticker() {
  static auto* const instance = new Ticker;
  return *instance;
}

}  // namespace

void attach_poll(core::Requests& requests) {
  Ticker& t = ticker();
  {
    const std::lock_guard lock(t.mutex);
    t.solves.push_back(&requests);
  }
  t.attached.notify_one();
}

void detach_poll(core::Requests& requests) {
  Ticker& t = ticker();
  const std::lock_guard lock(t.mutex);
  t.solves.erase(std::remove(t.solves.begin(), t.solves.end(), &requests), t.solves.end());
}

}  // namespace equalg::library
