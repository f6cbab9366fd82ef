#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "pipe_run.hpp"

namespace support {

// A terminal that runs the calculator in a process of its own and is looked at from outside,
// with a directory of its own where every byte the program writes is kept, as `raw`.
class WatchedTerminal {
 public:
  // Whether the terminal runs the calculator.
  bool started() const { return started_; }
  // Every byte the program has written so far.
  std::string raw() const {
    std::stringstream written;
    written << std::ifstream(directory_ + "/raw").rdbuf();
    return written.str();
  }
  // Looks again, every moment, until `done` holds, at most `seconds`.
  bool wait_until(const std::function<bool()>& done, double seconds = 10) const {
    return look_until(done, seconds);
  }

 protected:
  std::string directory_;
  bool started_ = false;
};

}  // namespace support
