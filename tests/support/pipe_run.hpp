#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace support {

struct Run {
  std::string output;
  std::string errors;     // standard error, where the run collected it
  int exit_status = -1;   // -1 unless the process exited normally
  bool finished = false;  // false when it was killed at the time limit
};

// Input that runs a whole dialogue, the shortest: the exit chosen at once, and confirmed.
inline const std::string whole_session = "8\nT\n";

// Runs the calculator with `input` on a pipe as standard input and a pipe as standard output,
// in a session of its own (so it has no controlling terminal), and waits for it to end, at most
// `seconds`. Extra environment entries ("NAME=value") may be given.
Run run_piped(const std::string& input, double seconds = 20,
              const std::vector<std::string>& environment = {});

// Runs the calculator with a short `input` on a pipe and `out` as its standard output, collects
// its standard error, and waits for it to end, at most `seconds`; `arguments` follow its name.
Run run_writing_to(int out, const std::string& input, double seconds = 20,
                   const std::vector<std::string>& arguments = {});

// Runs the calculator with `arguments` on its command line and `input` on a pipe, collecting
// both its standard output and its standard error, and waits for it to end, at most `seconds`.
Run run_with_arguments(const std::vector<std::string>& arguments, const std::string& input,
                       double seconds = 20);

// Starts the calculator in a session of its own with `in`, `out` and `err` as its standard input,
// output and error, and `arguments` after its name; an `out` of -1 leaves standard output closed.
// It gets SIGPIPE's default action, as from a shell, whatever the tests ignore themselves.
pid_t start_calculator(int in, int out, const std::vector<std::string>& environment = {},
                       int err = STDERR_FILENO, const std::vector<std::string>& arguments = {});

// Everything that arrives on `fd` until its writers have closed it, waiting at most `seconds`.
std::string read_to_end(int fd, double seconds);

// Waits at most `seconds` for the process to end; past that it is killed and not `finished`.
Run wait_end(pid_t pid, double seconds);

// Looks again, every moment, until `done` holds, at most `seconds`: for a terminal that is
// looked at from outside rather than read.
bool look_until(const std::function<bool()>& done, double seconds);

// The path of the calculator under test.
std::string calculator_path();

// While it lives, the kernel refuses every write of the calculators started here to their standard
// output with `error`, for the failures that no file here gives (refused_writes.cpp).
class RefusedWrites {
 public:
  explicit RefusedWrites(int error);
  ~RefusedWrites();
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

 private:
  int outer_;
};

}  // namespace support
