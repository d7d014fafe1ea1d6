// keyboard_buffer.cpp: a queue of keys shared by the monitor thread and the program's flow.
#include "runctl/keyboard_buffer.h"

namespace equalg::runctl {

void KeyboardBuffer::push(console::Key key) {
  {
    std::lock_guard lock(mutex_);
    keys_.push_back(key);
  }
  changed_.notify_all();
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
    if (idle_work_) idle_work_();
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
}

void KeyboardBuffer::wait_for_key() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !keys_.empty() || closed_; });
    if (keys_.empty()) return;
    const console::Key key = keys_.front();
    keys_.pop_front();
    if (console::traits_of(key).ends_key_wait) return;
  }
}

void KeyboardBuffer::wait_a_little() {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kPollInterval);
}

}  // namespace equalg::runctl
