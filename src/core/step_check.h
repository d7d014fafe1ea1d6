// step_check.h: the check for requests that runs before every step of the program.
// When nothing is pending it is one relaxed load and a branch.
#pragma once

#include <atomic>
#include <cstdint>

namespace equalg::core {

// Request bits: set asynchronously (the keyboard thread, a signal handler, a timer), taken by
// the handler of step_check.
enum RequestBit : std::uint32_t {
  kEchoRequest = 1u << 0,
  kPauseRequest = 1u << 1,
  kBreakRequest = 1u << 2,
  kPollRequest = 1u << 3,     // a caller's own check is due (a deadline, a cancellation)
  kStatusRequest = 1u << 4,   // the status of a long search is due
  kRepaintRequest = 1u << 5,  // the terminal was resized or continued: draw it again
  kKeyboardGone = 1u << 6,    // the keyboard's terminal has gone: the input has ended
};

// The requests of one run (or one solve).
struct Requests {
  std::atomic<std::uint32_t> pending{0};
  std::atomic<bool> paused{false};  // written only by the taker of requests

  void post(RequestBit bit) noexcept { pending.fetch_or(bit, std::memory_order_relaxed); }
  // Takes bit away; whether it was set.
  bool take(RequestBit bit) noexcept {
    return (pending.fetch_and(~bit, std::memory_order_relaxed) & bit) != 0;
  }
  // Ctrl+Break (or SIGINT): a break, or the end of a pause while paused. Async-signal-safe.
  void ctrl_break_pressed() noexcept {
    post(paused.load(std::memory_order_relaxed) ? kPauseRequest : kBreakRequest);
  }
};

// What step_check does: a load of the pending bits; when any is set, the owner's handler takes
// them. The handler may not return: a break ends the run, a cancelled solve throws.
class StepCheck {
 public:
  using Handler = void (*)(void* owner);

  StepCheck() = default;  // nothing is ever pending
  StepCheck(Requests& requests, Handler handler, void* owner)
      : pending_(&requests.pending), handler_(handler), owner_(owner) {}

  void operator()() const {
    if (pending_->load(std::memory_order_relaxed) != 0) [[unlikely]]
      handler_(owner_);
  }

 private:
  static constexpr void ignore(void* /*owner*/) {}
  static inline const std::atomic<std::uint32_t> kNeverPending{0};

  const std::atomic<std::uint32_t>* pending_ = &kNeverPending;
  Handler handler_ = &ignore;
  void* owner_ = nullptr;
};

}  // namespace equalg::core
