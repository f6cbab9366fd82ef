#include "console/window/window_layout.hpp"

#include <algorithm>
#include <utility>

#include "console/window/utf8.hpp"

namespace console {

namespace {

// What stands for a byte or a character that cannot be shown.
const std::string replacement = as_utf8(replacement_character);

// Writes text into the rows of a layout as a terminal with automatic margins does, the cursor
// held after the last column until the next character takes it to the next row, and the window's
// top moved down a row where a row below its last comes in.
class Writer {
 public:
  // Writes on at `at`, in the colours in force.
  Writer(WindowLayout& layout, Place at) : l_(layout), at_(at) {}

  // Takes `control` for the colours in force; the layout keeps each once.
  void colour(const std::string& control) {
    const auto at = std::find(l_.colours.begin(), l_.colours.end(), control);
    l_.pen = static_cast<unsigned short>(at - l_.colours.begin());
    if (at == l_.colours.end()) l_.colours.push_back(control);
  }

  // Writes the first character of the program's `bytes` and returns how many bytes it took. A
  // line feed among the `trailing` ones, at the last row's start where the window `holds` them,
  // is held back instead: it would only move the cursor below the last row.
  std::size_t program_character(std::string_view bytes, bool trailing, bool holds) {
    const char c = bytes[0];
    if (c == '\n') {
      if (holds && trailing && at_.column == 0 && at_last_row()) {
        ++l_.held;
      } else {
        line_feed();
      }
    } else if (c == '\t') {
      at_.column = std::min((at_.column / 8 + 1) * 8, columns() - 1);
    } else if (c == '\r') {
      at_.column = 0;
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      const Utf8Character read = first_character(bytes);
      const bool whole = read.character != replacement_character || bytes.starts_with(replacement);
      put_character(read.character,
                    whole ? std::string(bytes.substr(0, read.length)) : replacement);
      return read.length;
    }  // any other control takes no cell
    return 1;
  }

  // Writes what the user typed, as the line editor shows it; at `cursor` the cursor's place is
  // taken.
  void typed(std::wstring_view text, std::size_t cursor = std::wstring_view::npos) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (i == cursor) l_.cursor = at_;
      typed_character(text[i]);
    }
    if (cursor >= text.size()) l_.cursor = at_;
  }

  // Writes a line the user ended with Enter: the cursor went to its end, on a row of its own
  // where the typed text filled its last row, and then to the next row. An empty line leaves the
  // cursor where the program's text did, waiting in a full row.
  void entered(std::wstring_view line) {
    const std::wstring_view text = line.substr(0, line.size() - (line.ends_with(L'\n') ? 1 : 0));
    typed(text);
    if (!text.empty()) at_ = WindowLayout::shown(at_, columns());
    line_feed();
  }

  void line_feed() {
    at_ = {at_.row + 1, 0};
    l_.line_row = at_.row;
    reach(at_);
  }

  Place at() const { return at_; }

  // Reaches `place`: a row first reached below the window's last row comes in by a scroll, in the
  // colours of the moment, and the window's top moves down with it.
  void reach(Place place) {
    for (int r = l_.lowest + 1; r <= place.row; ++r) {
      if (r >= l_.window.rows) l_.scrolled_in.push_back(l_.pen);
    }
    l_.lowest = std::max(l_.lowest, place.row);
    l_.top = std::max(l_.top, l_.lowest - l_.window.rows + 1);
  }

 private:
  int columns() const { return l_.window.columns; }
  bool at_last_row() const { return at_.row - l_.top >= l_.window.rows - 1; }

  void typed_character(wchar_t c) {
    if (c == L'\n') {
      line_feed();  // a history search shows its pattern on a row below the line
    } else if (c == L'\t') {
      do {
        put(" ", 1);
      } while (at_.column % 8 != 0 && at_.column < columns());  // a full row ends it too
    } else if (c < 0x20 || c == 0x7f) {
      put("^", 1);
      put(std::string(1, static_cast<char>(c ^ 0x40)), 1);
    } else {
      put_character(static_cast<char32_t>(c), as_utf8(static_cast<char32_t>(c)));
    }
  }

  void put_character(char32_t c, const std::string& glyph) {
    const bool fits = c <= static_cast<char32_t>(WCHAR_MAX);
    const int width = fits && c != replacement_character ? l_.width(static_cast<wchar_t>(c)) : 1;
    if (width == 0) {
      combine(glyph);
    } else if (width < 0 || width > columns()) {  // a wide one in a window of one column
      put(replacement, 1);
    } else {
      put(glyph, std::min(width, 2));
    }
  }

  // Joins a character of no width to the one written before it.
  void combine(const std::string& glyph) {
    if (at_.column == 0 || l_.rows.size() <= static_cast<std::size_t>(at_.row)) return;
    std::vector<Cell>& row = l_.rows[static_cast<std::size_t>(at_.row)];
    std::size_t c = static_cast<std::size_t>(at_.column - 1);
    if (c < row.size() && row[c].holds == Cell::Holds::second_half && c > 0) --c;
    if (c < row.size() && row[c].holds != Cell::Holds::nothing) row[c].glyph += glyph;
  }

  void put(const std::string& glyph, int width) {
    if (at_.column + width > columns()) {
      at_ = {at_.row + 1, 0};
      reach(at_);
      l_.continued.insert(at_.row);
    }
    if (l_.rows.size() <= static_cast<std::size_t>(at_.row)) {
      l_.rows.resize(static_cast<std::size_t>(at_.row) + 1);
    }
    std::vector<Cell>& row = l_.rows[static_cast<std::size_t>(at_.row)];
    const auto end = static_cast<std::size_t>(at_.column + width);
    if (row.size() < end) row.resize(end);
    auto& first = row[static_cast<std::size_t>(at_.column)];
    first = {width == 2 ? Cell::Holds::wide : Cell::Holds::character, l_.pen, glyph};
    if (width == 2) row[end - 1] = {Cell::Holds::second_half, l_.pen, {}};
    at_.column += width;
  }

  WindowLayout& l_;
  Place at_;
};

// Leaves the cursor at `at`, where the program's text or a line feed took it: it waits in its row
// where the text filled the row.
void cursor_after_text(WindowLayout& layout, Place at) {
  layout.cursor = layout.line_end = at;
  layout.wrap_pending = at.column >= layout.window.columns;
}

// Writes the program's `text` from the cursor on, after the start of a character that the write
// before cut short, with `out` told of every byte that goes to the terminal and of each scroll.
// The line feeds at its end are trailing ones, which may be held; a character that it cuts short
// waits for the next write.
template <class Out>
void write_program_text(WindowLayout& layout, std::string_view text, bool holds, Out&& out) {
  const std::size_t sent = layout.cut_short.size();  // gone out with the write before
  const std::string bytes = std::exchange(layout.cut_short, {}) + std::string(text);
  const std::size_t whole = bytes.size() - cut_short_at_end(bytes);
  const std::size_t trailing = bytes.find_last_not_of('\n') + 1;  // npos + 1 is 0
  Writer writer(layout, layout.cursor);
  for (std::size_t i = 0; i < whole;) {
    const int top = layout.top;
    const int held = layout.held;
    const std::string_view rest = std::string_view(bytes).substr(i, whole - i);
    const std::size_t n = writer.program_character(rest, i >= trailing, holds);
    const std::size_t from = std::min(std::max(i, sent), i + n);
    if (layout.held == held) {
      out(std::string_view(bytes).substr(from, i + n - from), layout.top > top, writer.at().column);
    }
    i += n;
  }
  layout.cut_short = bytes.substr(whole);
  if (whole < bytes.size()) {
    out(std::string_view(bytes).substr(std::max(whole, sent)), false, writer.at().column);
  }
  cursor_after_text(layout, writer.at());
}

// Lays out the start of a character cut short as it stands, once what follows is no text that
// goes on with it.
void write_cut_short(WindowLayout& layout) {
  if (layout.cut_short.empty()) return;
  std::string bytes = std::exchange(layout.cut_short, {});
  Writer writer(layout, layout.cursor);
  for (std::size_t i = 0; i < bytes.size();)
    i += writer.program_character(bytes.substr(i), false, false);
  cursor_after_text(layout, writer.at());
}

// Ends the edited line: where it ends, whether the cursor waits in a full row after the program's
// text, and the rows the window shows, the cursor's among them. `typed` tells whether any text
// follows the program's.
void end_edited_line(WindowLayout& layout, Writer& writer, int top, bool typed) {
  layout.line_end = writer.at();
  layout.wrap_pending = !typed && layout.cursor.column >= layout.window.columns;
  writer.reach(layout.cursor_drawn());
  // Reaches where the line ends, as it was typed up to its end: the cursor stood there on a row of
  // its own after a full row.
  if (typed) writer.reach(WindowLayout::shown(layout.line_end, layout.window.columns));
  // Keeps the cursor in view: a line taller than the window shows the rows around it.
  layout.top = std::min(std::max(layout.top, top), layout.cursor_drawn().row);
}

// Sends the line feed that the cursor stands before, with the fill of a row it scrolls in.
std::string line_feed(WindowLayout& layout, Place from, ScrolledRowFill fill) {
  const int top = layout.top;
  Writer writer(layout, from);
  writer.line_feed();
  cursor_after_text(layout, writer.at());
  std::string out = "\n";
  if (layout.top > top && fill != nullptr) out += fill(layout.window, 0);
  return out;
}

// Sends every line feed held back.
std::string release_feeds(WindowLayout& layout, ScrolledRowFill fill) {
  std::string out;
  for (; layout.held > 0; --layout.held) out += line_feed(layout, layout.cursor, fill);
  return out;
}

}  // namespace

bool WindowLayout::continues(int r) const {
  return continued.contains(r);
}

const std::vector<Cell>& WindowLayout::row(int r) const {
  static const std::vector<Cell> none;
  return r >= 0 && static_cast<std::size_t>(r) < rows.size() ? rows[static_cast<std::size_t>(r)]
                                                             : none;
}

unsigned short WindowLayout::blanks(int r) const {
  if (r < window.rows) return 0;
  const auto scrolled = static_cast<std::size_t>(r - window.rows);
  return scrolled < scrolled_in.size() ? scrolled_in[scrolled] : pen;
}

Place WindowLayout::cursor_drawn() const {
  return wrap_pending ? cursor : shown(cursor, window.columns);
}

Place WindowLayout::shown(Place place, int columns) {
  return place.column >= columns ? Place{place.row + 1, 0} : place;
}

WindowLayout lay_out(const WindowText& text, Window window, CellWidth width, const EditedLine* line,
                     int top) {
  WindowLayout layout;
  layout.window = {std::max(window.rows, 1), std::max(window.columns, 1)};
  layout.width = width;
  layout.colours.push_back(text.fill());
  const auto& parts = text.parts();
  for (std::size_t p = 0; p < parts.size(); ++p) {
    switch (parts[p].kind) {
      case WindowText::Kind::colour:
        lay_out_colour(layout, parts[p].bytes, nullptr);
        break;
      case WindowText::Kind::text:
        // Lets only the text that ends the record still have its line feeds held back.
        write_program_text(layout, parts[p].bytes, text.holds_line_feeds() && p + 1 == parts.size(),
                           [](std::string_view, bool, int) {});
        break;
      case WindowText::Kind::typed: {
        write_cut_short(layout);
        Writer writer(layout, layout.cursor);
        writer.entered(decoded(parts[p].bytes));
        cursor_after_text(layout, writer.at());
        break;
      }
    }
  }
  if (line != nullptr) write_cut_short(layout);
  Writer writer(layout, layout.cursor);
  if (line != nullptr) writer.typed(line->text, line->cursor);
  end_edited_line(layout, writer, top, line != nullptr && !line->text.empty());
  return layout;
}

void extend_line(WindowLayout& layout, std::wstring_view more, int top) {
  if (more.empty()) return;
  Writer writer(layout, layout.line_end);
  writer.typed(more);
  end_edited_line(layout, writer, top, true);
}

std::string lay_out_text(WindowLayout& layout, std::string_view text, bool holds,
                         ScrolledRowFill fill) {
  std::string out;
  if (layout.held > 0 && (!holds || text.find_first_not_of('\n') != text.npos)) {
    out = release_feeds(layout, fill);
  }
  write_program_text(layout, text, holds, [&](std::string_view bytes, bool scrolled, int column) {
    out += bytes;
    if (scrolled && fill != nullptr) out += fill(layout.window, column);
  });
  return out;
}

std::string lay_out_colour(WindowLayout& layout, const std::string& control, ScrolledRowFill fill) {
  write_cut_short(layout);
  std::string out = release_feeds(layout, fill);
  Writer(layout, layout.cursor).colour(control);
  return out;
}

std::string lay_out_enter(WindowLayout& layout, ScrolledRowFill fill) {
  return line_feed(layout, layout.cursor_drawn(), fill);
}

}  // namespace console
