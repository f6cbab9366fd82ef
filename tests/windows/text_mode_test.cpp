// Standard input stays in the Windows runtime's text mode, as console programs on Windows have
// it: a Ctrl-Z ends the input there, and nothing after it is read.
#include <gtest/gtest.h>

#include "pipe_run.hpp"

namespace {

TEST(WineTextMode, CtrlZEndsTheInput) {
  const support::Run ended = support::run_piped("1\n2\n");
  const support::Run cut = support::run_piped(
      "1\n2\n\x1a"
      "3\n\n0\nT\n");
  ASSERT_TRUE(ended.finished);
  ASSERT_TRUE(cut.finished);
  EXPECT_EQ(cut.exit_status, ended.exit_status);
  EXPECT_EQ(cut.output, ended.output);
}

}  // namespace
