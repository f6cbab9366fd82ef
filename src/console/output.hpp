#pragma once

#include <string>
#include <string_view>

namespace console {

// Standard output. Text is collected and handed on by flush(), which the console layer calls
// before anything that waits or pauses, so a whole screen leaves in one write and nothing the
// user should see is still held back while the program waits. A very long stretch without a wait
// (a script driving the calculator) goes out in large blocks.
class Output {
 public:
  static Output to_fd(int fd) { return Output(fd); }
  static Output to_text() { return Output(-1); }

  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  Output(Output&&) = default;
  ~Output() { flush(); }

  void write(std::string_view text);
  void flush();

  // In-memory runs: everything written so far.
  const std::string& text() const { return held_; }

 private:
  explicit Output(int fd) : fd_(fd) {}

  int fd_;
  std::string held_;
};

}  // namespace console
