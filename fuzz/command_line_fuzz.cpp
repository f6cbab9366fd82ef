// The command line on arbitrary arguments, which stand apart at each NUL of the input: the
// dialogue runs when there are none but a "--" that ends the options, any unknown one (and any
// after that "--") ends the run with status 2, and the options alone answer with status 0. The
// answers go nowhere: standard output, and standard error while the command line is answered.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.hpp"

namespace {
int nowhere = -1;
int standard_error = -1;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  standard_error = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (nowhere < 0 || standard_error < 0 || dup2(nowhere, STDOUT_FILENO) < 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments = {"liczydlak"};
  bool unknown = false;
  bool options_ended = false;
  bool asked = false;
  for (std::size_t at = 0; size > 0 && at <= size;) {
    const std::size_t end = std::min(input.find('\0', at), size);
    arguments.emplace_back(input.substr(at, end - at));
    const std::string& a = arguments.back();
    if (options_ended) {
      unknown = true;
    } else if (a == "--") {
      options_ended = true;
    } else if (a == "--help" || a == "-h" || a == "--version" || a == "-V") {
      asked = true;
    } else {
      unknown = true;
    }
    at = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  dup2(nowhere, STDERR_FILENO);
  const auto status = answer_command_line(static_cast<int>(arguments.size()), argv.data());
  dup2(standard_error, STDERR_FILENO);
  const std::optional<int> expected = unknown ? std::optional<int>(2)
                                      : asked ? std::optional<int>(0)
                                              : std::nullopt;
  if (status != expected) {
    std::fprintf(stderr, "command line: another outcome than its arguments call for\n");
    std::abort();
  }
  return 0;
}
