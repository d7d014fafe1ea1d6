// operations.cpp: the rounding down to a whole number, the square root and the table reset.
#include <cmath>

#include "arith/arithmetic.h"

namespace equalg::arith {

// floorl rounds toward minus infinity for this one step and puts the rounding mode back;
// it is exact, and keeps the sign of a zero.
Working whole_below(Working x) { return std::floor(x); }

Working square_root(Working x) {
  if (x < 0) core::raise_fault(core::FaultCode::kIllegalFunctionCall);  // -0 passes
  return std::sqrt(x);
}

void clear_table(Table& table) { table.entry.fill(+0.0); }

}  // namespace equalg::arith
