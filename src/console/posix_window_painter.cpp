#include "console/posix_window_painter.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "console/posix_terminfo.hpp"

namespace console {

WindowPainter::WindowPainter(const Terminfo& entry, const PaintedClear& clear)
    : cup_(entry.cup),
      el_(entry.el),
      paints_(clear.paints() || el_.empty()),
      last_cell_scrolls_(entry.am && !entry.xenl) {}

// A cell that holds nothing is a blank in the colours of the clear, as it stood after the clear.
// A row that text wrapped onto, below one drawn to its last cell, is written on from there as the
// terminal wraps it, not moved to: a terminal that keeps lines whole then knows it as one line.
std::string WindowPainter::row(const WindowLayout& layout, int r, int& colour, bool& full) const {
  const int columns = layout.window.columns;
  const int window_row = r - layout.top;
  std::string drawn =
      full && layout.continues(r) ? std::string() : with_parameters(cup_, window_row, 0);
  auto in_colour = [&](int wanted) {
    if (wanted != colour) drawn += layout.colours[static_cast<std::size_t>(wanted)];
    colour = wanted;
  };
  const std::vector<Cell>& cells = layout.row(r);
  // Where the cursor goes on after the last cell, in a terminal that does not wait for the next
  // character, the last cell of the last row would scroll the window.
  const bool last_row_short = last_cell_scrolls_ && window_row == layout.window.rows - 1;
  const int end = std::min(static_cast<int>(cells.size()), columns - (last_row_short ? 1 : 0));
  for (int c = 0; c < end; ++c) {
    const Cell& cell = cells[static_cast<std::size_t>(c)];
    if (cell.holds == Cell::Holds::second_half) continue;
    if (cell.holds == Cell::Holds::wide && c + 1 >= end) break;
    in_colour(cell.holds == Cell::Holds::nothing ? layout.blanks(r) : cell.colour);
    drawn += cell.holds == Cell::Holds::nothing ? std::string(" ") : cell.glyph;
  }
  // A row filled to its last cell is left alone: an erase there would take that cell too.
  full = end == columns;
  if (!full) {
    in_colour(layout.blanks(r));
    if (paints_) {
      drawn.append(static_cast<std::size_t>(columns - end - (last_row_short ? 1 : 0)), ' ');
    } else {
      drawn += el_;
    }
  }
  return drawn;
}

std::string WindowPainter::rows(const WindowLayout& layout, int from, int to,
                                const std::string& typing) const {
  std::string drawn;
  int colour = -1;
  bool full = false;
  for (int r = std::max(from, 0); r < std::min(to, layout.window.rows); ++r) {
    drawn += row(layout, layout.top + r, colour, full);
  }
  return drawn + typing + cursor(layout, typing);
}

// A cursor that waits after the last column is put there as the text put it: by writing the
// row's last character again. Where that would take the cursor on, it goes to the next row.
std::string WindowPainter::cursor(const WindowLayout& layout, const std::string& typing) const {
  const Place at = layout.cursor_drawn();
  const int columns = layout.window.columns;
  const std::vector<Cell>& cells = layout.row(at.row);
  if (!layout.wrap_pending || last_cell_scrolls_ ||
      cells.size() < static_cast<std::size_t>(columns)) {
    const Place next = WindowLayout::shown(at, columns);
    return with_parameters(cup_, std::min(next.row - layout.top, layout.window.rows - 1),
                           next.column);
  }
  std::size_t last = cells.size() - 1;
  if (cells[last].holds == Cell::Holds::second_half && last > 0) --last;
  const Cell& cell = cells[last];
  const std::string& colour = layout.colours[cell.colour];
  std::string drawn = with_parameters(cup_, at.row - layout.top, static_cast<int>(last));
  if (colour != typing) return drawn + colour + cell.glyph + typing;
  return drawn + cell.glyph;
}

std::string WindowPainter::scroll(const WindowLayout& layout, int rows) const {
  if (rows <= 0) return {};
  return with_parameters(cup_, layout.window.rows - 1, 0) +
         std::string(static_cast<std::size_t>(rows), '\n');
}

Window window_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return {};
  }
  return {size.ws_row, size.ws_col};
}

Window window_to_draw() {
  if (const Window told = window_size(); told.rows > 0) return told;
  const int rows = terminfo().lines;
  const int columns = terminfo().cols;
  return {rows > 0 ? rows : 24, columns > 0 ? columns : 80};
}

const WindowPainter& window_painter() {
  static const WindowPainter painter(terminfo(), painted_clear());
  return painter;
}

void redraw_window(Output& out, const EditedLine* line) {
  if (!out.keeps_window_text() || !window_painter().draws()) return;
  const WindowText& text = out.window_text();
  const WindowLayout layout = lay_out(text, window_to_draw(), line);
  out.echo(window_painter().rows(layout, 0, layout.window.rows, text.colour_now()));
  const Place at = layout.cursor_drawn();
  out.window_drawn(layout.window, at.row - layout.top, at.column,
                   static_cast<std::size_t>(layout.held));
}

}  // namespace console
