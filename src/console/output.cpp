#include "console/output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/descriptors.hpp"

namespace console {

namespace {
constexpr std::size_t block = 64 * 1024;
}

void Output::append(std::string_view bytes) {
  held_.append(bytes);
  if (held_.size() >= block) flush();
}

void Output::write(std::string_view text) {
  const std::size_t end = text.rfind('\n');
  if (end == std::string_view::npos) {
    row_.text.append(text);
  } else {
    new_row();
    row_.text.append(text.substr(end + 1));
  }
  append(text);
}

void Output::colour(std::string_view sequence) {
  attribute_ = sequence;
  row_.controls.emplace_back(row_.text.size(), sequence.size());
  row_.text.append(sequence);
  append(sequence);
}

void Output::clear(std::string_view sequence) {
  append(sequence);
  new_row();
}

void Output::echo(std::string_view bytes) {
  append(bytes);
}

void Output::new_row() {
  row_.attribute = attribute_;
  row_.text.clear();
  row_.controls.clear();
  row_on_screen_ = 0;
}

bool Output::take_row() {
  held_.resize(held_.size() - (row_.text.size() - row_on_screen_));
  return row_on_screen_ > 0;
}

void Output::flush() {
  if (fd_ < 0) return;
  row_on_screen_ = row_.text.size();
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
