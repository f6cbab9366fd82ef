#include "console/posix/painter.hpp"

#include <algorithm>

namespace console {

namespace {

const Cell& cell_of(const std::vector<Cell>& cells, int c) {
  static const Cell blank;
  return c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)] : blank;
}

bool narrow(const Cell& cell) {
  return cell.holds == Cell::Holds::nothing || cell.holds == Cell::Holds::character;
}

// Gives an empty window of `window`'s size, in the colours in force.
WindowLayout empty_window(Window window) {
  WindowLayout empty;
  empty.window = window;
  empty.colours = {""};
  return empty;
}

}  // namespace

std::string Painter::at(int row, int column) const {
  return with_parameters(record_.entry.cup, row, column);
}

std::string Painter::inserted(const std::string& glyph) const {
  const Terminfo& entry = record_.entry;
  if (!entry.smir.empty() && !entry.rmir.empty()) return entry.smir + glyph + entry.rmir;
  if (!entry.ich1.empty()) return entry.ich1 + glyph;  // over the blank the terminal inserted
  return {};
}

// Writes row `r` from `from`, where the cursor stands, to its end: its cells, each that holds
// nothing a blank in the colours the row's blanks were made in, and the rest erased in those, or
// painted as blanks. `colour` is the control in force, -1 where none is known.
std::string Painter::cells(const WindowLayout& layout, int r, int from, int& colour) const {
  std::string drawn;
  auto in_colour = [&](int wanted) {
    if (wanted != colour) drawn += layout.colours[static_cast<std::size_t>(wanted)];
    colour = wanted;
  };
  auto colour_of = [&](const Cell& cell) {
    return cell.holds == Cell::Holds::nothing ? layout.blanks(r) : cell.colour;
  };
  auto glyph_of = [](const Cell& cell) {
    return cell.holds == Cell::Holds::nothing ? std::string(" ") : cell.glyph;
  };
  auto put = [&](const Cell& cell) {
    in_colour(colour_of(cell));
    drawn += glyph_of(cell);
  };
  const int columns = layout.window.columns;
  const std::vector<Cell>& cells = layout.row(r);
  const int end = paints() ? columns : std::min(static_cast<int>(cells.size()), columns);
  // Writes the cell before the window's last one last where writing the last cell would scroll the
  // window, inserted in front of what was written there for the last cell.
  const bool last_by_insertion =
      record_.last_cell_scrolls && r - layout.top == layout.window.rows - 1 && end == columns;
  const int written = last_by_insertion ? columns - 2 : end;
  int c = from;
  for (; c < written; ++c) {
    const Cell& cell = cell_of(cells, c);
    if (cell.holds == Cell::Holds::second_half) continue;
    if (cell.holds == Cell::Holds::wide && c + 1 >= written) break;  // it would not fit
    put(cell);
  }
  if (last_by_insertion) {
    const Cell& before = cell_of(cells, columns - 2);
    const Cell& last = cell_of(cells, columns - 1);
    if (from <= columns - 2 && narrow(before) && narrow(last) && !inserted(" ").empty()) {
      if (c != columns - 2) drawn += at(r - layout.top, columns - 2);
      put(last);
      drawn += at(r - layout.top, columns - 2);
      in_colour(colour_of(before));
      drawn += inserted(glyph_of(before));
    } else if (from <= columns - 2 && narrow(before)) {
      if (c != columns - 2) drawn += at(r - layout.top, columns - 2);
      put(before);  // the last cell stays as it stands
    }
  } else if (end < columns) {
    in_colour(layout.blanks(r));
    drawn += record_.entry.el;
  }
  return drawn;
}

// Writes the rows `from` to `to`. A row that text wrapped onto, below one drawn to its last cell,
// is written on from there as the terminal wraps it, not moved to: a terminal that keeps lines
// whole then knows it as one line.
std::string Painter::painted(const WindowLayout& layout, int from, int to, int colour) const {
  std::string drawn;
  bool full = false;
  for (int r = layout.top + std::max(from, 0); r < layout.top + std::min(to, layout.window.rows);
       ++r) {
    if (!full || !layout.continues(r)) drawn += at(r - layout.top, 0);
    drawn += cells(layout, r, 0, colour);
    full = static_cast<int>(layout.row(r).size()) >= layout.window.columns;
  }
  return drawn;
}

std::string Painter::clear(Window window) const {
  if (!record_.erases_in_own_colours || window.rows <= 0 || window.columns <= 0) {
    return record_.entry.clear;
  }
  return record_.entry.clear + painted(empty_window(window), 0, window.rows, 0) + at(0, 0);
}

std::string Painter::rows(const WindowLayout& layout, int from, int to,
                          const std::string& typing) const {
  return painted(layout, from, to, -1) + typing + cursor(layout, typing);
}

// Puts the cursor in its place. A cursor that waits after the last column is put there as the text
// put it: by writing the row's last character again. Where that would take the cursor on, it goes
// to the next row.
std::string Painter::cursor(const WindowLayout& layout, const std::string& typing) const {
  const Place at_place = layout.cursor_drawn();
  const int columns = layout.window.columns;
  const std::vector<Cell>& cells = layout.row(at_place.row);
  if (!layout.wrap_pending || record_.last_cell_scrolls ||
      cells.size() < static_cast<std::size_t>(columns)) {
    const Place next = WindowLayout::shown(at_place, columns);
    return at(std::min(next.row - layout.top, layout.window.rows - 1), next.column);
  }
  std::size_t last = cells.size() - 1;
  if (cells[last].holds == Cell::Holds::second_half && last > 0) --last;
  const Cell& cell = cells[last];
  const std::string& colour = layout.colours[cell.colour];
  const std::string drawn = at(at_place.row - layout.top, static_cast<int>(last));
  if (colour != typing) return drawn + colour + cell.glyph + typing;
  return drawn + cell.glyph;
}

std::string Painter::scroll(const WindowLayout& layout, int rows) const {
  if (rows <= 0) return {};
  return at(layout.window.rows - 1, 0) + std::string(static_cast<std::size_t>(rows), '\n');
}

std::string Painter::scrolled_row(Window window, int column) const {
  if (column >= window.columns || window.rows <= 0) return {};
  if (record_.scrolls_in_own_colours) return record_.entry.el;
  if (!record_.erases_in_own_colours) return {};
  int colour = 0;
  return cells(empty_window(window), window.rows - 1, column, colour) + at(window.rows - 1, column);
}

const Painter& painter() {
  static const Painter painter(terminal_record());
  return painter;
}

}  // namespace console
