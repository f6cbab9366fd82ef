// Input no person would type: the calculator keeps working, or ends, and never hangs or spins.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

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

TEST(HostileInput, TheOutputOfALongScriptLeavesWhileTheScriptIsStillBeingRead) {
  // More than one read of the script, all of it in the pipe at once: the calculator never has to
  // wait for input, and its writer keeps the pipe open, so the input does not end either.
  std::string script;
  for (int i = 0; i < 25'000; ++i) script += "0\n\n";  // an invalid choice and its Enter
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
