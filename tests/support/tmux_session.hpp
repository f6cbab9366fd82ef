#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "watched_terminal.hpp"

namespace support {

// The calculator in a window of tmux, a terminal that wraps its lines again when the window's
// width changes. A server of its own (own socket, no configuration) runs it, and is ended with
// the session. Every wait is bounded.
class TmuxSession : public WatchedTerminal {
 public:
  // With `input_delay_ms`, what is typed and what tmux answers reach the program that much later,
  // as over a slow link (tests/xterm/slow_input.js under node); its output comes at once.
  TmuxSession(int rows, int columns, int input_delay_ms = 0);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Whether the server runs the calculator.
  bool started() const { return started_; }

  void type(std::string_view keys);
  void resize(int rows, int columns);

  // The visible rows, each without the blanks that end it and with a line feed.
  std::string screen() const;
  // The lines of the history and the window, each as one line however many rows it wraps over,
  // without the blanks that end it.
  std::vector<std::string> lines() const;
  int cursor_row() const;
  int cursor_column() const;

 private:
  std::string tmux(const std::vector<std::string>& arguments) const;

  bool started_ = false;
};

}  // namespace support
