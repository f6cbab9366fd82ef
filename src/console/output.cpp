#include "console/output.hpp"

#include <unistd.h>

#include <cerrno>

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
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a failed write is not reported; the text is dropped
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  held_.clear();
}

}  // namespace console
