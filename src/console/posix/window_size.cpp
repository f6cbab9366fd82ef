#include "console/posix/window_size.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include "console/posix/terminfo.hpp"

namespace console {

Window window_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return {};
  }
  return {size.ws_row, size.ws_col};
}

Window window_to_draw() {
  if (const Window told = window_size(); told.rows > 0) return told;
  const int rows = terminfo().lines;
  const int columns = terminfo().cols;
  return {rows > 0 ? rows : 24, columns > 0 ? columns : 80};
}

}  // namespace console
