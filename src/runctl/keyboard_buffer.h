// keyboard_buffer.h: the keys the keyboard monitor let through, in the order typed, until an
// input line (or the closing key wait) takes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "console/key_source.h"
#include "core/step_check.h"
#include "runctl/run_control.h"

namespace equalg::runctl {

class KeyboardBuffer : public console::KeySource, public ClosingKeyWait {
 public:
  // requests: a reader takes no key while one is pending, and runs check between short waits.
  // discard_terminal throws away what the terminal holds typed ahead but not yet read.
  KeyboardBuffer(core::Requests& requests, const core::StepCheck& check,
                 std::function<void()> discard_terminal = {})
      : requests_(requests), check_(check), discard_terminal_(std::move(discard_terminal)) {}

  // Runs in the program's flow every short while that a reader waits for a key (a repaint
  // after the terminal was resized or the program continued after a stop).
  void set_idle_work(std::function<void()> work) { idle_work_ = std::move(work); }

  void push(console::Key key);
  void wake();  // a request was posted: let a waiting reader run step_check now
  // No key will come any more (the terminal has gone): once the keys already there are
  // taken, next_key ends the input and wait_for_key returns at once.
  void close();

  // Waits for a key, running step_check between short waits so that requests act while the
  // user types.
  std::optional<console::Key> next_key() override;
  bool key_waiting() override;

  void discard_typed_ahead() override;
  void wait_for_key() override;
  // Sleeps until a request or a key arrives, or a short time has passed (the pause).
  void wait_a_little();

 private:
  static constexpr auto kPollInterval = std::chrono::milliseconds(20);
  core::Requests& requests_;
  core::StepCheck check_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<console::Key> keys_;
  bool closed_ = false;
  std::function<void()> discard_terminal_;
  std::function<void()> idle_work_;
};

}  // namespace equalg::runctl
