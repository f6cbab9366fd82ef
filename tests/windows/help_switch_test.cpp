// On Windows /? asks for help, as it does of the system's own commands; the usage text says so.
#include <gtest/gtest.h>

#include "pipe_run.hpp"

namespace {

TEST(WineHelpSwitch, SlashQuestionMarkAsksForHelp) {
  const support::Run run = support::run_with_arguments({"/?"}, support::whole_session);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.output.find("-h, --help, /?"), std::string::npos) << run.output;
  EXPECT_EQ(run.output, support::run_with_arguments({"--help"}, support::whole_session).output);
}

}  // namespace
