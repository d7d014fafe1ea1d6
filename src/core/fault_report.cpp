// fault_report.cpp: the fault report's line.
#include "core/fault_report.h"

#include <array>
#include <cstdio>

namespace equalg::core {

std::string code_address(std::uint32_t code_offset) {
  std::array<char, 10> address{};
  std::snprintf(address.data(), address.size(), "%04X:%04X", (code_offset >> 16) & 0xFFFFu,
                code_offset & 0xFFFFu);
  return address.data();
}

std::string fault_report_line(FaultCode code, NumberedLine line, std::string_view address) {
  std::string report{fault_text(code)};
  report += kInLine;
  if (line == NumberedLine::kNone) {
    report += kNoLineNumber;
  } else {
    report += std::to_string(static_cast<unsigned>(line));
    report += kOf;
  }
  report += kModule;
  report += kModuleName;
  report += kAtAddress;
  report += address;
  return report;
}

}  // namespace equalg::core
