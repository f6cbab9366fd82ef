// Input no person would type and outputs that fail: the calculator keeps working, or ends (with
// status 1 when its output is lost), and never hangs or spins.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "dialogue_test.hpp"
#include "pipe_run.hpp"
#include "transcripts.hpp"

namespace {

using namespace transcript;

const std::string addition_prompts = "\nPodaj pierwszy skladnik: \n\nPodaj drugi skladnik: ";

std::string addition(const std::string& value) {
  return addition_prompts + "\n\n\nSuma wynosi " + value + "\n" + press_enter;
}

// The whole run of 2 + 3, then 0 to the exit confirmation and T.
const std::string two_plus_three =
    start() + addition("5.000000") + result_menu("5.000000") + question;

TEST(HostileInput, TenMegabyteLineOfDigitsAtANumberEntry) {
  const std::string digits(10'000'000, '9');
  // Far beyond the largest double: refused, and the same prompt asks again.
  expect_transcript("1\n" + digits + "\n2\n3\n\n0\nT\n",
                    start() + "\nPodaj pierwszy skladnik: " + addition("5.000000").substr(1) +
                        result_menu("5.000000") + question);
  // Leading zeros however many: still the number they lead.
  expect_transcript("1\n" + std::string(10'000'000, '0') + "2\n3\n\n0\nT\n", two_plus_three);
}

TEST(HostileInput, OneMegabyteWordAtTheExitConfirmation) {
  expect_transcript("8\n" + std::string(1'000'000, 'n') + "\n8\nT\n", start() + question);
  expect_transcript("8\n" + std::string(1'000'000, 'n') + "\n", start() + question);
}

TEST(HostileInput, NulAndBytesAbove127AreNeitherNumbersNorWhitespace) {
  using namespace std::string_literals;
  expect_transcript("\0\n\n8\nT\n"s, start() + invalid_choice + main_menu + question);
  expect_transcript("\xff\x80\n\n8\nT\n", start() + invalid_choice + main_menu + question);
  expect_transcript("1\n\xc5\x82\n2\n3\n\n0\nT\n",
                    start() + "\nPodaj pierwszy skladnik: " + addition("5.000000").substr(1) +
                        result_menu("5.000000") + question);
  // A word with a NUL in it is not "n", so it ends the run.
  expect_transcript("8\nn\0\n8\nT\n"s, start() + question);
}

TEST(HostileInput, CarriageReturnLineFeedLineEnds) {
  // The carriage return ends the number and is taken by the discard; the line feed left behind
  // is skipped by the next entry, or taken by the next Enter wait at once.
  expect_transcript("1\r\n2\r\n3\r\n\r\n0\r\nT\r\n", two_plus_three);
  expect_transcript("0\r\n\r\n8\r\nT\r\n", start() + invalid_choice + main_menu + question);
}

TEST(HostileInput, InputEndingInsideANumber) {
  const std::string ended_at_the_second = start() + addition_prompts;
  struct {
    const char* second;
    std::string output;
  } const cases[] = {
      {"3", start() + addition("5.000000") + result_menu("5.000000")},
      {"3.", start() + addition("5.000000") + result_menu("5.000000")},
      {"3e", start() + addition("5.000000") + result_menu("5.000000")},
      {"3E-", start() + addition("5.000000") + result_menu("5.000000")},
      {"3e2", start() + addition("302.000000") + result_menu("302.000000")},
      {"-", ended_at_the_second},
      {"+.", ended_at_the_second},
  };
  for (const auto& c : cases) expect_transcript(std::string("1\n2\n") + c.second, c.output);
}

TEST(HostileInput, EndOfInputAtEveryOtherEntryAndWait) {
  const std::string division_by_zero_again = "\n\nPodaj liczbe, przez ktora chcesz podzielic: ";
  struct {
    const char* input;
    std::string output;
  } const cases[] = {
      // The result's Enter wait, then the result menu's choice entry.
      {"1\n2\n3\n", start() + addition("5.000000") + result_menu("5.000000")},
      {"1\n2\n3\n\n", start() + addition("5.000000") + result_menu("5.000000")},
      // The result menu's number entry.
      {"1\n2\n3\n\n1\n", start() + addition("5.000000") + result_menu("5.000000") +
                             "\n\nPodaj liczbe, ktora chcesz dodac: "},
      // The root's two entries and the factorial's one.
      {"6\n", start() + "\nPodaj liczbe: "},
      {"6\n8\n", start() + "\nPodaj liczbe: \n\nPodaj wykladnik: "},
      {"7\n", start() + "\nPodaj liczbe: "},
      // The key waits, which have no terminal here, then the entry after each.
      {"4\n1\n0\n",
       start() + "\nPodaj dzielna: \n\nPodaj dzielnik: " + main_division_by_zero + main_menu},
      {"1\n2\n3\n\n4\n0\n", start() + addition("5.000000") + result_menu("5.000000") +
                                division_by_zero_again + result_division_by_zero +
                                result_menu("5.000000")},
  };
  for (const auto& c : cases) expect_transcript(c.input, c.output);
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

TEST(FailingOutput, EachReasonIsToldInWords) {
  struct {
    const char* output;
    int (*open)();
    const char* reason;
  } const cases[] = {
      {"a file at the size limit", file_at_the_size_limit, "plik jest za duzy"},
      {"a sealed file", sealed_file, "brak uprawnien"},
      {"an event counter", event_counter, "blad systemu nr 22"},  // any other reason
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const int out = c.open();
    ASSERT_GE(out, 0);
    const FileSizeLimit limit(size_limit);  // which only the file at the limit reaches
    const support::Run run = support::run_writing_to(out, "8\nT\n");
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
  while (seen.find(main_menu) == std::string::npos && poll(&p, 1, 20'000) == 1) {
    const ssize_t n = read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  close(output[0]);
  EXPECT_EQ(seen.substr(0, title.size()), title);
  const support::Run run = support::wait_end(pid, 20);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
}

TEST(FailingOutput, NonBlockingStandardOutputLosesNothing) {
  // The whole input fits in the pipe at once; the output is far more than its small buffer.
  std::string input;
  std::string expected = start();
  for (int i = 0; i < 2000; ++i) {
    input += endless_invalid_choices;
    expected += invalid_choice + main_menu;
  }
  input += "8\nT\n";
  expected += question;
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
  std::string output;
  char buffer[4096];
  pollfd p{from_child[0], POLLIN, 0};
  while (poll(&p, 1, 20'000) == 1) {
    const ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(from_child[0]);
  const support::Run run = support::wait_end(pid, 20);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output == expected);
}

TEST(LongScript, OutputLeavesWhileTheScriptIsStillBeingRead) {
  // More than one read of the script, all of it in the pipe at once: the calculator never has to
  // wait for input, and its writer keeps the pipe open, so the input does not end either.
  std::string script;
  for (int i = 0; i < 25'000; ++i) script += endless_invalid_choices;
  int to_child[2];
  int from_child[2];
  ASSERT_EQ(pipe2(to_child, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
  ASSERT_GE(fcntl(to_child[1], F_SETPIPE_SZ, 128 * 1024), static_cast<int>(script.size()));
  ASSERT_EQ(write(to_child[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  const pid_t pid = support::start_calculator(to_child[0], from_child[1]);
  close(from_child[1]);
  pollfd p{from_child[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 20'000), 1) << "no output of the long script at all";
  // Until it is read, the output can run only a pipe's fill ahead, a small part of what the
  // calculator's first read of the script makes: its next reads have not been made yet.
  int unread = 0;
  ASSERT_EQ(ioctl(to_child[0], FIONREAD, &unread), 0);
  EXPECT_GT(unread, 0) << "the output was held back until the whole script had been read";
  for (int fd : {to_child[0], to_child[1], from_child[0]}) close(fd);
  const support::Run run = support::wait_end(pid, 20);  // its reader gone, the run ends
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
