// fault_report.h: how a run that ends early says so: the fault report's line and the break's
// text, as the program writes them and as a kept transcript holds them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/fault.h"
#include "core/numbered_line.h"

namespace equalg::core {

inline constexpr std::string_view kBreakText = "*Break*";  // a user's interruption

// "Overflow in line 110 of module TANVERIL at address 0000:1234", or "... in line No line
// number in module TANVERIL ..." for a fault outside the numbered lines.
inline constexpr std::string_view kModuleName = "TANVERIL";
inline constexpr std::string_view kInLine = " in line ";
inline constexpr std::string_view kNoLineNumber = "No line number in ";
inline constexpr std::string_view kOf = " of ";
inline constexpr std::string_view kModule = "module ";
inline constexpr std::string_view kAtAddress = " at address ";

// code_offset: the failing point relative to the program's load address, written as four hex
// digits, ":", four hex digits.
std::string code_address(std::uint32_t code_offset);

// The report's line for a fault at the numbered line, with the address as given.
std::string fault_report_line(FaultCode code, NumberedLine line, std::string_view address);

}  // namespace equalg::core
