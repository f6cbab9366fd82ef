#include "pipe_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <utility>

#include "spawned_process.hpp"

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int milliseconds_left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long>(left.count(), 0));
}

int refused_error = 0;  // while a RefusedWrites lives

// The command line: the calculator, behind the wrapper named in LICZYDLAK_TEST_WRAPPER if any
// (a memory checker, for instance), and behind the filter of its writes outside that.
std::vector<std::string> command() {
  std::vector<std::string> words;
  if (refused_error != 0) words = {REFUSED_WRITES, std::to_string(refused_error)};
  if (const char* wrapper = std::getenv("LICZYDLAK_TEST_WRAPPER")) {
    std::istringstream split(wrapper);
    for (std::string word; split >> word;) words.push_back(word);
  }
  words.push_back(calculator_path());
  return words;
}

#ifdef LICZYDLAK_UNDER_WINE
// The Windows runtime writes every line end as CR LF in text mode, the one difference its
// transcripts may show. Only a CR right before an LF goes, so any other CR still shows.
std::string lf_line_ends(const std::string& text) {
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  }
  return lf;
}
#endif

}  // namespace

bool look_until(const std::function<bool()>& done, double seconds) {
  const auto deadline = after(seconds);
  while (!done()) {
    if (milliseconds_left(deadline) <= 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string calculator_path() {
  return LICZYDLAK_EXE;
}

RefusedWrites::RefusedWrites(int error) : outer_(std::exchange(refused_error, error)) {}

RefusedWrites::~RefusedWrites() {
  refused_error = outer_;
}

pid_t start_calculator(int in, int out, const std::vector<std::string>& environment, int err,
                       const std::vector<std::string>& arguments) {
  std::vector<std::string> words = command();
  words.insert(words.end(), arguments.begin(), arguments.end());
  return spawn(words, {in, out, err}, environment, true);
}

std::string read_to_end(int fd, double seconds) {
  const auto deadline = after(seconds);
  std::string text;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, milliseconds_left(deadline)) == 1) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

Run wait_end(pid_t pid, double seconds) {
  if (pid <= 0) return {};  // never started: nothing to wait for, and nothing to kill
  const auto deadline = after(seconds);
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd exit_event{exited, POLLIN, 0};
  int status = 0;
  Run run;
  if (exited < 0 || poll(&exit_event, 1, milliseconds_left(deadline)) != 1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    waitpid(pid, &status, 0);
    run.finished = true;
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  }
  if (exited >= 0) close(exited);
  return run;
}

namespace {

Run run_piped_once(const std::string& input, double seconds,
                   const std::vector<std::string>& environment) {
  int to_child[2];
  int from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return {};
  const pid_t pid = start_calculator(to_child[0], from_child[1], environment);
  close(to_child[0]);
  close(from_child[1]);
  fcntl(to_child[1], F_SETFL, O_NONBLOCK);
  signal(SIGPIPE, SIG_IGN);

  std::string output;
  std::size_t sent = 0;
  if (input.empty()) close(to_child[1]);
  const auto deadline = after(seconds);
  bool reading = true;
  while (reading) {
    const int left = milliseconds_left(deadline);
    if (left <= 0) break;
    pollfd fds[2] = {{from_child[0], POLLIN, 0},
                     {sent < input.size() ? to_child[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, left) < 0 && errno != EINTR) break;
    if (fds[1].revents != 0) {
      const ssize_t n = write(to_child[1], input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) sent = input.size();  // the reader is gone
      if (sent == input.size()) close(to_child[1]);
    }
    if (fds[0].revents != 0) {
      char buffer[65536];
      const ssize_t n = read(from_child[0], buffer, sizeof buffer);
      if (n > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        reading = false;
      }
    }
  }
  if (sent < input.size()) close(to_child[1]);
  close(from_child[0]);

  // Once output has ended the process is ending too; still, the wait for its exit is bounded.
  Run run = wait_end(pid, reading ? 0 : milliseconds_left(deadline) / 1000.0);
  run.output = std::move(output);
#ifdef LICZYDLAK_UNDER_WINE
  run.output = lf_line_ends(run.output);
#endif
  return run;
}

// With `out` of -1 standard output goes to a pipe of its own and is collected too (after the
// errors: both are short enough for their pipes to hold them).
Run run_writing_to_once(int out, const std::string& input, double seconds,
                        const std::vector<std::string>& arguments = {}) {
  int to_child[2];
  int errors[2];
  int output[2] = {-1, -1};
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) return {};
  if (out < 0) {
    if (pipe2(output, O_CLOEXEC) != 0) return {};
    out = output[1];
  }
  // Short enough for the pipe to hold it all before the calculator reads.
  if (write(to_child[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    return {};
  }
  close(to_child[1]);
  const pid_t pid = start_calculator(to_child[0], out, {}, errors[1], arguments);
  close(to_child[0]);
  close(errors[1]);
  if (output[1] >= 0) close(output[1]);
  const auto deadline = after(seconds);
  Run run;
  run.errors = read_to_end(errors[0], seconds);
  close(errors[0]);
  if (output[0] >= 0) {
    run.output = read_to_end(output[0], milliseconds_left(deadline) / 1000.0);
    close(output[0]);
  }
  const Run ended = wait_end(pid, milliseconds_left(deadline) / 1000.0);
  run.exit_status = ended.exit_status;
  run.finished = ended.finished;
#ifdef LICZYDLAK_UNDER_WINE
  run.errors = lf_line_ends(run.errors);
  run.output = lf_line_ends(run.output);
#endif
  return run;
}

// Now and then wine fails to start a program at all: it exits with 1 before anything is written,
// which the calculator itself never does (it writes its title, or tells why it could not). Such
// a start is tried again, a few times at most.
template <typename Start>
Run started(const Start& start) {
#ifdef LICZYDLAK_UNDER_WINE
  for (int attempt = 1;; ++attempt) {
    Run run = start();
    const bool not_started =
        run.finished && run.exit_status == 1 && run.output.empty() && run.errors.empty();
    if (!not_started || attempt == 3) return run;
  }
#else
  return start();
#endif
}

}  // namespace

Run run_piped(const std::string& input, double seconds,
              const std::vector<std::string>& environment) {
  return started([&] { return run_piped_once(input, seconds, environment); });
}

Run run_writing_to(int out, const std::string& input, double seconds,
                   const std::vector<std::string>& arguments) {
  return started([&] { return run_writing_to_once(out, input, seconds, arguments); });
}

Run run_with_arguments(const std::vector<std::string>& arguments, const std::string& input,
                       double seconds) {
  return started([&] { return run_writing_to_once(-1, input, seconds, arguments); });
}

}  // namespace support
