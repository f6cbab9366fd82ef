#include "console/console.hpp"

#include <unistd.h>

namespace console {

Console Console::standard() {
  return Console(Input::from_fd(STDIN_FILENO), Output::to_fd(STDOUT_FILENO), platform_terminal());
}

Console Console::in_memory(std::string input) {
  return Console(Input::from_text(std::move(input)), Output::to_text(),
                 std::make_unique<TextOnly>());
}

}  // namespace console
