// A link with a delay, as to a machine far away: runs a command on a pseudo-terminal of its own
// and carries the bytes both ways, and the window's size, each the delay late, in order.
//
//     slow_link MILLISECONDS COMMAND...
//
// The terminal it runs in is put in raw mode, so that every key travels as bytes to the far side.
// It ends once the command has ended and its output has arrived, with the command's status.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// What travels: bytes, or a new window size.
struct Parcel {
  Clock::time_point due;
  std::string bytes;
  std::optional<winsize> size;
};

int resized[2];  // written by the SIGWINCH handler, so that the wait ends

void on_resize(int) {
  const int saved = errno;
  if (write(resized[1], "w", 1) < 0) {
  }
  errno = saved;
}

void write_all(int fd, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno != EINTR) return;
    if (n > 0) at += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const auto delay = std::chrono::milliseconds(std::atoi(argv[1]));
  winsize size{};
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return 1;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  termios saved{};
  const bool at_terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (at_terminal) {
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  if (pipe2(resized, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = on_resize;
  sigaction(SIGWINCH, &action, nullptr);

  std::deque<Parcel> to_command;
  std::deque<Parcel> to_terminal;
  bool terminal_open = true;
  bool command_ended = false;
  int status = 0;
  while (!command_ended || !to_terminal.empty()) {
    const auto now = Clock::now();
    while (!to_command.empty() && to_command.front().due <= now) {
      const Parcel& p = to_command.front();
      if (p.size) ioctl(master, TIOCSWINSZ, &*p.size);
      write_all(master, p.bytes);
      to_command.pop_front();
    }
    while (!to_terminal.empty() && to_terminal.front().due <= now) {
      write_all(STDOUT_FILENO, to_terminal.front().bytes);
      to_terminal.pop_front();
    }
    int timeout = -1;
    for (const auto* queue : {&to_command, &to_terminal}) {
      if (queue->empty()) continue;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(queue->front().due - now);
      timeout = timeout < 0 ? static_cast<int>(left.count())
                            : std::min(timeout, static_cast<int>(left.count()));
    }
    pollfd fds[] = {{terminal_open ? STDIN_FILENO : -1, POLLIN, 0},
                    {command_ended ? -1 : master, POLLIN, 0},
                    {resized[0], POLLIN, 0}};
    if (poll(fds, 3, timeout) < 0) continue;  // a resize: its pipe tells
    char buffer[4096];
    if (fds[0].revents != 0) {
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n > 0) {
        to_command.push_back(
            {Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(n)), {}});
      } else if (n == 0 || errno != EINTR) {
        terminal_open = false;
      }
    }
    if (fds[1].revents != 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) {
        to_terminal.push_back(
            {Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(n)), {}});
      } else {
        waitpid(child, &status, 0);  // the far side has closed its terminal: it has ended
        command_ended = true;
      }
    }
    if (fds[2].revents != 0) {
      while (read(resized[0], buffer, sizeof buffer) > 0) {
      }
      winsize now_size{};
      ioctl(STDIN_FILENO, TIOCGWINSZ, &now_size);
      to_command.push_back({Clock::now() + delay, {}, now_size});
    }
  }
  if (at_terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
