#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace console {

// The cursor's row as the program wrote it since the last line feed or clear: what a line editor
// has to draw again in front of the typed text when it redraws the line.
struct Row {
  std::string attribute;  // the colour control in force where the row begins
  std::string text;       // the row's bytes, controls included
  std::vector<std::pair<std::size_t, std::size_t>> controls;  // offset and length in `text`
};

// The visible window of a terminal or console, in cells; no rows where its size is not known.
struct Window {
  int rows = 0;
  int columns = 0;
};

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
  // begins afresh at the top of `window`. A console that makes them by calls of its own, after a
  // flush, tells of them with an empty sequence.
  void colour(std::string_view sequence);
  void clear(std::string_view sequence, Window window = {});
  // What a line editor draws itself (its prompt, the echo, cursor moves): not part of the row.
  void echo(std::string_view bytes);
  void flush();

  // The row is followed only for a line editor that asks for it: a scripted run pays nothing.
  void keep_rows() { rows_kept_ = at_terminal_ = true; }
  Row row() const;
  // Takes the row's bytes that are still held out of the output, for a line editor to draw in
  // their place; true when part of the row is on the screen already.
  bool take_row();
  // The cursor stands at the start of a new row (a line editor ended its line); the user's typing
  // may have moved it anywhere in the window.
  void new_row() {
    start_row_at(held_.size());
    user_types();
  }
  // What the user types is echoed where the cursor stands, so its place is not known any more.
  void user_types() { cursor_known_ = false; }

  // In-memory runs: everything written so far.
  const std::string& text() const { return held_; }

 private:
  explicit Output(int fd) : fd_(fd) {}
  void append(std::string_view bytes);
  void take_text(std::string_view text);
  void write_at_terminal(std::string_view text);
  std::string_view follow_cursor(std::string_view text);
  void advance(char c);
  void line_feed() {
    cursor_column_ = 0;
    if (cursor_row_ < window_.rows - 1) ++cursor_row_;  // else the window scrolls
  }
  void release_feeds();
  void start_row_at(std::size_t offset) {
    row_start_ = offset;
    row_shown_.clear();
    row_controls_.clear();
    colour_in_row_ = false;
  }

  int fd_;
  std::string held_;
  bool rows_kept_ = false;
  bool at_terminal_ = false;  // rows kept or the cursor followed: text takes the longer way
  // The row is kept as cheaply as a scripted run allows: where it begins in what is held, the
  // part already handed on, and the controls in it.
  std::size_t row_start_ = 0;
  std::string row_shown_;
  std::vector<std::pair<std::size_t, std::size_t>> row_controls_;
  std::string attribute_;      // the last colour control
  std::string row_attribute_;  // the one before the row's first colour control
  bool colour_in_row_ = false;
  // The window of the last clear, with no rows where it is not known; the cursor's place in it,
  // while only the program has moved it; and the line feeds held back there.
  Window window_;
  bool cursor_known_ = false;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  std::size_t held_feeds_ = 0;
};

}  // namespace console
