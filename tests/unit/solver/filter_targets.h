// filter_targets.h: tables run once per vector target of the filter that this processor runs,
// as Highway's own tests run once per target (TestWithParamTarget): the target is the test's
// parameter, and the filter is held to it for the length of the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "solver/first_row_filter.h"

namespace equalg::solver {

// The targets built that this processor runs, best first.
inline std::vector<std::string_view> targets_run_here() {
  std::vector<std::string_view> names;
  for (const FilterTarget& target : filter_targets()) {
    if (target.runs_here) names.push_back(target.name);
  }
  return names;
}

// The best target this processor runs: the one the program uses unless told otherwise.
inline std::string_view best_target_here() { return targets_run_here().front(); }

class OnEveryFilterTarget : public testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override { ASSERT_TRUE(hold_filter_to(GetParam())) << GetParam(); }
  void TearDown() override { hold_filter_to({}); }
};

// The target's name as the test's: Simd/Suite.Test/avx2.
inline std::string target_name(const testing::TestParamInfo<std::string_view>& info) {
  return std::string(info.param);
}

}  // namespace equalg::solver
