#include "console/posix_cursor_report.hpp"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

#include "console/posix_own_modes.hpp"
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

std::optional<CursorPlace> cursor_answer(const std::string& key) {
  const std::string format = capability("u6");
  if (!known_format(format)) return std::nullopt;
  std::size_t numbers[2] = {0, 0};
  std::size_t next = 0;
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
        n = n * 10 + static_cast<std::size_t>(key[at] - '0');
      }
      if (at == start || next > 1) return std::nullopt;
      numbers[next++] = n;
      ++i;
    }
  }
  if (at != key.size() || next != 2) return std::nullopt;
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
    if (ready != 1 || !read_key(fd, key)) return std::nullopt;
    if (const auto place = cursor_answer(key)) return place;
    typed(key);
  }
}

std::size_t rows_above_after_resize(std::size_t before, std::size_t old_columns,
                                    std::size_t new_columns, CursorPlace place, ResizeSeen& seen) {
  const std::size_t cut_rows = before / old_columns;
  const std::size_t cut_column = std::min(before % old_columns, new_columns - 1);
  const std::size_t wrapped = seen.hidden + before;
  std::size_t wrapped_rows = wrapped / new_columns;
  std::size_t wrapped_column = wrapped % new_columns;
  // Where a row ends full, the cursor may wait at its last column for the next character.
  if (wrapped > 0 && wrapped_column == 0 && place.column == new_columns - 1) {
    --wrapped_rows;
    wrapped_column = new_columns - 1;
  }
  const bool as_wrapped = place.column == wrapped_column;
  const bool as_cut = place.column == cut_column;
  // One that fits neither comes after two resizes at least: cut twice, the rows are kept.
  bool rewrapped = as_wrapped;
  if (as_wrapped != as_cut) {
    seen.rewraps = as_wrapped;
  } else {
    rewrapped = seen.rewraps.value_or(as_wrapped);
  }
  const std::size_t rows = rewrapped ? wrapped_rows : cut_rows;
  const std::size_t shown = std::min(rows, place.row);
  seen.hidden = rewrapped ? (rows - shown) * new_columns : 0;
  return shown;
}

}  // namespace console
