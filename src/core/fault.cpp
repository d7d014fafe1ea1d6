// fault.cpp: raise_fault, out of line so that its return address names the failing point.
#include "core/fault.h"

namespace equalg::core {

[[gnu::noinline, gnu::cold]] void raise_fault(FaultCode code) {
  const auto from = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  throw Fault{code, from};
}

}  // namespace equalg::core
