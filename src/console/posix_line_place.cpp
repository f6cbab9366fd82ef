#include "console/posix_line_place.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "console/posix_terminal.hpp"

namespace console {

void LinePlace::new_line() {
  resizes_.hidden = 0;
  resizes_.start_before_hidden.reset();
  start_row_.reset();
  ask_start_ = true;
}

void LinePlace::drawn() {
  if (start_row_) widest_ = std::max(widest_, line_width());
}

// Long enough for a terminal nearby; a silent one costs no more than a moment, and one across a
// slow link is waited for as long as it has taken. Answers come in the order of the questions: one
// to an earlier question that was not waited for ends no wait.
std::optional<std::vector<CursorPlace>> LinePlace::ask_cursor(const std::string& question,
                                                              std::size_t answers) {
  using clock = std::chrono::steady_clock;
  out_.echo(question);
  out_.flush();
  asked_at_ = clock::now();
  unanswered_questions_ += answers;
  std::vector<CursorPlace> places;
  const auto deadline = asked_at_ + answer_wait_;
  for (auto now = asked_at_; now < deadline; now = clock::now()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    const auto place = await_cursor_answer(STDIN_FILENO, static_cast<int>(left.count()), typed_);
    if (!place) return std::nullopt;
    if (--unanswered_questions_ >= answers) continue;  // to an earlier question
    places.push_back(*place);
    if (unanswered_questions_ == 0) {
      took(clock::now() - asked_at_);
      return places;
    }
  }
  return std::nullopt;
}

bool LinePlace::late_answer(const std::string& key) {
  if (unanswered_questions_ == 0 || !cursor_answer(key)) return false;
  if (--unanswered_questions_ == 0) took(std::chrono::steady_clock::now() - asked_at_);
  unanswered_ = false;  // it answers after all, only late: its next questions are waited for
  return true;
}

// Twice the time the terminal took, and a moment more, so that a link that slows down a little
// still answers in time; never shorter than for a terminal nearby, nor so long that keys typed
// meanwhile seem lost.
void LinePlace::took(std::chrono::steady_clock::duration time) {
  const auto twice =
      std::chrono::ceil<std::chrono::milliseconds>(2 * time) + std::chrono::milliseconds(100);
  answer_wait_ = std::clamp(twice, std::chrono::milliseconds(200), std::chrono::milliseconds(3000));
}

// A terminal that wraps its lines again may leave the cursor on its row at a resize, which tells
// it from one that cuts only by the row it stood on before: the line's first row is asked for,
// with the prompt, so that the screen and the prompt still leave in one write.
void LinePlace::ask_where_line_starts() {
  ask_start_ = false;
  const std::string question = cursor_question();
  if (unanswered_ || question.empty()) return;
  // Not over keys typed ahead: they are read only as far as the line takes them, and what
  // follows the last line is the shell's.
  pollfd typed{STDIN_FILENO, POLLIN, 0};
  if (::poll(&typed, 1, 0) != 0) return;
  const auto answers = ask_cursor(question, 1);
  unanswered_ = !answers;
  if (!answers) return;
  const CursorPlace& place = answers->front();
  started(place, columns() > 0 ? width_before_cursor() / columns() : 0);
}

// The line starts `rows` above the cursor, which the terminal reported at `place`.
void LinePlace::started(const CursorPlace& place, std::size_t rows) {
  if (rows > place.row) return;
  start_row_ = place.row - rows;
  start_rows_ = window_rows();
  widest_ = line_width();
}

// The cursor's row, `before` into the line drawn `old_columns` wide, where the line's start is
// known and the window's height has stayed.
std::optional<std::size_t> LinePlace::cursor_row(std::size_t before,
                                                 std::size_t old_columns) const {
  if (!start_row_ || start_rows_ == 0 || old_columns == 0) {
    return std::nullopt;
  }
  // A line that fills its last row has the cursor on a row of its own below it.
  const std::size_t rows = widest_ / old_columns;
  if (rows >= start_rows_) return std::nullopt;
  return std::min(*start_row_, start_rows_ - 1 - rows) + before / old_columns;
}

std::string LinePlace::way_back(bool resized) {
  const std::size_t before = width_before_cursor();
  const std::size_t old_columns = columns();
  const std::optional<std::size_t> row = cursor_row(before, old_columns);
  if (resized) el_resize(el_);
  std::string back = "\r";
  const std::string up = capability("cuu1");
  const Start start = line_start(before, old_columns, row, resized);
  for (std::size_t n = start.rows_above; n > 0; --n) back += up;
  const std::string down = capability("cud1");
  for (std::size_t n = start.rows_below; n > 0; --n) back += down;
  const std::string clear_row = capability("el");
  // The rows below keep what the terminal joins again at a later widening; the line drawn from
  // the window's top covers what they held of it.
  if (start.hidden) return back + clear_row;
  // Some terminals move the whole window into their scrollback when it is cleared from its top
  // left corner, and bring it back with a later widening: the first row is cleared alone.
  if (start.at_top) back += clear_row + down;
  back += capability("ed");
  if (start.at_top) back += up;
  // The editor draws no more rows of the line than the window has, its last ones. The rows above
  // those go first, so that the terminal keeps them above the window, as the line's start.
  const std::size_t new_columns = std::max<std::size_t>(columns(), 1);
  const std::size_t rows = line_width() / new_columns + 1;
  const std::size_t shown = std::min(rows, std::max<std::size_t>(window_rows(), 1));
  if (rows > shown && flag("am")) {
    const LineInfoW* line = el_wline(el_);
    back +=
        drawn_head(prompt_, {line->buffer, static_cast<std::size_t>(line->lastchar - line->buffer)},
                   (rows - shown) * new_columns);
  }
  return back;
}

bool LinePlace::resize_drawn_already() {
  if (!std::exchange(ahead_, false)) return false;
  winsize size{};
  return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col == columns() &&
         size.ws_row == window_rows();
}

// The window's width as the editor knows it: the one it has drawn in until el_resize.
std::size_t LinePlace::columns() const {
  int columns = 0;
  el_get(el_, EL_GETTC, "co", &columns);
  return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

// The window's height as the editor knows it.
std::size_t LinePlace::window_rows() const {
  int rows = 0;
  el_get(el_, EL_GETTC, "li", &rows);
  return rows > 0 ? static_cast<std::size_t>(rows) : 0;
}

// How many rows the prompt and the text before the cursor fill above the cursor's row, `before`
// wide and drawn `old_columns` wide, after a stop or, when `resized`, a resize. If the window's
// width has changed since, the terminal has cut the rows or wrapped the line again, which its
// answer to where the cursor now stands tells apart; a terminal that does not answer is taken to
// cut.
LinePlace::Start LinePlace::line_start(std::size_t before, std::size_t old_columns,
                                       std::optional<std::size_t> row, bool resized) {
  start_row_.reset();
  if (old_columns == 0) return {};
  const Start unmoved{before / old_columns};
  const std::string question = cursor_question();
  // A multiplexer or a link may pass a resize on only after the terminal has answered for it, or
  // signal one with no change of size before: the window's size as the terminal tells it holds,
  // and the editor draws for that. A terminal that has not answered is asked only where the
  // width has changed, as without such a question.
  const std::string size = size_question();
  const bool same_width = columns() == old_columns;
  if (!resized || question.empty() || ((size.empty() || unanswered_) && same_width)) {
    return unmoved;
  }
  // A terminal that moves back over wrapped rows alone tells where the line starts, whatever it
  // has done with the line; the question goes with the others, in the same round trip.
  const std::string start = size.empty() ? std::string() : start_question(window_rows() + 1);
  const auto answers =
      ask_cursor(question + size + start, 1 + (size.empty() ? 0 : 1) + (start.empty() ? 0 : 4));
  if (!answers) return unmoved;
  const CursorPlace& place = answers->front();
  // An answer above the first is no size: the window's size as the program knows it stands.
  if (size.empty() || (*answers)[1].row < place.row) {
    el_resize(el_);
  } else {
    const CursorPlace& corner = (*answers)[1];
    const std::size_t new_rows = corner.row + 1;
    ahead_ = corner.column + 1 != columns() || new_rows != window_rows();
    el_set(el_, EL_SETTC, "co", std::to_string(corner.column + 1).c_str(), nullptr);
    el_set(el_, EL_SETTC, "li", std::to_string(new_rows).c_str(), nullptr);
  }
  const std::size_t new_columns = columns();
  if (new_columns == old_columns || new_columns == 0) {
    started(place, unmoved.rows_above);
    return unmoved;
  }
  if (const auto told = told_start(before, old_columns, new_columns, *answers)) return *told;
  if (window_rows() != start_rows_) {
    row.reset();
    resizes_.start_before_hidden.reset();
  }
  const std::size_t rows = rows_above_after_resize(before, prompt_.ends_blank ? prompt_.width : 0,
                                                   old_columns, new_columns, place, resizes_, row);
  started(place, rows);
  return {rows, rows == place.row, resizes_.hidden > 0};
}

// Where the line starts as the terminal told by the rows it went back over, or, for one that keeps
// the rows below the cursor in its line, as its line's last row shows; nothing where neither tells.
std::optional<LinePlace::Start> LinePlace::told_start(std::size_t before, std::size_t old_columns,
                                                      std::size_t new_columns,
                                                      const std::vector<CursorPlace>& answers) {
  const CursorPlace& place = answers.front();
  const std::ptrdiff_t kept_below =
      rows_above_keeping_rows_below(before, line_width(), old_columns, new_columns);
  const bool asked_start = answers.size() == 6;
  if (asked_start && moves_back_over_row_starts(place.row, answers[2], answers[5])) {
    resizes_.reverse_wraps = true;
  }
  // A cursor left on its row tells no more than the rows a resize brings back where the window is
  // again as wide and as high as when it moved the line's start above it.
  const auto& hidden_from = resizes_.start_before_hidden;
  const bool back_where_hidden = resizes_.hidden > 0 && hidden_from &&
                                 hidden_from->columns == new_columns &&
                                 window_rows() == start_rows_;
  const std::optional<std::size_t> first =
      asked_start ? line_start_row(place.row, answers[2], answers[3],
                                   resizes_.reverse_wraps && !back_where_hidden)
                  : std::nullopt;
  // A head of the line that an earlier resize moved above the window comes back as the line above
  // once the window is wide enough; the redraw takes it away with the line.
  const std::optional<std::size_t> head =
      first && resizes_.hidden > 0 ? line_above_start_row(*first, answers[4]) : first;
  std::optional<Start> start;
  if (resizes_.keeps_rows_below && kept_below < 0) {
    // Above the line the cursor stands on another line's rows, and no answer tells where it is.
    start = Start{0, false, false, static_cast<std::size_t>(-kept_below)};
  } else if (head) {
    const std::size_t rows = place.row - *first;
    resizes_.keeps_rows_below = kept_below == static_cast<std::ptrdiff_t>(rows) &&
                                kept_below != static_cast<std::ptrdiff_t>(before / new_columns);
    start = Start{place.row - *head};
  } else if (resizes_.keeps_rows_below) {
    const std::size_t rows = std::min(static_cast<std::size_t>(kept_below), place.row);
    start = Start{rows, rows == place.row, rows < static_cast<std::size_t>(kept_below)};
  }
  if (!start) return std::nullopt;
  resizes_.hidden = 0;
  resizes_.start_before_hidden.reset();
  started({place.row + start->rows_below, place.column}, start->rows_above);
  return start;
}

// The width of the prompt and the text before the cursor.
std::size_t LinePlace::width_before_cursor() const {
  return width_of(el_wline(el_)->cursor);
}

// The width of the prompt and the whole text.
std::size_t LinePlace::line_width() const {
  return width_of(el_wline(el_)->lastchar);
}

// The width of the prompt and the text up to `end`.
std::size_t LinePlace::width_of(const wchar_t* end) const {
  const LineInfoW* line = el_wline(el_);
  std::size_t width = prompt_.width;
  for (const wchar_t* c = line->buffer; c < end; ++c) {
    if (*c == L'\t') {
      width = (width / 8 + 1) * 8;
    } else {
      const int w = wcwidth(*c);
      width += w > 0 ? static_cast<std::size_t>(w) : 2;  // a control shows as ^X
    }
  }
  return width;
}

}  // namespace console
