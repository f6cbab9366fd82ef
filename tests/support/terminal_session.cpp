#include "terminal_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pipe_run.hpp"
#include "screen_text.hpp"

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& environment, int rows, int columns,
                                 const std::string& command_line)
    : seen_(rows, columns), quiet_until_(Clock::now()) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &shell_modes_);
  const std::string path = calculator_path();
  int job_pipe[2];
  if (pipe2(job_pipe, O_CLOEXEC) != 0) std::abort();
  // Like a shell: a session leader owns the terminal and runs the calculator as its foreground
  // job, so that job control (stop, continue) works as it does for a person.
  shell_ = fork();
  if (shell_ == 0) {
    close(master_);  // the terminal's other side is the test's alone: its close hangs it up
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    const pid_t job = fork();
    if (job == 0) {
      ::signal(SIGTTOU, SIG_IGN);
      setpgid(0, 0);
      tcsetpgrp(slave_, getpid());
      // Start the job as a terminal starts its shell, with every signal at its default and none
      // blocked, whatever the tests inherited: a script's background job has SIGINT and SIGQUIT
      // ignored, which the program would rightly keep.
      for (int sig : {SIGTTOU, SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP, SIGTTIN, SIGPIPE}) {
        ::signal(sig, SIG_DFL);
      }
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      dup2(slave_, STDERR_FILENO);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("NO_COLOR");
      // Those by which a terminal tells its kind: the one the tests run in tells nothing here.
      for (const char* kind :
           {"TERM_PROGRAM", "XTERM_VERSION", "VIM_TERMINAL", "KONSOLE_VERSION"}) {
        unsetenv(kind);
      }
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      if (command_line.empty()) {
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      } else {
        execl("/bin/sh", "sh", "-c", command_line.c_str(), path.c_str(),
              static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    setpgid(job, job);
    ::signal(SIGHUP, SIG_IGN);  // the job has its own already
    if (write(job_pipe[1], &job, sizeof job) != sizeof job) _exit(126);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (write(job_pipe[1], &status, sizeof status) != sizeof status) _exit(126);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  close(job_pipe[1]);
  job_pipe_ = job_pipe[0];  // the job's wait status comes after its process id
  if (read(job_pipe_, &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
  // What the terminal answers (where its cursor stands, say) goes back to the program as input,
  // but not as typing: a wait for what the program draws after the keys is not cut short by it.
  seen_.answer_with([this](std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) std::abort();
  });
}

TerminalSession::~TerminalSession() {
  if (exit_status_ == -1 && shell_ > 0) {
    if (pid_ > 0) kill(pid_, SIGKILL);
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
  }
  close(master_);
  close(slave_);
  close(job_pipe_);
}

bool TerminalSession::read_some(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  const auto asked = Clock::now();
  const int ready = poll(&p, 1, timeout_ms);
  if (ready == 0) quiet_until_ = asked + std::chrono::milliseconds(timeout_ms);
  if (ready != 1) return false;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  raw_.append(buffer, static_cast<std::size_t>(n));
  arrivals_.emplace_back(raw_.size(), Arrival{quiet_until_, Clock::now()});
  seen_.feed({buffer, static_cast<std::size_t>(n)});
  return true;
}

bool TerminalSession::read_until(const std::function<bool()>& done, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    // Rounded down to whole milliseconds, so less than one left counts as time-out. With 250 left
    // the next read waits 10, with 4 left it waits 4.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // Wake at least every 10 ms to look for the process's end as well, and to know the times
    // output arrives at that closely.
    read_some(static_cast<int>(std::min<long>(left.count(), 10)));
  }
  return true;
}

bool TerminalSession::wait_until(const std::function<bool()>& done, double seconds) {
  // With answered_from_ at 1200, `done` is not asked until raw_ has grown past 1200 bytes.
  return read_until([&] { return raw_.size() > answered_from_ && done(); }, seconds);
}

bool TerminalSession::wait_for_process(const std::function<bool()>& done, double seconds) {
  return read_until(done, seconds);
}

bool TerminalSession::wait_for(std::string_view text, double seconds) {
  return wait_until([&] { return screen().find(text) != std::string::npos; }, seconds);
}

bool TerminalSession::wait_for_row(int r, std::string_view text, double seconds) {
  return wait_until([&] { return row(r).find(text) != std::string::npos; }, seconds);
}

int TerminalSession::wait_exit(double seconds) {
  const bool ended = read_until(
      [&] {
        int status = 0;
        if (waitpid(shell_, &status, WNOHANG) != shell_) return false;
        exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (read(job_pipe_, &wait_status_, sizeof wait_status_) != sizeof wait_status_) {
          wait_status_ = -1;
        }
        return true;
      },
      seconds);
  while (ended && read_some(0)) {
  }
  return ended ? exit_status_ : -1;
}

void TerminalSession::answer_from_here() {
  while (read_some(0)) {
  }
  answered_from_ = raw_.size();
}

void TerminalSession::type(std::string_view keys) {
  if (keys.empty()) return;  // nothing typed: nothing to answer
  // The mark is set before the write, because the program's answer may come at once and has to lie
  // after it.
  answer_from_here();
  if (write(master_, keys.data(), keys.size()) < 0) std::abort();
}

std::chrono::milliseconds TerminalSession::type_apart(std::initializer_list<std::string_view> parts,
                                                      std::chrono::milliseconds apart) {
  Clock::duration longest{};
  Clock::time_point last{};
  for (std::string_view part : parts) {
    // A zero time point marks the first part, which has no gap before it. With `apart` at 50 ms
    // and a wait that really took 63, the result is 63.
    if (last != Clock::time_point{}) {
      std::this_thread::sleep_for(apart);
      longest = std::max(longest, Clock::now() - last);
    }
    type(part);
    last = Clock::now();
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

Arrival TerminalSession::arrival(std::size_t offset) const {
  // Each entry holds the size of raw_ after its read. After reads of 5 and 3 bytes the ends are 5
  // and 8, so offset 4 belongs to the first and offset 5 to the second.
  for (const auto& [end, when] : arrivals_) {
    if (offset < end) return when;
  }
  std::abort();  // not read yet
}

void TerminalSession::press(int key) {
  answer_from_here();
  seen_.press(key);
}

void TerminalSession::hang_up() {
  answer_from_here();
  close(master_);
  // poll skips a negative descriptor and just times out, so wait_exit can still be used after the
  // hang-up.
  master_ = -1;
}

void TerminalSession::signal(int sig) {
  answer_from_here();
  kill(pid_, sig);
}

// Written on the slave side, the text comes back through the master like the program's own output:
// it lands in raw_ and can satisfy a wait for output after the last keys.
void TerminalSession::shell_writes(std::string_view text) {
  if (write(slave_, text.data(), text.size()) < 0) std::abort();
}

void TerminalSession::resize(int rows, int columns) {
  answer_from_here();
  seen_.resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

// Takes the input out of the terminal, so a second call does not return it again. In canonical
// mode only finished lines can be read.
std::string TerminalSession::unread_input() const {
  std::string input;
  char buffer[256];
  pollfd p{slave_, POLLIN, 0};
  while (poll(&p, 1, 0) == 1) {
    const ssize_t n = read(slave_, buffer, sizeof buffer);
    if (n <= 0) break;
    input.append(buffer, static_cast<std::size_t>(n));
  }
  return input;
}

void resize_or_type(TerminalSession& t, int columns, std::string_view keys) {
  if (columns > 0) {
    t.resize(t.rows(), columns);
  } else {
    t.type(keys);
  }
}

bool reach_main_menu(TerminalSession& t, double seconds) {
  return t.wait_for("8. Wyjscie", seconds);
}

bool start_addition(TerminalSession& t) {
  if (!reach_main_menu(t)) return false;
  t.type("1\n");
  return t.wait_for_row(1, "Podaj pierwszy skladnik:");
}

int answer_exit_question_yes(TerminalSession& t, std::string_view enter) {
  if (!t.wait_for_row(2, "Czy chcesz wylaczyc program? (T/N)")) return -1;
  t.type("T" + std::string(enter));
  return t.wait_exit();
}

bool reads_key_by_key(const TerminalSession& t) {
  return (t.modes().c_lflag & ICANON) == 0;
}

bool reach_key_wait_after_division_by_zero(TerminalSession& t, std::string_view keys) {
  t.type(keys);
  // The message can show before the modes change, and the change itself draws nothing, so the
  // second wait looks at the modes alone.
  return t.wait_for("Cos mi sie wydaje ze przez 0 sie nie da...") &&
         t.wait_for_process([&] { return reads_key_by_key(t); });
}

RunBetweenFiles run_between_files(const std::string& answers, double seconds) {
  const std::string base =
      (std::filesystem::temp_directory_path() / ("liczydlak-" + std::to_string(getpid()))).string();
  // The temporary stream is closed at the end of this statement, so the answers are in the file
  // before the program opens it.
  std::ofstream(base + ".in") << answers;
  RunBetweenFiles run;
  {
    // exec puts the program in the shell's place, so its own exit status is returned. The block
    // ends the session, and with it a run that timed out, before the output is read.
    TerminalSession t({}, 30, 80, "exec \"$0\" <'" + base + ".in' >'" + base + ".out'");
    run.exit_status = t.wait_exit(seconds);
  }
  std::stringstream written;
  written << std::ifstream(base + ".out").rdbuf();
  run.output = written.str();
  std::remove((base + ".in").c_str());
  std::remove((base + ".out").c_str());
  return run;
}

termios TerminalSession::modes() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

}  // namespace support
