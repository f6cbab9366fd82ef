#pragma once

#include <histedit.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/output.hpp"
#include "console/posix_cursor_report.hpp"
#include "console/posix_editor_prompt.hpp"
#include "console/posix_terminal_kinds.hpp"

namespace console {

// Where the line that the editor `el` draws with `prompt` (as it stands at each call) is in the
// window, so that after a stop or a resize the cursor goes back to the line's start however the
// terminal has dealt with the rows drawn. The terminal is asked through `out`; keys read while
// its answer is awaited go to `typed`, in order.
class LinePlace {
 public:
  LinePlace(Output& out, EditLine* el, const Prompt& prompt,
            std::function<void(const std::string&)> typed)
      : out_(out), el_(el), prompt_(prompt), typed_(std::move(typed)) {}

  // A new line is edited: its start is asked for before its first key is read.
  void new_line();
  // Before each key is read.
  void before_key() {
    if (ask_start_) ask_where_line_starts();
  }
  // After the editor has drawn.
  void drawn();
  // What takes the cursor back to the line's start and clears the window from there, after a
  // stop or, when `resized`, a resize, of which the editor is then told.
  std::string way_back(bool resized);
  // Whether the resize just signalled is one the terminal told of before the program learnt of it,
  // which the line has been drawn for already: a redraw now might reach a window resized again.
  bool resize_drawn_already();
  // Whether `key`, read as a key, is the answer to a question the terminal did not answer in
  // time; it is taken, and the next waits last as long as the terminal took.
  bool late_answer(const std::string& key);

 private:
  std::size_t columns() const;
  std::size_t window_rows() const;
  std::size_t width_before_cursor() const;
  std::size_t line_width() const;
  std::size_t width_of(const wchar_t* end) const;
  // The answers to `question`, which asks where the cursor stands `answers` times, in order.
  std::optional<std::vector<CursorPlace>> ask_cursor(const std::string& question,
                                                     std::size_t answers);
  void took(std::chrono::steady_clock::duration time);
  void ask_where_line_starts();
  void started(const CursorPlace& place, std::size_t rows);
  std::optional<std::size_t> cursor_row(std::size_t before, std::size_t old_columns) const;
  // Where the line starts after a stop or a resize, seen from the cursor.
  struct Start {
    std::size_t rows_above = 0;
    bool at_top = false;         // at the window's first row, as far as the terminal's answer shows
    bool hidden = false;         // above the window, out of reach
    std::size_t rows_below = 0;  // where the cursor went above the line, into the rows before it
  };
  std::optional<Start> told_start(std::size_t before, std::size_t old_columns,
                                  std::size_t new_columns, const std::vector<CursorPlace>& answers);
  Start line_start(std::size_t before, std::size_t old_columns, std::optional<std::size_t> row,
                   bool resized);

  Output& out_;
  EditLine* el_;
  const Prompt& prompt_;
  std::function<void(const std::string&)> typed_;
  ResizeSeen resizes_ = resizes_known();  // what the terminal and its resizes so far have shown
  // Where the line began as the terminal told, in a window that many rows high, and the widest
  // the line has been drawn since: it scrolls the window once it passes the last row.
  std::optional<std::size_t> start_row_;
  std::size_t start_rows_ = 0;
  std::size_t widest_ = 0;
  bool ahead_ = false;       // the terminal told of a size that the program had not learnt of yet
  bool unanswered_ = false;  // the terminal did not tell where its cursor stands
  // The questions whose answers have not come yet, when the last was asked, and how long a wait
  // for an answer lasts: at least as long as the terminal has taken to answer.
  std::size_t unanswered_questions_ = 0;
  std::chrono::steady_clock::time_point asked_at_;
  std::chrono::milliseconds answer_wait_{200};
  bool ask_start_ = false;  // the line's start is asked for before the first key is read
};

}  // namespace console
