#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The calculator in a window of tmux, a terminal that wraps its lines again when the window's
// width changes. A server of its own (own socket, no configuration) runs it, and is ended with
// the session. Every wait is bounded.
class TmuxSession {
 public:
  // With a `delay`, the calculator runs behind a link that carries every byte and each new size
  // that much late, each way, as on a terminal far away.
  TmuxSession(int rows, int columns,
              std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Whether the server runs the calculator.
  bool started() const { return started_; }

  void type(std::string_view keys);
  void resize(int rows, int columns);

  // The visible rows, each without the blanks that end it and with a line feed.
  std::string screen() const;
  int cursor_row() const;
  int cursor_column() const;
  // Every byte the program has written so far.
  std::string raw() const;

  // Looks again, every moment, until `done` holds, at most `seconds`.
  bool wait_until(const std::function<bool()>& done, double seconds = 10) const;

 private:
  std::string tmux(const std::vector<std::string>& arguments) const;

  std::string directory_;
  bool started_ = false;
};

}  // namespace support
