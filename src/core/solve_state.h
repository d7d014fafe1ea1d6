// solve_state.h: all working values of one equation, created once for the whole run.
// Every number here, the degree and the counters included, is a binary64 value.
#pragma once

#include <string>

#include "core/table.h"

namespace equalg::core {

struct SolveState {
  double degree = 0;            // lowered by 2 after each quadratic factor
  double degree_entered = 0;    // as entered, for the verification
  double last_root_number = 0;  // root number of the single real root of an odd degree
  double pair_number = 0;       // root number of the first root of the current factor

  Table coef;        // working coefficients a(1) .. a(n+1), highest power first
  Table coef_saved;  // the coefficients as entered
  Table quot_b;      // first synthetic-division row
  Table quot_c;      // second synthetic-division row
  Table root_re;     // roots by root number
  Table root_im;
  Table horner_re;  // Horner rows of the verification
  Table horner_im;

  // The state of the factor search.
  double iter_count = 0;
  double tol_exp = 0;
  double start_r = 0;
  double start_s = 0;
  double r = 0;
  double s = 0;
  double delta_r = 0;
  double delta_s = 0;

  double t_start = 0;  // binary32 clock reading (seconds since midnight), widened exactly
  std::string answer;  // the text typed at the closing question
};

}  // namespace equalg::core
