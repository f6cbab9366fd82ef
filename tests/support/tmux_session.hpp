#pragma once

#include <termios.h>

#include <chrono>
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
  // With a `delay`, the calculator runs behind a link that carries every byte and each new size
  // that much late, each way, as on a terminal far away.
  TmuxSession(int rows, int columns,
              std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  void type(std::string_view keys);
  void resize(int rows, int columns);
  // Sends `sig` to the calculator, past the link: at once.
  void signal(int sig) const;

  // The visible rows, each without the blanks that end it and with a line feed.
  std::string screen() const;
  // The lines of the history and the window, each as one line however many rows it wraps over,
  // without the blanks that end it.
  std::vector<std::string> lines() const;
  int cursor_row() const;
  int cursor_column() const;
  // The modes of the terminal that the calculator runs on, the pane's.
  termios modes() const;

 private:
  std::string tmux(const std::vector<std::string>& arguments) const;
};

}  // namespace support
