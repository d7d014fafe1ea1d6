// keyboard_monitor.h: sees every key press before it reaches the keyboard buffer. Ctrl+Break,
// the pause key and Ctrl+PrtSc become requests for step_check; every other key is queued.
#pragma once

#include <atomic>
#include <thread>

#include "console/key.h"
#include "core/step_check.h"
#include "runctl/keyboard_buffer.h"

namespace equalg::runctl {

// What the monitor does with one key: posts requests, and queues the key unless it is
// swallowed. Reads `paused`; writes only the request bits and the buffer.
void monitor_key(const console::Key& key, core::Requests& requests, KeyboardBuffer& buffer);

class KeyboardMonitor {
 public:
  // Reads the terminal at fd from start() until the process ends.
  KeyboardMonitor(int fd, core::Requests& requests, KeyboardBuffer& buffer)
      : fd_(fd), requests_(requests), buffer_(buffer) {}
  KeyboardMonitor(const KeyboardMonitor&) = delete;
  KeyboardMonitor& operator=(const KeyboardMonitor&) = delete;
  ~KeyboardMonitor();

  void start();

 private:
  void read_loop();

  int fd_;
  core::Requests& requests_;
  KeyboardBuffer& buffer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace equalg::runctl
