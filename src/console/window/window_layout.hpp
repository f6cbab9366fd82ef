#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/window/window_text.hpp"

namespace console {

// Gives the cells a character takes: 1, 2 for a wide one, 0 for one that joins the character
// before it, -1 for one that cannot be shown. The platform's console hands in its rule.
using CellWidth = int (*)(wchar_t);

// Writes what a row that a scroll brought into `window` needs where the terminal would leave it
// in its own colours, the cursor at `column` of the window's last row: the rest of the row in the
// colours of the moment, and the cursor back at `column`.
using ScrolledRowFill = std::string (*)(Window window, int column);

// Names a cell, counted from 0 at the top left corner of what has been written since the last
// clear.
struct Place {
  int row = 0;
  int column = 0;
  bool operator==(const Place&) const = default;
};

// Holds a cell as the text leaves it: nothing written there since the clear, one character, or the
// first or second half of a wide one.
struct Cell {
  enum class Holds : unsigned char { nothing, character, wide, second_half };
  Holds holds = Holds::nothing;
  unsigned short colour = 0;  // an index into WindowLayout::colours
  std::string glyph;
};

// Holds the line the user is editing: the text typed so far and the place of the cursor in it.
struct EditedLine {
  std::wstring_view text;
  std::size_t cursor = 0;
};

// Holds where everything written since the last clear stands in a window of a given size, as a
// terminal that is given that text after a clear in that window places it: rows wrapped at the
// window's width, tabs, the line feeds held back at its last row, wide characters, and the edited
// line after it, drawn as the line editor shows it (a control as ^X, a tab as blanks).
struct WindowLayout {
  Window window;
  CellWidth width = nullptr;
  std::vector<std::string> colours;     // the controls the cells name; the first is the clear's
  std::vector<std::vector<Cell>> rows;  // each as far as its last written cell
  std::set<int> continued;              // the rows that text wrapped onto from the row above
  int top = 0;       // the row at the window's top: the window shows the last rows that fit
  int lowest = 0;    // the lowest row reached: the window's last row, or one above it
  int line_row = 0;  // the row that the edited line, with the row its prompt begins, starts on
  Place cursor;      // where the cursor stands: in the edited line, or after the text
  Place line_end;    // where the edited line ends, or the text where none is edited
  int held = 0;      // the line feeds at the text's end held back at the window's last row
  unsigned short pen = 0;  // the colours in force, which the edited line is typed in
  // The colours each row's blanks were made in, from the first row a scroll brought into the
  // window on: those in force at that scroll. The rows the window held at the clear have the
  // clear's.
  std::vector<unsigned short> scrolled_in;
  // Nothing is typed after the program's text, which filled its row to the last cell: the
  // cursor waits there for the next character, as the terminal leaves it.
  bool wrap_pending = false;
  // The start of a character that the program's last write cut short, which the next goes on
  // with, as the terminal waits for the rest of it.
  std::string cut_short;

  const std::vector<Cell>& row(int r) const;
  // Tells whether text wrapped onto row `r` from the row above.
  bool continues(int r) const;
  // Gives the colours of row `r`'s blanks; a row below those laid out came in as the line was
  // typed.
  unsigned short blanks(int r) const;
  // Gives where the cursor is drawn: after typed text that fills its row, at the next row's start,
  // as the line editor puts it; after the program's own text it waits in the row.
  Place cursor_drawn() const;
  // Gives where `place` is shown: a cursor after the window's last column stands at the start of
  // the next row.
  static Place shown(Place place, int columns);
};

// Lays `text` and the edited `line`, if any, out in `window`, each character in the cells that
// `width` gives it. The window's top row is at least `top`, where the terminal has already
// scrolled that far.
WindowLayout lay_out(const WindowText& text, Window window, CellWidth width,
                     const EditedLine* line = nullptr, int top = 0);
// Lays `more`, typed at the end of the edited line, out after it, the cursor after it: what a
// layout of the longer line gives, in the time of the characters added.
void extend_line(WindowLayout& layout, std::wstring_view more, int top);

// Lays the program's `text` out after what `layout` holds, from where the cursor stands, as the
// terminal writes it, and returns what the terminal gets of it: the line feeds held back before
// it go first where text follows them or `holds` no longer; after each character whose writing
// scrolls the window, `fill`'s bytes; and where `holds`, the line feeds at its end that would only
// move the cursor below the window's last row stay held back.
std::string lay_out_text(WindowLayout& layout, std::string_view text, bool holds,
                         ScrolledRowFill fill);
// Lays a colour change out: the line feeds held back go first, in the colours before it, as the
// returned bytes.
std::string lay_out_colour(WindowLayout& layout, const std::string& control, ScrolledRowFill fill);
// Lays the line feed of Enter out, from where the line drawing left the cursor at the line's end:
// after typed text that filled its row the cursor stood at the next row's start.
std::string lay_out_enter(WindowLayout& layout, ScrolledRowFill fill);

}  // namespace console
