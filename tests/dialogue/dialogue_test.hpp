#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pipe_run.hpp"

// Runs the calculator on `input` over pipes and compares every byte it wrote.
inline void expect_transcript(const std::string& input, const std::string& expected) {
  const support::Run run = support::run_piped(input);
  ASSERT_TRUE(run.finished) << "still running for input: " << input;
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, expected) << "input: " << input;
}
