#include "console/console.hpp"

#include <signal.h>
#include <unistd.h>

namespace console {

// Ignores SIGPIPE where the platform has it: a reader that goes away must show up as a failed
// write, which ends the run with status 0, not as a signal that kills the process.
void keep_running_when_the_reader_goes() {
#ifdef SIGPIPE  // Windows has no such signal: a write to a closed pipe just fails there
  ::signal(SIGPIPE, SIG_IGN);
#endif
}

Console Console::standard() {
  keep_running_when_the_reader_goes();
  return Console(Input::from_fd(STDIN_FILENO), Output::to_fd(STDOUT_FILENO, platform_cell_width),
                 platform_terminal(), Lines::edited);
}

Console Console::in_memory(std::string input) {
  return Console(Input::from_text(std::move(input)), Output::to_text(),
                 std::make_unique<TextOnly>(), Lines::plain);
}

}  // namespace console
