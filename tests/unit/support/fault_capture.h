// fault_capture.h: lets a test see a fault instead of ending the process. While a FaultCapture
// lives, raise_fault throws FaultRaised with the code and the numbered line then current.
#pragma once

#include "runctl/fault.h"

namespace equalg::testing {

struct FaultRaised {
  runctl::FaultCode code;
  runctl::NumberedLine line;
};

class FaultCapture {
 public:
  FaultCapture() : saved_(runctl::fault_handler) { runctl::fault_handler = &throw_fault; }
  ~FaultCapture() { runctl::fault_handler = saved_; }
  FaultCapture(const FaultCapture&) = delete;
  FaultCapture& operator=(const FaultCapture&) = delete;

 private:
  static void throw_fault(runctl::FaultCode code) {
    throw FaultRaised{code, runctl::current_line};
  }
  runctl::FaultHandler saved_;
};

}  // namespace equalg::testing
