#pragma once

#include <string>
#include <vector>

namespace support {

struct Run {
  std::string output;
  int exit_status = -1;   // -1 unless the process exited normally
  bool finished = false;  // false when it was killed at the time limit
};

// Runs the calculator with `input` on a pipe as standard input and a pipe as standard output,
// in a session of its own (so it has no controlling terminal), and waits for it to end, at most
// `seconds`. Extra environment entries ("NAME=value") may be given.
Run run_piped(const std::string& input, double seconds = 20,
              const std::vector<std::string>& environment = {});

// The path of the calculator under test.
std::string calculator_path();

}  // namespace support
