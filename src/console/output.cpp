#include "console/output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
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
  if (text_kept_) window_text_.text(text);
  if (window_.rows > 0) {
    follow_cursor(text);
  } else {
    append(text);
  }
}

void Output::fill_scrolled_row() {
  if (fill_ != nullptr) append(fill_(window_, cursor_column_));
}

void Output::feed() {
  append("\n");
  if (line_feed()) fill_scrolled_row();
}

// Before a colour change too: a scroll fills the new row in the colours of the moment.
void Output::release_feeds() {
  for (; held_feeds_ > 0; --held_feeds_) feed();
}

// Writes the text, with a row that a scroll brings in filled after the character that brought it
// in, and without the trailing line feeds that are held back. Where the cursor's place is known,
// further line feeds are held with the others.
void Output::follow_cursor(std::string_view text) {
  if (held_feeds_ > 0 &&
      (!cursor_known_ || !holds_feeds_ || text.find_first_not_of('\n') != text.npos)) {
    release_feeds();
  }
  if (!cursor_known_) {
    append(text);
    return;
  }
  const std::size_t body = text.find_last_not_of('\n') + 1;  // npos + 1 is 0
  std::size_t from = 0;                                      // what is not written yet
  bool scrolled = false;
  const auto fill_after = [&](std::size_t at) {
    append(text.substr(from, at - from));
    from = at;
    fill_scrolled_row();
    scrolled = false;
  };
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (scrolled && (static_cast<unsigned char>(c) & 0xc0) != 0x80) fill_after(end);
    if (end >= body) {
      if (holds_feeds_ && cursor_column_ == 0 && cursor_row_ == window_.rows - 1) break;
      scrolled = line_feed();
    } else {
      scrolled = advance(c) || scrolled;
    }
  }
  if (scrolled) fill_after(end);
  append(text.substr(from, end - from));
  held_feeds_ += text.size() - end;
}

// A cell for every character but a line feed, a tab or the continuation of a UTF-8 sequence; a
// row wraps at the window's width when a character follows its last cell. Whether the window
// scrolls.
bool Output::advance(char c) {
  if (c == '\n') return line_feed();
  if (c == '\t') {
    cursor_column_ = std::min((cursor_column_ / 8 + 1) * 8, window_.columns - 1);
  } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
    const bool scrolls = cursor_column_ == window_.columns && line_feed();
    ++cursor_column_;
    return scrolls;
  }
  return false;
}

void Output::colour(std::string_view sequence) {
  if (held_feeds_ > 0) release_feeds();
  if (text_kept_) window_text_.colour(sequence);
  append(sequence);
}

void Output::clear(std::string_view sequence, Window window, ScrolledRowFill fill) {
  held_feeds_ = 0;
  append(sequence);
  window_ = window.rows > 0 && window.columns > 0 ? window : Window{};
  fill_ = fill;
  at_terminal_ = text_kept_ || window_.rows > 0;
  cursor_known_ = true;
  holds_feeds_ = true;
  cursor_row_ = 0;
  cursor_column_ = 0;
  if (text_kept_) window_text_.clear(window_text_.colour_now(), window_);
}

void Output::echo(std::string_view bytes) {
  append(bytes);
}

void Output::typed(std::string_view line, Window window, int row, int column) {
  window_text_.typed(line);
  holds_feeds_ = false;
  if (window_.rows <= 0 || window.rows <= 0) {
    user_types();
    append("\n");
    return;
  }
  window_ = window;
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_column_ = column;
  feed();  // what was held before the line goes with what follows it
}

void Output::window_drawn(Window window, int row, int column, std::size_t held) {
  if (!cursor_known_ || window_.rows <= 0) return;
  window_ = window;
  cursor_row_ = row;
  cursor_column_ = column;
  held_feeds_ = held;
}

void Output::flush() {
  if (fd_ < 0) return;
  std::string_view rest = held_;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      end_after_failed_write(EIO);  // an output that takes nothing would take nothing for ever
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
