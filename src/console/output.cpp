#include "console/output.hpp"

#include <unistd.h>

#include <cerrno>

#include "console/descriptors.hpp"
#include "console/failed_write.hpp"

namespace console {

namespace {
constexpr std::size_t block = 64 * 1024;
}

void Output::append(std::string_view bytes) {
  held_.append(bytes);
  if (held_.size() >= block) flush();
}

void Output::write(std::string_view text) {
  if (rows_kept_) {
    const std::size_t end = text.rfind('\n');
    if (end != std::string_view::npos) start_row_at(held_.size() + end + 1);
  }
  append(text);
}

void Output::colour(std::string_view sequence) {
  if (!rows_kept_) {
    append(sequence);
    return;
  }
  if (!colour_in_row_) row_attribute_ = attribute_;
  colour_in_row_ = true;
  attribute_ = sequence;
  row_controls_.emplace_back(row_shown_.size() + held_.size() - row_start_, sequence.size());
  append(sequence);
}

void Output::clear(std::string_view sequence) {
  append(sequence);
  new_row();
}

void Output::echo(std::string_view bytes) {
  append(bytes);
}

Row Output::row() const {
  Row row{colour_in_row_ ? row_attribute_ : attribute_, row_shown_, row_controls_};
  row.text.append(held_, row_start_);
  return row;
}

bool Output::take_row() {
  held_.resize(row_start_);
  return !row_shown_.empty();
}

void Output::flush() {
  if (fd_ < 0) return;
  if (rows_kept_) row_shown_.append(held_, row_start_);
  row_start_ = 0;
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
      // answers, or read endless input for ever.
      end_after_failed_write(errno);
    }
  }
  held_.clear();
}

}  // namespace console
