#include "console/output/output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "console/descriptors.hpp"
#include "console/output/failed_write.hpp"

namespace console {

namespace {
constexpr std::size_t block = 64 * 1024;
}

void Output::append(std::string_view bytes) {
  bytes_.append(bytes);
  if (bytes_.size() >= block) flush();
}

[[gnu::noinline]] void Output::write_at_terminal(std::string_view text) {
  append(window_->text(text));
}

void Output::colour(std::string_view sequence) {
  if (window_) append(window_->colour(sequence));
  append(sequence);
}

void Output::clear(std::string_view sequence, Window window, ScrolledRowFill fill) {
  append(sequence);
  if (window.rows > 0 && window.columns > 0) follow_window();
  if (window_) window_->clear(window, fill);
}

void Output::typed(std::string_view line) {
  append(window_ ? window_->typed(line) : std::string("\n"));
}

ShownWindow& Output::follow_window() {
  if (!window_) window_ = std::make_unique<ShownWindow>(width_);
  return *window_;
}

void Output::flush() {
  if (fd_ < 0) return;
  std::string_view rest = bytes_;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      end_after_failed_write(EIO);  // an output that takes nothing would take nothing for ever
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_writable(fd_);  // an output left non-blocking by someone else: drop nothing
    } else if (n < 0 && errno != EINTR) {
      // Ends the run where standard output is gone for good (its reader went away, it was closed,
      // the disk is full): nobody can follow the dialogue any more, and going on would only wait
      // for input nobody answers, or read endless input for ever.
      end_after_failed_write(errno);
    }
  }
  bytes_.clear();
}

}  // namespace console
