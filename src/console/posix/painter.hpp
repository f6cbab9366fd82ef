#pragma once

#include <string>

#include "console/posix/terminal_record.hpp"
#include "console/window/window_layout.hpp"

namespace console {

// Writes the window's rows from a layout with the terminal's own sequences: each row from its
// first cell, in its colours, and the rest of the row erased in the colours its blanks were made
// in, so that nothing of what stood there before stays, whatever the terminal did with its rows.
// A clear is the painting of an empty window. Where the terminal erases in its own colours, the
// blanks are written as blanks. Where a character in the window's last cell would scroll it, that
// cell is written by inserting the one before it in front of it, or left as it stands where the
// entry cannot insert.
//
// Sent: clear, cup (to a row's start and to the cursor), the colour controls the program wrote,
// el (the rest of a row), smir and rmir or ich1 (the last cell), and blanks.
class Painter {
 public:
  explicit Painter(const TerminalRecord& record) : record_(record) {}

  // Tells whether the terminal can be drawn on so: it can move the cursor anywhere.
  bool draws() const { return !record_.entry.cup.empty(); }
  // Gives a clear of `window`: the terminal's, and the empty window painted where its erases leave
  // its own colours; the cursor at the top left.
  std::string clear(Window window) const;
  // Writes the window's rows `from` to `to` (counted from its top), then the cursor to its place in
  // the colours of what the user types (`typing`).
  std::string rows(const WindowLayout& layout, int from, int to, const std::string& typing) const;
  // Moves the cursor to its place alone, the colours of `typing` in force.
  std::string cursor(const WindowLayout& layout, const std::string& typing) const;
  // Scrolls the window up `rows` rows: its last rows go to the terminal's scrollback.
  std::string scroll(const WindowLayout& layout, int rows) const;
  // Gives what a row that a scroll brought into `window` needs, the cursor at `column` of the last
  // row: the rest of the row in the colours of the moment, the cursor back there; nothing where the
  // terminal fills it so itself.
  std::string scrolled_row(Window window, int column) const;

 private:
  std::string at(int row, int column) const;
  std::string cells(const WindowLayout& layout, int r, int from, int& colour) const;
  // Writes the rows `from` to `to`, `colour` the control in force (an index of the layout's), or
  // -1.
  std::string painted(const WindowLayout& layout, int from, int to, int colour) const;
  // Writes `glyph` into the cell before the cursor's, so that what stood there goes on into the
  // cursor's cell, the last one; empty where the entry cannot insert.
  std::string inserted(const std::string& glyph) const;
  bool paints() const { return record_.erases_in_own_colours || record_.entry.el.empty(); }

  const TerminalRecord& record_;
};

// Gives the painter of the terminal that standard output is.
const Painter& painter();

}  // namespace console
