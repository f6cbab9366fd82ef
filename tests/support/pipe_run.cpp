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

extern char** environ;

namespace support {

#ifdef LICZYDLAK_CRLF_LINE_ENDS
namespace {
// The Windows runtime writes every line end as CR LF in text mode, the one difference its
// transcripts may show. Only a CR right before an LF goes, so any other CR still shows.
std::string lf_line_ends(const std::string& text) {
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  }
  return lf;
}
}  // namespace
#endif

std::string calculator_path() {
  return LICZYDLAK_EXE;
}

Run run_piped(const std::string& input, double seconds,
              const std::vector<std::string>& environment) {
  int to_child[2];
  int from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return {};
  const std::string path = calculator_path();
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  fcntl(to_child[1], F_SETFL, O_NONBLOCK);
  signal(SIGPIPE, SIG_IGN);

  Run run;
  std::size_t sent = 0;
  if (input.empty()) close(to_child[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool reading = true;
  while (reading) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[2] = {{from_child[0], POLLIN, 0},
                     {sent < input.size() ? to_child[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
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
        run.output.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        reading = false;
      }
    }
  }
  if (sent < input.size()) close(to_child[1]);
  close(from_child[0]);

  int status = 0;
  if (reading) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return run;
  }
  // Output has ended, so the process is ending too; still, bound the wait for its exit.
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  pollfd exit_event{exited, POLLIN, 0};
  if (exited >= 0 && poll(&exit_event, 1, static_cast<int>(std::max<long>(left.count(), 0))) != 1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    close(exited);
    return run;
  }
  if (exited >= 0) close(exited);
  waitpid(pid, &status, 0);
  run.finished = true;
#ifdef LICZYDLAK_CRLF_LINE_ENDS
  run.output = lf_line_ends(run.output);
#endif
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  return run;
}

}  // namespace support
