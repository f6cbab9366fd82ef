#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace console {

// A place in the window, counted from 0 at its top left corner.
struct CursorPlace {
  std::size_t row = 0;
  std::size_t column = 0;
};

// The terminal's question for where its cursor stands (terminfo u7), or "" when its entry has
// none or its answer (u6) is not an escape sequence that the key reader takes whole.
std::string cursor_question();

// What, sent after that question, has the terminal tell its window's size as a second answer:
// the cursor moved as far right and down as the window goes, the question again, and the cursor
// back where it was, answered or not. "" when the entry has no such moves or no question.
std::string size_question();

// What has a terminal that moves back over the rows its lines were wrapped onto, and no farther,
// tell where the line the cursor stands in starts, and the line above it: backspaces from the
// start of each row, up to `rows` of them, the question, one more backspace and the question
// again; a row up, the backspaces and the question once more; then from the start of the row below
// the cursor's one backspace and the question, which tells whether the terminal moves back over a
// row's start at all; and the cursor back where it was. "" when the entry has no such moves or no
// question.
std::string start_question(std::size_t rows);

// The row that the two answers to that question tell the cursor's line to start on, for a cursor
// on the row `cursor_row`; nothing where the terminal moved otherwise (it does not move back over
// a row's start, or does so over any row) or the line may start higher still, at the window's top.
// A terminal `known` to move back over a row's start tells by not moving too: the cursor's row is
// its line's first.
std::optional<std::size_t> line_start_row(std::size_t cursor_row, CursorPlace climbed,
                                          CursorPlace once_more, bool known);

// Whether the first and the fourth answers to that question, for a cursor on the row
// `cursor_row`, show that the terminal moved back over a row's start: the cursor's row, a row
// below it, or the cursor's own at the window's last row, wrapped from the row above.
bool moves_back_over_row_starts(std::size_t cursor_row, CursorPlace climbed,
                                CursorPlace from_below);

// The row that the third answer to that question tells the line above to start on, for a line
// that starts on the row `start_row`; nothing where that line may start higher still, at the
// window's top.
std::optional<std::size_t> line_above_start_row(std::size_t start_row, CursorPlace climbed);

// The place that `key` reports, when it is the terminal's answer to that question.
std::optional<CursorPlace> cursor_answer(const std::string& key);
// The same for an answer whose format, as terminfo writes it (u6), is `format`.
std::optional<CursorPlace> cursor_answer(const std::string& format, const std::string& key);

// Reads keys from `fd` until the answer comes, at most `ms` milliseconds; every other key read
// meanwhile goes to `typed`, in order. Nothing when no answer came in time.
std::optional<CursorPlace> await_cursor_answer(
    int fd, int ms, const std::function<void(const std::string&)>& typed);

// What resizes have shown of the terminal, for the next one.
struct ResizeSeen {
  std::optional<bool> rewraps;  // whether it wraps its lines again in the new width
  // The width of what a resize moved above the window's top, out of a redraw's reach, and that
  // stands in the line as wrapped before the line's start: the head of the copy drawn before.
  std::size_t hidden = 0;
  // Whether it wraps its lines again but takes the cursor to the first row of its line, at its
  // column, which answers as a terminal that cuts does.
  bool keeps_cursor = false;
  // Whether it wraps the rows above the cursor's line again and cuts that line: the cursor's row
  // moves with the rows above, and an answer that fits a cut is one.
  bool cursor_line_cut = false;
  // Whether it wraps every line again, the cursor's too, and keeps the cursor as many rows above
  // its line's last row as before, at its column: learnt where it told where the line starts.
  bool keeps_rows_below = false;
  // Whether it has moved back from a row's start onto the row above: one that then leaves the
  // cursor on its row at the start question is on its line's first row.
  bool reverse_wraps = false;
  // Where the line started before a resize moved its start above the window, and the window's
  // width then: a terminal may bring the rows it moved back to their place once that width is
  // back, with the line drawn meanwhile below them.
  struct Start {
    std::size_t row = 0;
    std::size_t columns = 0;
  };
  std::optional<Start> start_before_hidden;
};

// How many rows the line's start stands above the cursor after a resize in a terminal that keeps
// the rows below the cursor in its line (negative: below the cursor, which went above the line):
// `before` and `line` are the widths of what was drawn before the cursor and in all, from the
// line's start, `old_columns` wide; the window is now `new_columns` wide.
std::ptrdiff_t rows_above_keeping_rows_below(std::size_t before, std::size_t line,
                                             std::size_t old_columns, std::size_t new_columns);

// How many rows the line's start stands above the cursor after a resize, in the window the
// cursor now stands in, at most the rows above the cursor: `before` is the width of what was
// drawn before the cursor, from the line's start at the window's left edge, `old_columns` wide,
// the first `prompt` of it a prompt that ends in a blank (0 for one that does not);
// the window is now `new_columns` wide and its terminal reported the cursor at `place`. A
// terminal that wraps its lines again puts the cursor where `before` ends in the new width, one
// that cuts them keeps its row; an answer that fits both goes by what an earlier resize showed.
// `row_before` is the cursor's row before the resize, where it is known and the window's height
// stayed.
std::size_t rows_above_after_resize(std::size_t before, std::size_t prompt, std::size_t old_columns,
                                    std::size_t new_columns, CursorPlace place, ResizeSeen& seen,
                                    std::optional<std::size_t> row_before = std::nullopt);

}  // namespace console
