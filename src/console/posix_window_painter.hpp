#pragma once

#include <string>

#include "console/output.hpp"
#include "console/posix_painted_clear.hpp"
#include "console/posix_terminfo.hpp"
#include "console/window_layout.hpp"

namespace console {

// Draws rows of the window from a layout with the terminal's own sequences: each row from its
// first cell, in its colours, and the rest of the row erased in the colours of the clear, so that
// nothing of what stood there before stays, whatever the terminal did with its rows.
//
// Sent: cup (to a row's start and to the cursor), the colour controls the program wrote, el
// (the rest of a row), or blanks where the terminal erases in its own colours.
class WindowPainter {
 public:
  WindowPainter(const Terminfo& entry, const PaintedClear& clear);

  // Whether the terminal can be drawn on so: it can move the cursor anywhere.
  bool draws() const { return !cup_.empty(); }
  // The window's rows `from` to `to` (counted from its top), then the cursor to its place in the
  // colours of what the user types (`typing`).
  std::string rows(const WindowLayout& layout, int from, int to, const std::string& typing) const;
  // The cursor to its place alone, the colours of what the user types (`typing`) in force.
  std::string cursor(const WindowLayout& layout, const std::string& typing) const;
  // The window scrolled up `rows` rows: its last rows go to the terminal's scrollback.
  std::string scroll(const WindowLayout& layout, int rows) const;

 private:
  std::string row(const WindowLayout& layout, int r, int& colour, bool& full) const;

  std::string cup_;
  std::string el_;
  bool paints_;
  bool last_cell_scrolls_;
};

// The window's size as the terminal tells it now; no rows where it does not tell.
Window window_size();
// The size to draw the window at: as the terminal tells it, or else as its entry gives it.
Window window_to_draw();

// The painter for the terminal that standard output is.
const WindowPainter& window_painter();

// The whole window drawn again from what `out` has shown since its last clear, with the line
// being edited, if any; the size is read afresh. The output's idea of the cursor follows.
void redraw_window(Output& out, const EditedLine* line = nullptr);

}  // namespace console
