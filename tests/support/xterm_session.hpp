#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "watched_terminal.hpp"

namespace support {

// The calculator in a headless xterm.js fed through a pseudo-terminal (tests/xterm/harness.js
// under node): a terminal that wraps the lines above the cursor again when the window's width
// changes and cuts the cursor's own line, or wraps that one too with `reflow_cursor_line`. It
// answers the program's questions itself, as late as it is told. Every wait is bounded; its
// packages are installed by the test command.
class XtermSession : public WatchedTerminal {
 public:
  XtermSession(int rows, int columns, bool reflow_cursor_line);
  ~XtermSession();
  XtermSession(const XtermSession&) = delete;
  XtermSession& operator=(const XtermSession&) = delete;

  void type(std::string_view keys);
  void resize(int rows, int columns);
  // What the terminal answers reaches the program `ms` later, as over a slow link.
  void delay_answers(int ms);

  // The visible rows, each without the blanks that end it and with a line feed.
  std::string screen() const;
  // The lines of the scrollback and the window, each as one line however many rows it wraps
  // over, without the blanks that end it.
  std::vector<std::string> lines() const;
  int cursor_row() const;
  int cursor_column() const;

 private:
  struct Dump {
    int cursor_row = -1;
    int cursor_column = -1;
    std::size_t base = 0;  // the first row of the window among `rows`
    std::vector<std::string> rows;
    std::vector<bool> continued;  // whether each row goes on from the row above
  };
  // Sends a command and reads its answer's lines, up to the one for which `last` holds.
  std::vector<std::string> command(const std::string& line,
                                   const std::function<bool(const std::string&)>& last) const;
  bool command_done(const std::string& line) const;
  Dump dump() const;

  pid_t pid_ = -1;
  int to_harness_ = -1;
  int from_harness_ = -1;
  mutable std::string pending_;  // read from the harness beyond the last answer
};

}  // namespace support
