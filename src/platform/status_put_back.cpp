// status_put_back.cpp: the status's put-back bytes, published for the signal handlers.
#include "platform/status_put_back.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/signals.h"

namespace equalg::platform {

namespace {

long now_ms() noexcept {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);  // async-signal-safe
  constexpr long kMsPerSecond = 1000;
  constexpr long kNsPerMs = 1'000'000;
  return static_cast<long>(t.tv_sec) * kMsPerSecond + t.tv_nsec / kNsPerMs;
}

}  // namespace

StatusPutBack::~StatusPutBack() {
  drop();
}

void StatusPutBack::prepare(std::string_view bytes) {
  const int next = published_.load() == 0 ? 1 : 0;
  bytes_[next].assign(bytes);
  published_.store(next);
  put_back_status_on_signals(this);
}

void StatusPutBack::drop() noexcept {
  published_.store(-1);
  no_status_on_signals(this);
}

int StatusPutBack::write_now(int wait_ms) const noexcept {
  const int index = published_.load();
  if (index < 0 || fd_ < 0) return wait_ms;
  const std::string& bytes = bytes_[index];
  const long start = now_ms();
  pollfd p{fd_, POLLOUT, 0};
  if (poll(&p, 1, wait_ms) > 0 && (p.revents & POLLOUT) != 0) {
    [[maybe_unused]] const ssize_t sent = write(fd_, bytes.data(), bytes.size());
  }
  return static_cast<int>(std::max(0L, wait_ms - (now_ms() - start)));
}

}  // namespace equalg::platform
