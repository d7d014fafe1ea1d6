// step_check.h: the check for user requests that runs before every step of the program.
// Header-only and inline: when nothing is pending it is one relaxed load and a branch.
#pragma once

#include <atomic>
#include <cstdint>

namespace equalg::runctl {

// Request bits, set by the keyboard monitor (or a signal handler), cleared by step_check.
enum RequestBit : std::uint32_t {
  kEchoRequest = 1u << 0,
  kPauseRequest = 1u << 1,
  kBreakRequest = 1u << 2,
  kRepaintRequest = 1u << 3,  // the terminal was resized or continued: draw it again
  kKeyboardGone = 1u << 4,    // the keyboard's terminal has gone: the input has ended
};

inline std::atomic<std::uint32_t> pending_requests{0};

// Acts on pending requests; installed by the run control at start. Does not return on a break.
using RequestHandler = void (*)();
inline RequestHandler request_handler = nullptr;

inline void post_request(RequestBit bit) noexcept {
  pending_requests.fetch_or(bit, std::memory_order_relaxed);
}

// True while the run is suspended by the pause key. Written only by step_check.
inline std::atomic<bool> paused{false};

// Ctrl+Break (or SIGINT): a break, or the end of a pause while paused. Async-signal-safe.
inline void ctrl_break_pressed() noexcept {
  post_request(paused.load(std::memory_order_relaxed) ? kPauseRequest : kBreakRequest);
}

// SIGWINCH or SIGCONT: a repaint at the next check, also during a search. Async-signal-safe.
inline void repaint_asked() noexcept {
  post_request(kRepaintRequest);
}

inline void step_check() {
  if (pending_requests.load(std::memory_order_relaxed) != 0) [[unlikely]] {
    if (request_handler != nullptr) request_handler();
  }
}

}  // namespace equalg::runctl
