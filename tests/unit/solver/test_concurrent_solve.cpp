// test_concurrent_solve.cpp: two solves at once in two threads, each with its own state and
// context: one ends in a fault that reaches its own caller, the other completes with the lines
// it writes alone.
#include <gtest/gtest.h>

#include <thread>

#include "solver_fixture.h"

namespace equalg::solver {
namespace {

TEST(ConcurrentSolves, AFaultInOneLeavesTheOtherWhole) {
  // (x - 1)(x - 2)(x - 3)(x - 4): its lines when solved alone, the reference for the thread.
  const std::vector<double> quartic = {1, -10, 35, -50, 24};
  core::SolveState alone_state = state_for(quartic);
  const Written alone = find_and_verify(alone_state);
  ASSERT_FALSE(alone.fault);

  Written solved;
  Written faulted;
  std::thread solving([&] {
    for (int round = 0; round < 20; ++round) {  // long enough to overlap the other thread
      core::SolveState st = state_for(quartic);
      solved = find_and_verify(st);
      if (solved.fault || solved.lines != alone.lines) return;
    }
  });
  std::thread faulting([&] {
    for (int round = 0; round < 200; ++round) {
      core::SolveState st = state_for({1e307, 1e307, 1e307});  // b(2) does not store
      faulted = find_and_verify(st);
      if (!faulted.fault) return;
    }
  });
  solving.join();
  faulting.join();

  EXPECT_FALSE(solved.fault);
  EXPECT_EQ(solved.lines, alone.lines);
  ASSERT_TRUE(faulted.fault);
  EXPECT_EQ(faulted.fault->code, core::FaultCode::kOverflow);
  EXPECT_EQ(faulted.fault->line, core::NumberedLine::kIterate);
  EXPECT_TRUE(faulted.lines.empty()) << "no root line before the fault";
}

}  // namespace
}  // namespace equalg::solver
