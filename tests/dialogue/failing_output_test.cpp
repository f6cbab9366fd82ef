// What the exit status and standard error tell when standard output fails: a reader that went
// away ends the run quietly, as it has seen what it wanted; a terminal that hung up ends it as
// the hang-up signal does; any other failure is told on standard error and ends the run with
// status 1. An output that takes only part of a write at a time loses nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "pipe_run.hpp"
#include "skips.hpp"
#include "terminal_session.hpp"
#include "transcripts.hpp"

namespace {

TEST(FailingOutput, AFullDiskIsToldAndEndsWithStatusOne) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const support::Run run = support::run_writing_to(full, support::whole_session);
  close(full);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "liczydlak: nie mozna pisac na standardowe wyjscie: brak miejsca na urzadzeniu\n");
}

TEST(FailingOutput, AReaderThatWentAwayEndsTheRunQuietlyWithStatusZero) {
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  close(output[0]);
  const support::Run run = support::run_writing_to(output[1], support::whole_session);
  close(output[1]);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
}

// A terminal's hang-up and its signal are POSIX's, and so are the outputs below that fail each in
// a way of its own.
#ifndef LICZYDLAK_UNDER_WINE
// A wait status in words.
std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) return "by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "with exit status " + std::to_string(WEXITSTATUS(status));
  return "not yet";
}

// The window closed during an entry, under a shell that keeps the hang-up signal from its jobs:
// the read ends the input, and the line feed after it cannot be written.
TEST(FailingOutput, ATerminalThatHungUpEndsTheRunAsTheHangUpSignal) {
  const std::string errors =
      (std::filesystem::temp_directory_path() / ("liczydlak-errors-" + std::to_string(getpid())))
          .string();
  support::TerminalSession t({}, 30, 80, "exec \"$0\" 2>'" + errors + "'");
  ASSERT_TRUE(reach_main_menu(t));
  t.type("1\n12");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 12"));
  t.hang_up();
  EXPECT_EQ(t.wait_exit(), 128 + SIGHUP);
  // By the signal itself, not by an exit with the status a shell reports for it.
  EXPECT_EQ(how_it_ended(t.wait_status()), "by signal " + std::to_string(SIGHUP));
  std::stringstream written;
  written << std::ifstream(errors).rdbuf();
  EXPECT_EQ(written.str(), "") << "told on standard error";
  std::remove(errors.c_str());
}

// Standard input on which `text` arrives again and again, for as long as it is read.
class EndlessInput {
 public:
  explicit EndlessInput(std::string text) {
    if (pipe2(fds_, O_CLOEXEC) != 0) std::abort();
    signal(SIGPIPE, SIG_IGN);
    feeder_ = std::thread([this, text = std::move(text)] {
      while (write(fds_[1], text.data(), text.size()) > 0) {
      }
      close(fds_[1]);
    });
  }
  ~EndlessInput() {
    close_reading_end();
    feeder_.join();
  }
  int fd() const { return fds_[0]; }
  // Once the calculator holds its own copy, so that the feeder stops when the calculator ends.
  void close_reading_end() {
    if (fds_[0] >= 0) close(fds_[0]);
    fds_[0] = -1;
  }

 private:
  int fds_[2];
  std::thread feeder_;
};

// Invalid choices for ever: without an end of input, only the failing output can end the run.
const std::string endless_invalid_choices = "0\n\n";

// A closed standard output is told once on standard error, and the run ends with status 1.
void expect_told_closed(int errors, const support::Run& run) {
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(support::read_to_end(errors, 20),
            "liczydlak: nie mozna pisac na standardowe wyjscie: wyjscie jest zamkniete\n");
  close(errors);
}

TEST(FailingOutput, ClosedStandardOutputEndsTheRun) {
  EndlessInput input(endless_invalid_choices);
  int errors[2];
  ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
  const pid_t pid = support::start_calculator(input.fd(), -1, {}, errors[1]);
  input.close_reading_end();
  close(errors[1]);
  expect_told_closed(errors[0], support::wait_end(pid, 20));
}

TEST(FailingOutput, ClosedStandardOutputDoesNotWaitForInput) {
  int silent[2];
  ASSERT_EQ(pipe2(silent, O_CLOEXEC), 0);  // open, but nothing ever arrives
  int errors[2];
  ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
  const pid_t pid = support::start_calculator(silent[0], -1, {}, errors[1]);
  close(errors[1]);
  const support::Run run = support::wait_end(pid, 20);
  close(silent[0]);
  close(silent[1]);
  expect_told_closed(errors[0], run);
}

// Descriptors on which every write fails, each for a reason of its own.
constexpr off_t size_limit = off_t{1} << 30;

int file_at_the_size_limit() {  // EFBIG, once the limit is set
  const int fd = memfd_create("at-the-limit", MFD_CLOEXEC);
  if (fd < 0 || lseek(fd, size_limit, SEEK_SET) != size_limit) std::abort();
  return fd;
}

int sealed_file() {  // EPERM
  const int fd = memfd_create("sealed", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0 || fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE) != 0) std::abort();
  return fd;
}

int event_counter() {  // EINVAL: it takes writes of eight bytes alone
  return eventfd(0, EFD_CLOEXEC);
}

int null_device() {  // for the kernel to refuse every write to it
  return open("/dev/null", O_WRONLY | O_CLOEXEC);
}

// EIO, as from a disk's error: the test's own memory, at its last page, which is the kernel's and
// never a process's. A file, so the failure is no terminal's hang-up.
int unmapped_memory() {
  const int fd = open("/proc/self/mem", O_WRONLY | O_CLOEXEC);
  if (fd < 0 || lseek(fd, -4096, SEEK_SET) == -1) std::abort();
  return fd;
}

// A write that takes nothing and tells no error: the memory of a process that has ended.
int memory_of_an_ended_process() {
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  const int fd = open(("/proc/" + std::to_string(child) + "/mem").c_str(), O_WRONLY | O_CLOEXEC);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return fd;
}

// The limit on the size of files, for this process and the calculator it starts, for as long as
// it lives; past it a write fails rather than raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(off_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limited = before_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
    previous_signal_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, previous_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  sighandler_t previous_signal_ = SIG_DFL;
};

// A full disk's reason and a closed output's have their tests above. The errors that no file here
// gives come last, each as the kernel refuses every write with it.
TEST(FailingOutput, EachReasonIsToldInWords) {
  struct {
    const char* output;
    int (*open)();
    const char* reason;
    int refused = 0;  // the error with which the kernel refuses every write instead
  } const cases[] = {
      {"a file at the size limit", file_at_the_size_limit, "plik jest za duzy"},
      {"a sealed file", sealed_file, "brak uprawnien"},
      {"memory where nothing is mapped", unmapped_memory, "blad wejscia-wyjscia"},
      {"an output that takes nothing", memory_of_an_ended_process, "blad wejscia-wyjscia"},
      {"an event counter", event_counter, "blad systemu nr 22"},  // any other reason
      {"a disk over its quota", null_device, "przekroczony przydzial miejsca na dysku", EDQUOT},
      {"a write that a security module forbids", null_device, "brak uprawnien", EACCES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    std::optional<support::RefusedWrites> refused;
    if (c.refused != 0) {
      SKIP_WITHOUT_SYSTEM_CALL_FILTERS();
      refused.emplace(c.refused);
    }
    const int out = c.open();
    ASSERT_GE(out, 0);
    const FileSizeLimit limit(size_limit);  // which only the file at the limit reaches
    const support::Run run = support::run_writing_to(out, support::whole_session);
    close(out);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "liczydlak: nie mozna pisac na standardowe wyjscie: " + std::string(c.reason) + "\n");
  }
}

TEST(FailingOutput, ReaderThatGoesAwayEndsTheRun) {
  EndlessInput input(endless_invalid_choices);
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  const pid_t pid = support::start_calculator(input.fd(), output[1]);
  input.close_reading_end();
  close(output[1]);
  // Read the first screens, then go away.
  std::string seen;
  char buffer[4096];
  pollfd p{output[0], POLLIN, 0};
  while (seen.find(transcript::main_menu) == std::string::npos && poll(&p, 1, 20'000) == 1) {
    const ssize_t n = read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  close(output[0]);
  EXPECT_EQ(seen.substr(0, transcript::title.size()), transcript::title);
  const support::Run run = support::wait_end(pid, 20);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
}

TEST(FailingOutput, NonBlockingStandardOutputLosesNothing) {
  // The whole input fits in the pipe at once; the output is far more than its small buffer.
  std::string input;
  std::string expected = transcript::start();
  for (int i = 0; i < 2000; ++i) {
    input += endless_invalid_choices;
    expected += transcript::invalid_choice + transcript::main_menu;
  }
  input += support::whole_session;
  expected += transcript::question;
  int to_child[2];
  int from_child[2];
  ASSERT_EQ(pipe2(to_child, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
  ASSERT_EQ(write(to_child[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(to_child[1]);
  fcntl(from_child[1], F_SETPIPE_SZ, 4096);
  fcntl(from_child[1], F_SETFL, O_NONBLOCK);  // shared with the calculator's standard output
  const pid_t pid = support::start_calculator(to_child[0], from_child[1]);
  close(to_child[0]);
  close(from_child[1]);
  const std::string output = support::read_to_end(from_child[0], 20);
  close(from_child[0]);
  const support::Run run = support::wait_end(pid, 20);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output == expected);
}
#endif

}  // namespace
