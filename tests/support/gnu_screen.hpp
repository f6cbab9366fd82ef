#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "own_entries.hpp"
#include "temporary_directory.hpp"
#include "terminal_session.hpp"

namespace support {

// GNU screen, run inside a TerminalSession with `environment()` and `command_line()`: a terminal
// whose entries have no bce, so that it erases in its own default colours.
// A server of its own: its socket in a directory of the test, the test's configuration alone,
// TERM set to `term` in its window, and terminfo entries of the test's own beside the system's.
class GnuScreen {
 public:
  explicit GnuScreen(const std::string& term, const std::string& own_entries = {})
      : directory_(new_temporary_directory("screen")), entries_(own_entries) {
    if (directory_.empty()) return;
    std::ofstream(directory_ + "/screenrc") << "startup_message off\nterm " << term << "\n";
  }
  ~GnuScreen() {
    if (directory_.empty()) return;
    std::system(("SCREENDIR='" + directory_ + "' screen -X quit >/dev/null 2>&1").c_str());
    std::filesystem::remove_all(directory_);
  }
  GnuScreen(const GnuScreen&) = delete;
  GnuScreen& operator=(const GnuScreen&) = delete;

  std::vector<std::string> environment() const {
    return {"SCREENDIR=" + directory_, "SYSSCREENRC=/dev/null", entries_.environment()};
  }
  // The calculator, as $0 of the command line. The session's process is screen's attacher, which
  // the terminal tells of its resizes.
  std::string command_line() const { return "exec screen -c '" + directory_ + "/screenrc' \"$0\""; }

  // Waits, with `t` read meanwhile, until screen's window has the size that `t`, the terminal it
  // runs in, was given last. The attacher hands a resize on to the server, which reads the
  // terminal's size then and changes its window only where that differs from the window's: two
  // resizes close together are taken as one, or as none where the second gives the window back its
  // size, and then nothing is drawn again over what the terminal made of its rows. A resize that
  // comes while the attacher hands on the one before waits for its next signal, its alarm 15 s on:
  // each look that finds the window as it was tells the attacher again.
  static bool took_size(TerminalSession& t) {
    return t.wait_for_process([&] {
      const winsize size = window_size(t.pid());
      if (size.ws_row == t.rows() && size.ws_col == t.columns()) return true;
      kill(t.pid(), SIGWINCH);
      return false;
    });
  }

 private:
  // The size of the window's terminal, as screen sets it when it changes the window: the
  // terminal of the calculator, the child of the server, the attacher's child. None before the
  // calculator runs.
  static winsize window_size(pid_t attacher) {
    pid_t pid = attacher;
    for (int generation = 0; generation < 2; ++generation) {
      const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
      if (!(std::ifstream(task + "/children") >> pid)) return {};
    }
    winsize size{};
    const std::string terminal = "/proc/" + std::to_string(pid) + "/fd/0";
    if (const int fd = open(terminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        fd >= 0) {
      ioctl(fd, TIOCGWINSZ, &size);
      close(fd);
    }
    return size;
  }

  std::string directory_;
  OwnEntries entries_;
};

}  // namespace support
