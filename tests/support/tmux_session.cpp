/*
 * Drives a tmux server of its own by running the tmux client once for each request. The
 * constructor starts a detached session and copies the pane's output to a file, and later calls
 * type, resize or ask tmux afresh. Nothing about the screen is kept here; the calls are tied
 * together by the socket in directory_, which must exist until the server has been killed.
 */
#include "tmux_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pipe_run.hpp"
#include "screen_text.hpp"
#include "spawned_process.hpp"
#include "temporary_directory.hpp"

namespace support {

namespace {

// Whatever tmux reports is short: it is read whole once tmux has ended.
std::string run(const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};  // the server that tmux starts keeps no end open
  const pid_t pid = spawn(arguments, {.out = out[1]});
  // The pipe reaches its end only when no process holds the write end, this one included.
  close(out[1]);
  std::string output = pid > 0 ? read_to_end(out[0], 10) : "";
  close(out[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return output;
}

}  // namespace

TmuxSession::TmuxSession(int rows, int columns, std::chrono::milliseconds delay) {
  directory_ = new_temporary_directory("tmux");
  if (directory_.empty()) return;
  const std::string link =
      delay.count() > 0 ? "'" SLOW_LINK "' " + std::to_string(delay.count()) + " " : "";
  // With exec no shell is left in between, so pane_pid is the calculator or the link, as signal()
  // needs. A delay of 40 puts the link and 40 before the calculator's path.
  const std::string command = "exec " + link + "'" + calculator_path() + "'";
  tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), command});
  // What the program writes, byte for byte, to tell its redraws from tmux's own.
  tmux({"pipe-pane", "-o", "cat >>'" + directory_ + "/raw'"});
  // An empty answer means that no server or pane is there.
  started_ = !tmux({"list-panes", "-F", "#{pane_pid}"}).empty();
}

TmuxSession::~TmuxSession() {
  // No directory means that the constructor returned before it started a server.
  if (directory_.empty()) return;
  tmux({"kill-server"});
  std::filesystem::remove_all(directory_);
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> line = {"tmux", "-S", directory_ + "/socket", "-f", "/dev/null"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return run(line);
}

void TmuxSession::type(std::string_view keys) {
  // -l sends the text literally; without it the word Enter would be taken as the key.
  tmux({"send-keys", "-l", std::string(keys)});
}

void TmuxSession::resize(int rows, int columns) {
  tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::signal(int sig) const {
  std::string pid = tmux({"display-message", "-p", "#{pane_pid}"});
  if (pid.ends_with('\n')) pid.pop_back();
  // Behind a link the calculator is the link's one child.
  std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
  // Without a child nothing can be read and the pane's own process id stays.
  if (std::string child; children >> child) pid = child;
  kill(std::atoi(pid.c_str()), sig);
}

std::string TmuxSession::screen() const {
  return tmux({"capture-pane", "-p"});
}

std::vector<std::string> TmuxSession::lines() const {
  std::vector<std::string> joined;
  // -J joins wrapped rows again and -S - starts at the beginning of the history.
  std::istringstream text(tmux({"capture-pane", "-p", "-J", "-S", "-"}));
  for (std::string line; std::getline(text, line);) {
    joined.push_back(without_trailing_blanks(line));
  }
  return joined;
}

int TmuxSession::cursor_row() const {
  return std::atoi(tmux({"display-message", "-p", "#{cursor_y}"}).c_str());
}

int TmuxSession::cursor_column() const {
  return std::atoi(tmux({"display-message", "-p", "#{cursor_x}"}).c_str());
}

termios TmuxSession::modes() const {
  std::string tty = tmux({"display-message", "-p", "#{pane_tty}"});
  if (tty.ends_with('\n')) tty.pop_back();
  termios modes{};
  // O_NOCTTY keeps the pane's terminal from becoming the test's controlling one. When it can't be
  // opened, the modes stay all zero.
  if (const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
    tcgetattr(fd, &modes);
    close(fd);
  }
  return modes;
}

}  // namespace support
