#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/window/shown_window.hpp"

namespace console {

// Collects standard output and hands it on at flush(), which the console layer calls before
// anything that waits or pauses, so a whole screen leaves in one write and nothing the user should
// see is still held back while the program waits. A very long stretch without a wait (a script
// driving the calculator) goes out in large blocks. At a terminal or console it follows what the
// window shows (ShownWindow), which the text goes through on its way out.
class Output {
 public:
  // Makes an output to `fd` or to memory; each character takes the cells that `width` gives it,
  // where the window is followed.
  static Output to_fd(int fd, CellWidth width = one_cell) { return Output(fd, width); }
  static Output to_text(CellWidth width = one_cell) { return Output(-1, width); }

  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  Output(Output&&) = default;
  ~Output() { flush(); }

  // Writes text: characters that take cells, and line feeds. A scripted run pays one test for the
  // terminal: what a terminal needs stays out of line.
  void write(std::string_view text) {
    if (window_) [[unlikely]] {
      write_at_terminal(text);
    } else {
      append(text);
    }
  }
  // Writes terminal controls: a colour change, which takes no cell, and a clear, after which the
  // row begins afresh at the top of `window`, whose rows that a scroll brings in get `fill`. A
  // console that makes them by calls of its own, after a flush, tells of them with an empty
  // sequence.
  void colour(std::string_view sequence);
  void clear(std::string_view sequence, Window window = {}, ScrolledRowFill fill = nullptr);
  // Writes what a line editor or a redraw draws itself: cursor moves and rows drawn again.
  void draw(std::string_view bytes) { append(bytes); }
  // Writes the line feed of a line the user ended with Enter, which the line editor echoed.
  void typed(std::string_view line);
  void flush();

  // Follows what the window shows from now on, for a line editor that draws it again from there.
  ShownWindow& follow_window();
  // Gives what the window shows, where the output follows it; nullptr elsewhere.
  ShownWindow* window() { return window_.get(); }

  // Gives everything written so far, for in-memory runs.
  const std::string& text() const { return bytes_; }

  // Gives one cell for every character: where nothing else is known.
  static int one_cell(wchar_t) { return 1; }

 private:
  Output(int fd, CellWidth width) : fd_(fd), width_(width) {}
  void append(std::string_view bytes);
  void write_at_terminal(std::string_view text);

  int fd_;
  CellWidth width_;
  std::string bytes_;  // not written yet
  std::unique_ptr<ShownWindow> window_;
};

}  // namespace console
