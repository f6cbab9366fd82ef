#include "console/input/input.hpp"

#include <unistd.h>

#include <cerrno>

#include "console/descriptors.hpp"

namespace console {

namespace {
constexpr std::size_t block = 64 * 1024;
}  // namespace

Input Input::from_fd(int fd) {
  return Input(fd, {});
}

Input Input::from_text(std::string text) {
  return Input(-1, std::move(text));
}

bool Input::refill() {
  if (ended_) return false;
  buffer_.clear();
  next_ = 0;
  if (lines_) {
    switch (lines_->read_line(buffer_)) {
      case LineSource::Line::read:
        return true;
      case LineSource::Line::ended:
        ended_ = true;
        return false;
      case LineSource::Line::unavailable:
        lines_.reset();
        break;
    }
  }
  if (before_waiting_ && !input_ready(fd_)) before_waiting_();
  buffer_.resize(block);
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), block);
    if (n > 0) {
      buffer_.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    buffer_.clear();
    ended_ = true;  // end of file, or an error that no retry would mend
    return false;
  }
}

}  // namespace console
