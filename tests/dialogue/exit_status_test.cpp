// What the exit status and standard error tell when standard output fails: a reader that went
// away ends the run quietly, as it has seen what it wanted; any other failure is told on
// standard error and ends the run with status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "pipe_run.hpp"

namespace {

const std::string whole_session = "8\nT\n";

TEST(ExitStatus, AFullDiskIsToldAndEndsWithStatusOne) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const support::Run run = support::run_writing_to(full, whole_session);
  close(full);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "liczydlak: nie mozna pisac na standardowe wyjscie: brak miejsca na urzadzeniu\n");
}

TEST(ExitStatus, AReaderThatWentAwayEndsTheRunQuietly) {
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  close(output[0]);
  const support::Run run = support::run_writing_to(output[1], whole_session);
  close(output[1]);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
}

}  // namespace
