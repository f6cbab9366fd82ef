#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "own_entries.hpp"
#include "temporary_directory.hpp"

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
  // The calculator, as $0 of the command line.
  std::string command_line() const { return "exec screen -c '" + directory_ + "/screenrc' \"$0\""; }

 private:
  std::string directory_;
  OwnEntries entries_;
};

}  // namespace support
