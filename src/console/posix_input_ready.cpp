#include <poll.h>

#include "console/input_ready.hpp"

namespace console {

bool input_ready(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) != 0;  // an error also means read() will not block
}

}  // namespace console
