// The layout of a window's text at any size, for what the program writes and what the user types
// alike, on arbitrary bytes: every cell lies within the window's width, every colour is one of the
// layout's, the rows shown are the window's, the cursor stands in view, typing at a line's end lays
// out as the whole line, and the program's text laid out as it goes out as the whole of it.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "console/window/shown_window.hpp"
#include "console/window/utf8.hpp"
#include "console/window/window_layout.hpp"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

// The first two bytes give the window's rows and columns; then the program's text, a zero byte,
// a typed line, another zero byte, and the line being edited, whose cursor the third byte places.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;  // for wcwidth
  check(utf8);
  if (size < 3) return 0;
  const console::Window window{1 + data[0] % 64, 1 + data[1] % 200};
  const std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t first = rest.find('\0');
  const std::size_t second = first == std::string::npos ? first : rest.find('\0', first + 1);
  console::WindowText text;
  text.clear("<fill>", data[2] % 2 == 0);
  text.text(rest.substr(0, first));
  text.colour("<blue>");
  if (first != std::string::npos) text.typed(rest.substr(first + 1, second - first - 1) + "\n");
  const std::wstring typed =
      second == std::string::npos ? std::wstring() : console::decoded(rest.substr(second + 1));
  const console::EditedLine line{typed, typed.empty() ? 0 : data[2] % (typed.size() + 1)};
  const console::WindowLayout layout = console::lay_out(text, window, wcwidth, &line);
  for (const auto& row : layout.rows) {
    check(row.size() <= static_cast<std::size_t>(window.columns));
    for (const console::Cell& cell : row) check(cell.colour < layout.colours.size());
  }
  for (int r = 0; r <= layout.lowest + 1; ++r) check(layout.blanks(r) < layout.colours.size());
  // After the program's own text that fills its row, the cursor waits after its last cell.
  const console::Place cursor = layout.cursor_drawn();
  check(cursor.column < window.columns || (layout.wrap_pending && cursor.column == window.columns));
  check(cursor.row >= layout.top && cursor.row < layout.top + window.rows);
  check(layout.top >= 0 && layout.line_row <= layout.line_end.row);
  // Typing the line's end after the rest lays out as the whole line does.
  const std::size_t split = typed.size() / 2;
  const console::EditedLine part{std::wstring_view(typed).substr(0, split), split};
  console::WindowLayout extended = console::lay_out(text, window, wcwidth, &part);
  console::extend_line(extended, std::wstring_view(typed).substr(split), extended.top);
  const console::EditedLine whole{typed, typed.size()};
  const console::WindowLayout expected = console::lay_out(text, window, wcwidth, &whole);
  check(extended.cursor == expected.cursor && extended.top == expected.top &&
        extended.lowest == expected.lowest && extended.scrolled_in == expected.scrolled_in);
  // The program's text laid out as it goes out, in two writes, lays out as the whole text does,
  // where the cursor is followed from a clear of a known size.
  if (data[2] % 2 != 0) return 0;
  const std::string program = rest.substr(0, first);
  const std::size_t cut = data[2] / 2 % (program.size() + 1);
  console::ShownWindow shown(wcwidth);
  shown.clear(window, nullptr);
  shown.text(program.substr(0, cut));
  shown.text(program.substr(cut));
  const console::WindowLayout whole_text = shown.laid_out(window, nullptr);
  const console::WindowLayout& as_written = shown.drawn();
  check(as_written.rows.size() == whole_text.rows.size() &&
        as_written.cursor == whole_text.cursor && as_written.top == whole_text.top &&
        as_written.held == whole_text.held && as_written.scrolled_in == whole_text.scrolled_in);
  return 0;
}
