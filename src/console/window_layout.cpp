#include "console/window_layout.hpp"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "console/decoded_text.hpp"
#include "console/posix_keys.hpp"

namespace console {

namespace {

// What stands for a byte or a character that cannot be shown: U+FFFD.
const std::string replacement = "\xef\xbf\xbd";

// Writes the text into the rows as a terminal with automatic margins does, the cursor held after
// the last column until the next character takes it to the next row.
class Writer {
 public:
  Writer(WindowLayout& layout, const std::string& fill) : l_(layout) { l_.colours.push_back(fill); }
  // Writes on after the edited line of `layout`, in the colours it is typed in.
  explicit Writer(WindowLayout& layout)
      : l_(layout), at_(layout.line_end), colour_(layout.typing) {}

  unsigned short colour(const std::string& control) {
    const auto at = std::find(l_.colours.begin(), l_.colours.end(), control);
    colour_ = static_cast<unsigned short>(at - l_.colours.begin());
    if (at == l_.colours.end()) l_.colours.push_back(control);
    return colour_;
  }

  // The program's own text: `held_from` is where its line feeds at the end begin, or npos.
  void program_text(std::string_view bytes, std::size_t held_from) {
    for (std::size_t i = 0; i < bytes.size();) {
      const char c = bytes[i];
      if (c == '\n') {
        if (i < held_from || at_.column != 0 || !at_last_row()) {
          line_feed();
        } else {
          ++l_.held;
        }
        ++i;
      } else if (c == '\t') {
        at_.column = std::min((at_.column / 8 + 1) * 8, columns() - 1);
        ++i;
      } else if (c == '\r') {
        at_.column = 0;
        ++i;
      } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
        ++i;  // takes no cell
      } else {
        i += character(bytes.substr(i));
      }
    }
  }

  // What the user typed, as the line editor shows it; at `cursor` the cursor's place is taken.
  void typed(std::wstring_view text, std::size_t cursor = std::wstring_view::npos) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (i == cursor) l_.cursor = at_;
      typed_character(text[i]);
    }
    if (cursor >= text.size()) l_.cursor = at_;
  }

  // A line the user ended with Enter: the cursor went to its end, on a row of its own where the
  // line fills its last row, and then to the next row.
  // An empty line leaves the cursor where the program's text did, waiting in a full row.
  void entered(std::wstring_view line) {
    const std::wstring_view text = line.substr(0, line.size() - (line.ends_with(L'\n') ? 1 : 0));
    typed(text);
    if (!text.empty()) at_ = WindowLayout::shown(at_, columns());
    line_feed();
  }

  Place at() const { return at_; }
  int row_begun() const { return row_begun_; }
  // A row first reached below the window's height came in by a scroll, in the colours of the
  // moment.
  void reach(Place place) {
    for (int r = l_.lowest + 1; r <= place.row; ++r) {
      if (r >= l_.window.rows) l_.scrolled_in.push_back(colour_);
    }
    l_.lowest = std::max(l_.lowest, place.row);
  }
  int top() const { return std::max(0, l_.lowest - std::max(l_.window.rows, 1) + 1); }

 private:
  int columns() const { return l_.window.columns; }
  bool at_last_row() const { return at_.row - top() >= l_.window.rows - 1; }

  void line_feed() {
    at_ = {at_.row + 1, 0};
    row_begun_ = at_.row;
    reach(at_);
  }

  // One character of UTF-8 text; returns how many bytes it took.
  std::size_t character(std::string_view bytes) {
    const std::size_t n = std::min(utf8_length(static_cast<unsigned char>(bytes[0])), bytes.size());
    wchar_t c = 0;
    std::mbstate_t state{};
    const std::size_t read = std::mbrtowc(&c, bytes.data(), n, &state);
    if (read == 0 || read > n) {
      put(replacement, 1);
      return 1;
    }
    put_wide(c, std::string(bytes.substr(0, read)));
    return read;
  }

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
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      const std::size_t n = std::wcrtomb(bytes, c, &state);
      if (n == static_cast<std::size_t>(-1)) {
        put(replacement, 1);
      } else {
        put_wide(c, std::string(bytes, n));
      }
    }
  }

  void put_wide(wchar_t c, const std::string& glyph) {
    const int width = wcwidth(c);
    if (width == 0) {
      combine(glyph);
    } else if (width < 0 || width > columns()) {  // a wide one in a window of one column
      put(replacement, 1);
    } else {
      put(glyph, std::min(width, 2));
    }
  }

  // A character of no width joins the one written before it.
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
    first = {width == 2 ? Cell::Holds::wide : Cell::Holds::character, colour_, glyph};
    if (width == 2) row[end - 1] = {Cell::Holds::second_half, colour_, {}};
    at_.column += width;
  }

  WindowLayout& l_;
  Place at_;
  int row_begun_ = 0;
  unsigned short colour_ = 0;
};

// Where the line feeds at the end of the program's text begin, which may be held back: in which
// part, and where in it. Text or a colour change after them lets them go.
struct HeldFrom {
  std::size_t part = std::string::npos;
  std::size_t offset = std::string::npos;
};

HeldFrom held_line_feeds(const WindowText& text) {
  const auto& parts = text.parts();
  if (!text.holds_line_feeds() || parts.empty() || parts.back().kind != WindowText::Kind::text) {
    return {};
  }
  const std::size_t last = parts.back().bytes.find_last_not_of('\n');
  return {parts.size() - 1, last == std::string::npos ? 0 : last + 1};
}

// Where the edited line ends, and so the rows the window shows. `typed` tells whether any text
// follows the program's.
void settle(WindowLayout& layout, Writer& writer, int top, bool typed) {
  layout.line_end = writer.at();
  layout.wrap_pending = !typed && layout.cursor.column >= layout.window.columns;
  writer.reach(layout.cursor_drawn());
  // The line was typed up to its end, where the cursor stood on a row of its own after a full row.
  if (typed) writer.reach(WindowLayout::shown(layout.line_end, layout.window.columns));
  // The cursor stays in view: a line taller than the window shows the rows around it.
  layout.top = std::min(std::max(writer.top(), top), layout.cursor_drawn().row);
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
  return scrolled < scrolled_in.size() ? scrolled_in[scrolled] : typing;
}

Place WindowLayout::cursor_drawn() const {
  return wrap_pending ? cursor : shown(cursor, window.columns);
}

Place WindowLayout::shown(Place place, int columns) {
  return place.column >= columns ? Place{place.row + 1, 0} : place;
}

WindowLayout lay_out(const WindowText& text, Window window, const EditedLine* line, int top) {
  WindowLayout layout;
  layout.window = {std::max(window.rows, 1), std::max(window.columns, 1)};
  Writer writer(layout, text.fill());
  const HeldFrom held = held_line_feeds(text);
  const auto& parts = text.parts();
  for (std::size_t p = 0; p < parts.size(); ++p) {
    switch (parts[p].kind) {
      case WindowText::Kind::colour:
        writer.colour(parts[p].bytes);
        break;
      case WindowText::Kind::text:
        writer.program_text(parts[p].bytes, p == held.part ? held.offset : std::string::npos);
        break;
      case WindowText::Kind::typed:
        writer.entered(decoded(parts[p].bytes));
        break;
    }
  }
  layout.line_row = writer.row_begun();
  layout.cursor = writer.at();
  if (line != nullptr) {
    layout.typing = writer.colour(text.colour_now());
    writer.typed(line->text, line->cursor);
  }
  settle(layout, writer, top, line != nullptr && !line->text.empty());
  return layout;
}

void extend_line(WindowLayout& layout, std::wstring_view more, int top) {
  if (more.empty()) return;
  Writer writer(layout);
  writer.typed(more);
  settle(layout, writer, top, true);
}

}  // namespace console
