#include "console/output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/descriptors.hpp"

namespace console {

namespace {
constexpr std::size_t block = 64 * 1024;
}

void Output::write(std::string_view text) {
  held_.append(text);
  if (held_.size() >= block) flush();
}

void Output::flush() {
  if (fd_ < 0) return;
  std::string_view rest = held_;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_writable(fd_);  // an output left non-blocking by someone else: drop nothing
    } else if (n < 0 && errno != EINTR) {
      // Standard output is gone for good (its reader went away, it was closed, the disk is full):
      // nobody can follow the dialogue any more, and going on would only wait for input nobody
      // answers, or read endless input for ever. The run ends as at the end of input.
      std::exit(EXIT_SUCCESS);
    }
  }
  held_.clear();
}

}  // namespace console
