// keyboard_monitor.cpp: the thread that owns reading the terminal, and the key rules.
#include "runctl/keyboard_monitor.h"

#include <array>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "runctl/step_check.h"

namespace equalg::runctl {

namespace {

using console::Key;
using console::KeyName;

constexpr int kReadTimeoutMs = 30;  // also how long a lone Esc waits for the rest of a sequence

bool named(const Key& key, KeyName name) {
  const auto* n = std::get_if<KeyName>(&key);
  return n != nullptr && *n == name;
}

// While paused these pass on, and do not end the pause.
bool passes_while_paused(const Key& key) {
  return named(key, KeyName::kShift) || named(key, KeyName::kCtrl);
}

// While paused these are swallowed and do not end the pause either.
bool ignored_while_paused(const Key& key) {
  return named(key, KeyName::kAlt) || named(key, KeyName::kInsert) ||
         named(key, KeyName::kCapsLock) || named(key, KeyName::kNumLock) ||
         named(key, KeyName::kScrollLock);
}

}  // namespace

void monitor_key(const Key& key, KeyboardBuffer& buffer) {
  const bool is_paused = paused.load(std::memory_order_relaxed);
  if (named(key, KeyName::kCtrlBreak)) {
    ctrl_break_pressed();
    buffer.wake();
    return;
  }
  if (named(key, KeyName::kPause)) {
    if (!is_paused) post_request(kPauseRequest);
    buffer.wake();
    return;
  }
  if (named(key, KeyName::kCtrlPrintScreen)) {
    post_request(kEchoRequest);
    buffer.push(key);  // passed on as well: the line editor answers it with the bell
    return;
  }
  if (is_paused) {
    if (passes_while_paused(key)) {
      buffer.push(key);
    } else if (!ignored_while_paused(key)) {
      post_request(kPauseRequest);  // any other key resumes and is swallowed
      buffer.wake();
    }
    return;
  }
  buffer.push(key);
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
      post_request(kKeyboardGone);
      break;
    }
    for (const Key& key : keys) monitor_key(key, buffer_);
  }
}

}  // namespace equalg::runctl
