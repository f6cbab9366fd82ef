// What the exit status and standard error tell when standard output fails: a reader that went
// away ends the run quietly, as it has seen what it wanted; a terminal that hung up ends it as
// the hang-up signal does; any other failure is told on standard error and ends the run with
// status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pipe_run.hpp"
#include "terminal_session.hpp"

namespace {

TEST(ExitStatus, AFullDiskIsToldAndEndsWithStatusOne) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const support::Run run = support::run_writing_to(full, support::whole_session);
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
  const support::Run run = support::run_writing_to(output[1], support::whole_session);
  close(output[1]);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
}

#ifndef LICZYDLAK_UNDER_WINE  // a terminal's hang-up and its signal are POSIX's
// The window closed during an entry, under a shell that keeps the hang-up signal from its jobs:
// the read ends the input, and the line feed after it cannot be written.
TEST(ExitStatus, ATerminalThatHungUpEndsTheRunAsTheHangUpSignal) {
  const std::string errors =
      (std::filesystem::temp_directory_path() / ("liczydlak-errors-" + std::to_string(getpid())))
          .string();
  support::TerminalSession t({}, 30, 80, "exec \"$0\" 2>'" + errors + "'");
  ASSERT_TRUE(reach_main_menu(t));
  t.type("1\n12");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 12"));
  t.hang_up();
  EXPECT_EQ(t.wait_exit(), 128 + SIGHUP);
  std::stringstream written;
  written << std::ifstream(errors).rdbuf();
  EXPECT_EQ(written.str(), "") << "told on standard error";
  std::remove(errors.c_str());
}
#endif

}  // namespace
