#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "console/input/line_source.hpp"

namespace console {

// Buffers standard input: one queue of characters shared by every entry, discard and Enter wait,
// with the two stream flags. It is filled from a file descriptor, a line at a time from a line
// editor, or from a fixed text for runs inside a test or fuzzer. Nothing is ever dropped from it
// except by taking characters.
class Input {
 public:
  static constexpr int end = -1;

  static Input from_fd(int fd);
  static Input from_text(std::string text);

  // Calls `hook` before a refill that would have to wait for the user, so that everything written
  // so far is on the screen first.
  void before_waiting(std::function<void()> hook) { before_waiting_ = std::move(hook); }
  // Takes each new line from `lines` instead of reading the descriptor, as long as it has lines.
  void read_lines_from(std::unique_ptr<LineSource> lines) { lines_ = std::move(lines); }

  // Gives the next character without taking it, or `end`; refills the buffer when it is empty.
  // Inline: the readers call these once for every character of a scripted session.
  int peek() {
    if (next_ == buffer_.size() && !refill()) return end;
    return static_cast<unsigned char>(buffer_[next_]);
  }
  int get() {
    const int c = peek();
    if (c != end) ++next_;
    return c;
  }

  bool good() const { return !eof_ && !fail_; }
  bool eof() const { return eof_; }
  void set_eof() { eof_ = true; }
  void set_fail() { fail_ = true; }
  void clear() { eof_ = fail_ = false; }

 private:
  Input(int fd, std::string text) : fd_(fd), buffer_(std::move(text)), ended_(fd < 0) {}
  bool refill();

  int fd_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_;  // the source has reported its end; it is never read again
  bool eof_ = false;
  bool fail_ = false;
  std::function<void()> before_waiting_;
  std::unique_ptr<LineSource> lines_;
};

}  // namespace console
