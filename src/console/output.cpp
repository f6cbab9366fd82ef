#include "console/output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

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

// A scripted run pays one test for the terminal: what a terminal needs stays out of line.
void Output::write(std::string_view text) {
  if (at_terminal_) [[unlikely]] {
    write_at_terminal(text);
  } else {
    append(text);
  }
}

[[gnu::noinline]] void Output::write_at_terminal(std::string_view text) {
  if (window_.rows > 0) text = follow_cursor(text);
  take_text(text);
}

void Output::take_text(std::string_view text) {
  if (rows_kept_) {
    const std::size_t end = text.rfind('\n');
    if (end != std::string_view::npos) start_row_at(held_.size() + end + 1);
  }
  append(text);
}

// Before a colour change too: a scroll fills the new row in the colours of the moment.
void Output::release_feeds() {
  take_text(std::string(std::exchange(held_feeds_, 0), '\n'));
}

// Returns what goes out now: the text without the trailing line feeds held back. Further line
// feeds where the cursor's place is known are held with the others.
std::string_view Output::follow_cursor(std::string_view text) {
  if (held_feeds_ > 0 && (!cursor_known_ || text.find_first_not_of('\n') != text.npos)) {
    release_feeds();
  }
  if (!cursor_known_) return text;
  const std::size_t body = text.find_last_not_of('\n') + 1;  // npos + 1 is 0
  for (std::size_t i = 0; i < body; ++i) advance(text[i]);
  std::size_t end = body;
  for (; end < text.size(); ++end) {
    if (cursor_column_ == 0 && cursor_row_ == window_.rows - 1) break;
    line_feed();
  }
  held_feeds_ += text.size() - end;
  return text.substr(0, end);
}

// A cell for every character but a line feed, a tab or the continuation of a UTF-8 sequence; a
// row wraps at the window's width when a character follows its last cell.
void Output::advance(char c) {
  if (c == '\n') {
    line_feed();
  } else if (c == '\t') {
    cursor_column_ = std::min((cursor_column_ / 8 + 1) * 8, window_.columns - 1);
  } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
    if (cursor_column_ == window_.columns) line_feed();
    ++cursor_column_;
  }
}

void Output::colour(std::string_view sequence) {
  if (held_feeds_ > 0) release_feeds();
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

void Output::clear(std::string_view sequence, Window window) {
  held_feeds_ = 0;
  append(sequence);
  start_row_at(held_.size());
  window_ = window.rows > 0 && window.columns > 0 ? window : Window{};
  at_terminal_ = rows_kept_ || window_.rows > 0;
  cursor_known_ = true;
  cursor_row_ = 0;
  cursor_column_ = 0;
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
