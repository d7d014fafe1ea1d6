// keyboard_buffer.h: the keys the keyboard monitor let through, in the order typed, until an
// input line (or the closing key wait) takes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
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

  // At most this many keys wait; the old keyboard held a few and beeped when full. 64 Ki keys
  // keep a pasted input file of some hundred equations working.
  static constexpr std::size_t kCapacity = std::size_t{64} * 1024;

  // Rings the bell, once for all the keys dropped while the buffer was full; run in the
  // program's flow when the input next takes or waits for a key.
  void set_overflow_bell(std::function<void()> bell) { overflow_bell_ = std::move(bell); }

  // No key is kept: the input is another stream, and of the keyboard only the monitor's
  // requests count. Before the monitor starts.
  void drop_all_keys() { drop_all_ = true; }

  // Queues the key, or drops it: from kCapacity keys waiting until only half as many wait,
  // and when the keys typed ahead were discarded since begin_batch.
  void push(console::Key key);
  // The monitor, before each read of the terminal: the keys it pushes from what it reads are
  // typed ahead of any discard that comes before they are pushed.
  void begin_batch();
  // Whether the keys typed ahead were discarded since begin_batch (the bytes in hand and a
  // sequence half decoded belong to them).
  bool batch_discarded();
  void wake();  // a request was posted: let a waiting reader run step_check now
  // No key will come any more (the terminal has gone): once the keys already there are
  // taken, next_key ends the input and wait_for_key returns at once.
  void close();

  // Waits for a key, running step_check between short waits so that requests act while the
  // user types (a break, a pause, the repaint of a resized or continued terminal).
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
  void ring_overflow_bell();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<console::Key> keys_;
  bool closed_ = false;
  bool drop_all_ = false;
  std::uint64_t discards_ = 0;  // how many times the keys typed ahead were discarded
  std::uint64_t batch_ = 0;     // discards_ when the monitor's current batch began
  bool dropping_ = false;       // the buffer was full: keys dropped until half is taken
  bool bell_owed_ = false;      // keys were dropped and the bell has not sounded for them
  std::function<void()> discard_terminal_;
  std::function<void()> overflow_bell_;
};

}  // namespace equalg::runctl
