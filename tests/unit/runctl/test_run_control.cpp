// The fault report, the order in which requests are taken, the pause, and the endings.
#include <gtest/gtest.h>

#include <string>

#include "runctl/keyboard_monitor.h"
#include "runctl/run_control.h"
#include "core/step_check.h"
#include "support/string_sink.h"

extern "C" const char __executable_start[];  // the linker's mark of the program's first byte

namespace equalg::runctl {
namespace {

using core::FaultCode;
using core::kBreakRequest;
using core::kEchoRequest;
using core::kPauseRequest;
using core::NumberedLine;

using console::Key;
using console::KeyName;

struct ProcessExit {
  int status;
};

// A run over a redirected stream whose exit throws, so that an ending can be inspected.
struct RunFixture : ::testing::Test {
  test_support::StringSink stream;
  console::ConsoleOutput out{stream};
  core::Requests requests;
  RunControl run;
  bool restored = false;

  void SetUp() override {
    run.out = &out;
    run.requests = &requests;
    run.restore_system = [this] { restored = true; };
    run.exit_process = [](int status) { throw ProcessExit{status}; };
  }
  void post_request(core::RequestBit bit) { requests.post(bit); }
  void ctrl_break_pressed() { requests.ctrl_break_pressed(); }
};

TEST(FaultReport, NamesMessageLineModuleAndAddress) {
  struct Case {
    FaultCode code;
    NumberedLine line;
    std::uint32_t offset;
    std::string_view text;
  };
  const Case cases[] = {
      {FaultCode::kDivisionByZero, NumberedLine::kReport, 0x00012AB4,
       "Division by zero in line 120 of module TANVERIL at address 0001:2AB4"},
      {FaultCode::kSubscriptOutOfRange, NumberedLine::kIterate, 0x0,
       "Subscript out of range in line 110 of module TANVERIL at address 0000:0000"},
      {FaultCode::kInputPastEndOfFile, NumberedLine::kEntry, 0xFFFFFFFF,
       "Input past end of file in line 130 of module TANVERIL at address FFFF:FFFF"},
      {FaultCode::kOverflow, NumberedLine::kSetup, 0x10,
       "Overflow in line 555 of module TANVERIL at address 0000:0010"},
      {FaultCode::kIllegalFunctionCall, NumberedLine::kNextRow, 0x10,
       "Illegal function call in line 100 of module TANVERIL at address 0000:0010"},
      {FaultCode::kDeviceIoError, NumberedLine::kNone, 0x10,
       "Device I/O error in line No line number in module TANVERIL at address 0000:0010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fault_report(c.code, c.line, c.offset), c.text);
  }
}

TEST_F(RunFixture, FaultOverRedirectedStreamsEndsTheLineAndDoesNotWaitForAKey) {
  out.write_text("x(");
  const auto base = reinterpret_cast<std::uintptr_t>(__executable_start);
  try {
    // Never returns: the fixture's exit_process throws, and after it report_fault aborts.
    report_fault(run, core::Fault{FaultCode::kDivisionByZero, base + 0x1234},
                 NumberedLine::kReport);
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(stream.bytes,
            "x(\r\nDivision by zero in line 120 of module TANVERIL at address 0000:1234\r\n");
  EXPECT_EQ(run.stop_code, 11);
  EXPECT_TRUE(restored);
}

TEST_F(RunFixture, EchoRequestsToggleThePrinterEchoEachTime) {
  post_request(kEchoRequest);
  take_requests(run);
  EXPECT_TRUE(out.printer_echo());
  post_request(kEchoRequest);
  take_requests(run);
  EXPECT_FALSE(out.printer_echo());
  EXPECT_EQ(requests.pending.load(), 0u);
}

TEST_F(RunFixture, EchoIsTakenBeforeAPause) {
  bool echo_during_pause = false;
  run.wake_while_paused = [&] {
    echo_during_pause = out.printer_echo();
    post_request(kPauseRequest);  // resume
  };
  post_request(kPauseRequest);
  post_request(kEchoRequest);
  take_requests(run);
  EXPECT_TRUE(echo_during_pause);
  EXPECT_FALSE(requests.paused.load());
}

TEST_F(RunFixture, BreakWritesTheTextAtTheCursorAndEndsWithStatusZero) {
  out.write_text("INTRODURRE il GRADO dell'EQUAZIONE:");
  post_request(kBreakRequest);
  try {
    take_requests(run);
    FAIL() << "the break returned";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(stream.bytes, "INTRODURRE il GRADO dell'EQUAZIONE:*Break*");
  EXPECT_EQ(run.stop_code, kBreakStopCode);
  EXPECT_TRUE(restored);
}

TEST_F(RunFixture, BreakWhilePausedResumesInsteadOfStopping) {
  int checks_while_paused = 0;
  run.wake_while_paused = [&] {
    ++checks_while_paused;
    if (checks_while_paused == 3) ctrl_break_pressed();  // the key arrives during the pause
  };
  post_request(kPauseRequest);
  take_requests(run);  // returns only when the pause has ended
  EXPECT_EQ(checks_while_paused, 3);
  EXPECT_FALSE(requests.paused.load());
  EXPECT_EQ(stream.bytes, "");
}

TEST_F(RunFixture, NormalEndWritesNothing) {
  out.write_text("answer", true);
  EXPECT_THROW(end_run(run), ProcessExit);
  EXPECT_EQ(stream.bytes, "answer\r\n");
  EXPECT_EQ(run.stop_code, 0);
}

TEST_F(RunFixture, MonitorRules) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  monitor_key(Key{std::uint8_t{'a'}}, requests, buffer);
  monitor_key(Key{KeyName::kCtrlPrintScreen}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kEchoRequest);
  monitor_key(Key{KeyName::kPause}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kPauseRequest);
  requests.paused.store(true);
  monitor_key(Key{KeyName::kInsert}, requests, buffer);  // swallowed, the pause goes on
  monitor_key(Key{KeyName::kShift}, requests, buffer);   // passed on, the pause goes on
  EXPECT_EQ(requests.pending.load(), 0u);
  monitor_key(Key{KeyName::kCtrlBreak}, requests, buffer);  // resumes
  EXPECT_EQ(requests.pending.exchange(0), kPauseRequest);
  monitor_key(Key{std::uint8_t{'z'}}, requests, buffer);  // resumes and is swallowed
  EXPECT_EQ(requests.pending.exchange(0), kPauseRequest);
  requests.paused.store(false);
  monitor_key(Key{KeyName::kCtrlBreak}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kBreakRequest);

  std::vector<Key> queued;
  while (buffer.key_waiting()) queued.push_back(*buffer.next_key());
  const std::vector<Key> expected{Key{std::uint8_t{'a'}}, Key{KeyName::kCtrlPrintScreen},
                                  Key{KeyName::kShift}};
  EXPECT_EQ(queued, expected);
}

TEST_F(RunFixture, AClosedKeyboardEndsTheInputAfterItsKeys) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  buffer.push(Key{std::uint8_t{'7'}});
  buffer.close();  // the terminal has gone
  EXPECT_EQ(buffer.next_key(), std::optional<Key>(Key{std::uint8_t{'7'}}));
  EXPECT_EQ(buffer.next_key(), std::nullopt) << "no key will come: the input ends";
  buffer.wait_for_key();  // returns at once instead of waiting for ever
}

// Keys the monitor read before a discard but pushes after it were typed ahead too: dropped.
TEST_F(RunFixture, KeysReadBeforeADiscardAreDiscardedWithIt) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  buffer.begin_batch();
  buffer.discard_typed_ahead();
  EXPECT_TRUE(buffer.batch_discarded());
  buffer.push(Key{std::uint8_t{'a'}});
  EXPECT_FALSE(buffer.key_waiting()) << "read before the discard";
  buffer.begin_batch();
  EXPECT_FALSE(buffer.batch_discarded());
  buffer.push(Key{std::uint8_t{'b'}});
  EXPECT_EQ(buffer.next_key(), std::optional<Key>(Key{std::uint8_t{'b'}})) << "read after it";
}

// A paste larger than the buffer: the keys past the bound are dropped with one bell, rung in
// the program's flow when the input next reads; Ctrl+Break still acts.
TEST_F(RunFixture, AFullKeyboardBufferDropsKeysWithOneBell) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  int bells = 0;
  buffer.set_overflow_bell([&bells] { ++bells; });
  for (std::size_t i = 0; i < KeyboardBuffer::kCapacity + 1000; ++i) {
    monitor_key(Key{std::uint8_t{'1'}}, requests, buffer);
  }
  monitor_key(Key{KeyName::kCtrlBreak}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kBreakRequest) << "Ctrl+Break is never dropped";
  std::size_t taken = 0;
  while (buffer.key_waiting()) {
    buffer.next_key();
    ++taken;
  }
  EXPECT_EQ(taken, KeyboardBuffer::kCapacity);
  EXPECT_EQ(bells, 1) << "one bell for all the keys dropped";
  buffer.push(Key{std::uint8_t{'2'}});
  EXPECT_EQ(buffer.next_key(), std::optional<Key>(Key{std::uint8_t{'2'}})) << "room again";
  EXPECT_EQ(bells, 1);
}

}  // namespace
}  // namespace equalg::runctl
