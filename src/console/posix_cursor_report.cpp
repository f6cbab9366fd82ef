#include "console/posix_cursor_report.hpp"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <limits>

#include "console/posix_keys.hpp"
#include "console/posix_terminal.hpp"

namespace console {

namespace {

// The answer's format as terminfo writes it (u6): characters as they come, %i (the numbers count
// from 1), %p1 or %p2 (which number comes next: the row, the column) and %d (a number). Other
// formats are not taken.
bool known_format(const std::string& format) {
  for (std::size_t i = format.find('%'); i != std::string::npos; i = format.find('%', i + 1)) {
    const char directive = i + 1 < format.size() ? format[i + 1] : '\0';
    if (directive == 'p' && i + 2 < format.size() &&
        (format[i + 2] == '1' || format[i + 2] == '2')) {
      i += 2;
    } else if (directive == 'i' || directive == 'd') {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string cursor_question() {
  const std::string answer = capability("u6");
  if (!answer.starts_with("\x1b[") || !known_format(answer)) return {};
  return capability("u7");
}

std::string size_question() {
  const std::string question = cursor_question();
  // Farther than any window goes: the cursor stops at its edge.
  const std::string right = with_parameter(capability("cuf"), 9999);
  const std::string down = with_parameter(capability("cud"), 9999);
  const std::string save = capability("sc");
  const std::string restore = capability("rc");
  if (question.empty() || right.empty() || down.empty() || save.empty() || restore.empty()) {
    return {};
  }
  return save + right + down + question + restore;
}

// Moving back from a row's start onto the row above is a mode of DEC's terminals that terminfo has
// no capability for; a terminal that lacks it ignores its switch and keeps the cursor where it is.
std::string start_question(std::size_t rows) {
  const std::string question = cursor_question();
  const std::string back = capability("cub1");
  const std::string start = capability("cr");
  // Not cuu1 and cud1, which may be a reverse index and a line feed: at the window's first and
  // last rows those would scroll it.
  const std::string up = with_parameter(capability("cuu"), 1);
  const std::string down = with_parameter(capability("cud"), 1);
  const std::string save = capability("sc");
  const std::string restore = capability("rc");
  // A backspace only: a cursor move that takes a count never goes back over a row's start.
  if (question.empty() || back != "\b" || start.empty() || up.empty() || down.empty() ||
      save.empty() || restore.empty()) {
    return {};
  }
  std::string climb = start;
  for (std::size_t n = 0; n < rows; ++n) climb += back + start;
  return save + "\x1b[?45h" + climb + question + back + question + up + climb + question + restore +
         down + start + back + question + "\x1b[?45l" + restore;
}

// A terminal that moves back over wrapped rows alone stops at the line's first row, and the one
// more backspace leaves it there; one that moves back over any row moves again, or stopped at the
// window's top, where the line may have started higher.
std::optional<std::size_t> line_start_row(std::size_t cursor_row, CursorPlace climbed,
                                          CursorPlace once_more, bool known) {
  if (climbed.row == 0 || climbed.row > cursor_row || (climbed.row == cursor_row && !known) ||
      climbed.column != 0 || once_more.row != climbed.row || once_more.column != 0) {
    return std::nullopt;
  }
  return climbed.row;
}

bool moves_back_over_row_starts(std::size_t cursor_row, CursorPlace climbed,
                                CursorPlace from_below) {
  return climbed.row != cursor_row || from_below.column != 0 || from_below.row < cursor_row;
}

std::optional<std::size_t> line_above_start_row(std::size_t start_row, CursorPlace climbed) {
  if (climbed.row == 0 || climbed.row >= start_row || climbed.column != 0) return std::nullopt;
  return climbed.row;
}

std::optional<CursorPlace> cursor_answer(const std::string& key) {
  return cursor_answer(capability("u6"), key);
}

std::optional<CursorPlace> cursor_answer(const std::string& format, const std::string& key) {
  if (!known_format(format)) return std::nullopt;
  std::size_t numbers[2] = {0, 0};
  std::size_t next = 0;
  unsigned read = 0;  // a bit for each number read: each once, in whichever order
  bool from_one = false;
  std::size_t at = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      if (at >= key.size() || key[at] != format[i]) return std::nullopt;
      ++at;
    } else if (format[i + 1] == 'i') {
      from_one = true;
      ++i;
    } else if (format[i + 1] == 'p') {
      next = format[i + 2] == '2' ? 1 : 0;
      i += 2;
    } else {
      const std::size_t start = at;
      std::size_t n = 0;
      for (; at < key.size() && std::isdigit(static_cast<unsigned char>(key[at])); ++at) {
        // No window is that large: a number past the count would wrap round to a small one.
        if (n > (std::numeric_limits<std::size_t>::max() - 9) / 10) return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(key[at] - '0');
      }
      if (at == start || next > 1 || (read & (1u << next)) != 0) return std::nullopt;
      read |= 1u << next;
      numbers[next++] = n;
      ++i;
    }
  }
  if (at != key.size() || read != 3) return std::nullopt;
  if (from_one && (numbers[0] == 0 || numbers[1] == 0)) return std::nullopt;
  const std::size_t base = from_one ? 1 : 0;
  return CursorPlace{numbers[0] - base, numbers[1] - base};
}

std::optional<CursorPlace> await_cursor_answer(
    int fd, int ms, const std::function<void(const std::string&)>& typed) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(ms);
  std::string key;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    // Read without a wait: a stop typed meanwhile flushes what the terminal had sent.
    const auto nothing_there = [fd] {
      pollfd there{fd, POLLIN, 0};
      return ::poll(&there, 1, 0) != 1;
    };
    if (ready != 1 || !read_key(fd, key, nothing_there)) return std::nullopt;
    if (key.empty()) continue;
    if (const auto place = cursor_answer(key)) return place;
    typed(key);
  }
}

std::ptrdiff_t rows_above_keeping_rows_below(std::size_t before, std::size_t line,
                                             std::size_t old_columns, std::size_t new_columns) {
  // A line that fills its last row goes on with a blank on a row of its own, where the editor
  // waits for the next character: the terminal wraps that blank too.
  const std::size_t held = line > 0 && line % old_columns == 0 ? line + 1 : line;
  const auto old_rows = static_cast<std::ptrdiff_t>(line / old_columns + 1);
  const auto new_rows =
      static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, (held + new_columns - 1) / new_columns));
  return new_rows - old_rows + static_cast<std::ptrdiff_t>(before / old_columns);
}

std::size_t rows_above_after_resize(std::size_t before, std::size_t prompt, std::size_t old_columns,
                                    std::size_t new_columns, CursorPlace place, ResizeSeen& seen,
                                    std::optional<std::size_t> row_before) {
  const std::size_t cut_rows = before / old_columns;
  const std::size_t cut_column = std::min(before % old_columns, new_columns - 1);
  // The rows above the cursor if the terminal wrapped `width` again and the cursor went where
  // that ends; nothing if it went elsewhere.
  const auto wrapped_to = [&](std::size_t width) -> std::optional<std::size_t> {
    std::size_t rows = width / new_columns;
    std::size_t column = width % new_columns;
    // Where a row ends full, the cursor may wait at its end for the next character: reported at
    // the row's last column, or past it.
    if (width > 0 && column == 0 && place.column + 1 >= new_columns) {
      --rows;
      column = place.column;
    }
    if (place.column != column) return std::nullopt;
    return rows;
  };
  // A head moved above the window comes back joined to the line or as a line of its own.
  std::optional<std::size_t> wrapped = wrapped_to(seen.hidden + before);
  // A cursor on a row of its own below a full row may stay at the start of a row of its own below
  // the line wrapped again.
  if (!wrapped && seen.hidden == 0 && before > 0 && before % old_columns == 0 &&
      place.column == 0) {
    wrapped = (before + new_columns - 1) / new_columns;
  }
  std::optional<std::size_t> own;  // the line's own rows, when it stands apart from the head
  if (!wrapped && seen.hidden > 0) own = wrapped_to(before);
  // A blank at a row's end is not drawn, so a prompt whose last blank ended a row was left as a
  // line of its own, without that blank.
  if (!wrapped && !own && prompt > 0 && prompt % old_columns == 0 && before >= prompt) {
    if (const auto rest = wrapped_to(before - prompt)) {
      own = *rest + std::max<std::size_t>(1, (prompt - 1 + new_columns - 1) / new_columns);
    }
  }
  if (own) wrapped = *own + (seen.hidden + new_columns - 1) / new_columns;
  const bool as_cut = place.column == cut_column;
  // A row that a change of width alone moved and a column that fits neither: the lines were
  // wrapped again, by a terminal that counts the cursor's place otherwise (kitty one further).
  if (!wrapped && !as_cut && seen.hidden == 0 && row_before && *row_before != place.row) {
    wrapped = before / new_columns;
  }
  // A change of width alone never moves the cursor's row where rows are cut, unless the rows above
  // are wrapped again: one that moved it wrapped the lines again and took the cursor to the
  // line's first row, at its column.
  if (!wrapped && as_cut && row_before && *row_before != place.row && !seen.cursor_line_cut) {
    seen.keeps_cursor = true;
  }
  // Such a terminal's answer always fits a cut: one that fits a wrap as well is no wrap.
  if (as_cut && seen.keeps_cursor) {
    seen.rewraps = true;
    seen.hidden = 0;
    return 0;
  }
  // An answer that fits one kind alone tells the kind; one that fits both goes by what an earlier
  // resize showed, and one that fits neither comes after two resizes at least: cut twice, the rows
  // are kept.
  bool rewrapped = wrapped.has_value();
  if (rewrapped != as_cut) {
    seen.rewraps = rewrapped;
  } else {
    rewrapped = seen.rewraps.value_or(rewrapped);
  }
  const std::size_t rows = rewrapped ? wrapped.value_or(before / new_columns) : cut_rows;
  std::size_t shown = std::min(rows, place.row);
  if (!rewrapped) {
    seen.hidden = 0;
  } else if (own && shown < rows) {
    // What is left of the head stays a line of its own, and the line's start may join it there.
    seen.hidden += (*own - std::min(*own, shown)) * new_columns;
  } else {
    seen.hidden = (rows - shown) * new_columns;
  }
  // Rows that came back to their place stand between the line's start before and the line drawn
  // since: all of them are the line's.
  if (const auto& start = seen.start_before_hidden;
      start && start->columns == new_columns && place.row > start->row + shown) {
    shown = place.row - start->row;
    seen.hidden = 0;
  }
  if (seen.hidden == 0) {
    seen.start_before_hidden.reset();
  } else if (!seen.start_before_hidden && row_before && *row_before >= cut_rows) {
    seen.start_before_hidden = ResizeSeen::Start{*row_before - cut_rows, old_columns};
  }
  return shown;
}

}  // namespace console
