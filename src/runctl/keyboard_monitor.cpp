// keyboard_monitor.cpp: the thread that owns reading the terminal, and the key rules.
#include "runctl/keyboard_monitor.h"

#include <array>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "runctl/key_traits.h"

namespace equalg::runctl {

namespace {

using console::Key;

constexpr int kReadTimeoutMs = 30;  // also how long a lone Esc waits for the rest of a sequence

}  // namespace

void monitor_key(const Key& key, core::Requests& requests, KeyboardBuffer& buffer) {
  const KeyTraits traits = traits_of(key);
  switch (traits.monitor) {
    case MonitorRole::kBreak:
      requests.ctrl_break_pressed();
      buffer.wake();
      return;
    case MonitorRole::kPause:
      if (!requests.paused.load(std::memory_order_relaxed)) requests.post(core::kPauseRequest);
      buffer.wake();
      return;
    case MonitorRole::kEcho:
      requests.post(core::kEchoRequest);
      buffer.push(key);  // passed on as well: the line editor answers it with the bell
      return;
    case MonitorRole::kNone:
      break;
  }
  if (!requests.paused.load(std::memory_order_relaxed)) {
    buffer.push(key);
    return;
  }
  switch (traits.while_paused) {
    case WhilePaused::kPassesOn:
      buffer.push(key);
      break;
    case WhilePaused::kSwallowed:
      break;
    case WhilePaused::kResumes:
      requests.post(core::kPauseRequest);  // resumes, and the key is swallowed
      buffer.wake();
      break;
  }
}

KeyboardMonitor::~KeyboardMonitor() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

void KeyboardMonitor::start() {
  // SIGINT must interrupt the main thread's waits, from the thread's first instruction on.
  platform::start_thread_without_signals(
      [this] { thread_ = std::thread([this] { read_loop(); }); });
}

void KeyboardMonitor::read_loop() {
  platform::KeyDecoder decoder;
  std::array<std::uint8_t, 256> bytes{};
  std::vector<Key> keys;
  while (!stop_.load(std::memory_order_relaxed)) {
    buffer_.begin_batch();
    const int n = platform::read_some(fd_, bytes.data(), bytes.size(), kReadTimeoutMs);
    keys.clear();
    if (buffer_.batch_discarded()) {
      // The keys typed ahead were discarded while this read waited: what it read may be
      // typed before, and a sequence begun before the discard must not take the next bytes.
      decoder = platform::KeyDecoder{};
      if (n >= 0) continue;
    }
    if (n > 0) {
      platform::feed(
          decoder, std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(n)), keys);
    } else if (n == 0 && platform::pending(decoder)) {
      platform::escape_timeout(decoder, keys);
    } else if (n < 0) {
      buffer_.close();  // the terminal has gone: the input ends
      requests_.post(core::kKeyboardGone);
      break;
    }
    for (const Key& key : keys) monitor_key(key, requests_, buffer_);
  }
}

}  // namespace equalg::runctl
