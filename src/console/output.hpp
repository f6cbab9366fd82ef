#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/window_text.hpp"

namespace console {

// What a terminal that leaves the rows a scroll brings into the window in its own colours gets
// after such a scroll: the rest of the window's last row from `column` in the colours of the
// moment, and the cursor back at `column`.
using ScrolledRowFill = std::string (*)(Window window, int column);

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

  // Text: characters that take cells, and line feeds.
  void write(std::string_view text);
  // Terminal controls: a colour change, which takes no cell, and a clear, after which the row
  // begins afresh at the top of `window`, whose rows that a scroll brings in get `fill`. A
  // console that makes them by calls of its own, after a flush, tells of them with an empty
  // sequence.
  void colour(std::string_view sequence);
  void clear(std::string_view sequence, Window window = {}, ScrolledRowFill fill = nullptr);
  // What a line editor or a redraw draws itself (the echo, cursor moves, rows drawn again).
  void echo(std::string_view bytes);
  void flush();

  // What the window shows since its last clear is kept only for a line editor, which draws the
  // window again from it: a scripted run pays nothing.
  void keep_window_text() { text_kept_ = at_terminal_ = true; }
  bool keeps_window_text() const { return text_kept_; }
  const WindowText& window_text() const { return window_text_; }
  // A line the user typed, echoed by the line editor in `window`, which left the cursor at its
  // end at `row` and `column`: the line feed that ends it goes from there.
  void typed(std::string_view line, Window window, int row, int column);
  // What the user types is echoed where the cursor stands, so its place is not known any more.
  void user_types() { cursor_known_ = false; }
  // The window was drawn again whole at `window`'s size, the cursor left at `row` and `column`
  // with `held` line feeds still held back: the cursor is followed from there, where it was.
  void window_drawn(Window window, int row, int column, std::size_t held);

  // In-memory runs: everything written so far.
  const std::string& text() const { return held_; }

 private:
  explicit Output(int fd) : fd_(fd) {}
  void append(std::string_view bytes);
  void write_at_terminal(std::string_view text);
  void follow_cursor(std::string_view text);
  bool advance(char c);
  // Whether the window scrolls.
  bool line_feed() {
    cursor_column_ = 0;
    if (cursor_row_ < window_.rows - 1) {
      ++cursor_row_;
      return false;
    }
    return true;
  }
  void fill_scrolled_row();
  // A line feed that goes out, with the row it scrolls in filled.
  void feed();
  void release_feeds();

  int fd_;
  std::string held_;
  bool text_kept_ = false;
  bool at_terminal_ = false;  // text kept or the cursor followed: text takes the longer way
  WindowText window_text_;
  // The window of the last clear, with no rows where it is not known, and what fills the rows a
  // scroll brings into it; the cursor's place in it, while only the program and its line editor
  // have moved it; and the line feeds held back there, until the user has typed a line.
  Window window_;
  ScrolledRowFill fill_ = nullptr;
  bool cursor_known_ = false;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  bool holds_feeds_ = false;
  std::size_t held_feeds_ = 0;
};

}  // namespace console
