// keyboard_buffer.cpp: a queue of keys shared by the monitor thread and the program's flow.
#include "runctl/keyboard_buffer.h"

#include "runctl/key_traits.h"

namespace equalg::runctl {

void KeyboardBuffer::push(console::Key key) {
  if (drop_all_) return;
  {
    std::lock_guard lock(mutex_);
    if (batch_ != discards_) return;  // typed before a discard that came while it was decoded
    // Once full, keys are dropped until the reader has taken half of them: a paste that goes
    // on gets one bell, not one for every key that found a place taken by the reader.
    if (keys_.size() >= kCapacity || (dropping_ && keys_.size() > kCapacity / 2)) {
      if (!dropping_) bell_owed_ = true;
      dropping_ = true;
      return;
    }
    dropping_ = false;
    keys_.push_back(key);
  }
  changed_.notify_all();
}

void KeyboardBuffer::begin_batch() {
  std::lock_guard lock(mutex_);
  batch_ = discards_;
}

bool KeyboardBuffer::batch_discarded() {
  std::lock_guard lock(mutex_);
  return batch_ != discards_;
}

void KeyboardBuffer::ring_overflow_bell() {
  {
    std::lock_guard lock(mutex_);
    if (!bell_owed_) return;
    bell_owed_ = false;
  }
  if (overflow_bell_) overflow_bell_();
}

void KeyboardBuffer::wake() {
  changed_.notify_all();
}

void KeyboardBuffer::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

std::optional<console::Key> KeyboardBuffer::next_key() {
  ring_overflow_bell();
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (keys_.empty() && !closed_) changed_.wait_for(lock, kPollInterval);
      if (keys_.empty() && closed_) return std::nullopt;
      if (!keys_.empty() && requests_.pending.load(std::memory_order_relaxed) == 0) {
        console::Key key = keys_.front();
        keys_.pop_front();
        return key;
      }
    }
    check_();
  }
}

bool KeyboardBuffer::key_waiting() {
  std::lock_guard lock(mutex_);
  return !keys_.empty();
}

void KeyboardBuffer::discard_typed_ahead() {
  if (discard_terminal_) discard_terminal_();
  std::lock_guard lock(mutex_);
  keys_.clear();
  ++discards_;
}

void KeyboardBuffer::wait_for_key() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !keys_.empty() || closed_; });
    if (keys_.empty()) return;
    const console::Key key = keys_.front();
    keys_.pop_front();
    if (traits_of(key).ends_key_wait) return;
  }
}

void KeyboardBuffer::wait_a_little() {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kPollInterval);
}

}  // namespace equalg::runctl
