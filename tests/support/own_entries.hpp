#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "temporary_directory.hpp"

namespace support {

// Terminfo entries of the test's own, from their `source`, beside the system's: a program with
// environment() finds them first, and the system's entries after them.
class OwnEntries {
 public:
  explicit OwnEntries(const std::string& source) : directory_(new_temporary_directory("entries")) {
    if (directory_.empty() || source.empty()) return;
    std::ofstream(directory_ + "/source") << source;
    std::system(("tic -x -o '" + directory_ + "' '" + directory_ + "/source'").c_str());
  }
  ~OwnEntries() {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  OwnEntries(const OwnEntries&) = delete;
  OwnEntries& operator=(const OwnEntries&) = delete;

  std::string environment() const { return "TERMINFO=" + directory_; }

 private:
  std::string directory_;
};

}  // namespace support
