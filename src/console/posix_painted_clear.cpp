#include "console/posix_painted_clear.hpp"

#include <cstdlib>

#include "console/posix_terminfo.hpp"

namespace console {

PaintedClear::PaintedClear(bool coloured, const Terminfo& entry, const KnownTerminal& at_hand) {
  const bool fills = at_hand.fills_clears || (entry.bce && !at_hand.cursor_in_cell_colours);
  if (!coloured) return;
  if (fills) {
    if (at_hand.scrolls_in_own_colours) erase_scrolled_ = entry.el;
    return;
  }
  cup_ = entry.cup;
  paints_ = !cup_.empty();
  // A character in the last column takes the cursor on to the next row, of which the last has
  // none, unless the terminal holds the cursor in that column until the next character (xenl).
  last_cell_scrolls_ = entry.am && !entry.xenl;
  if (!entry.smir.empty() && !entry.rmir.empty()) {
    insert_blank_ = entry.smir + " " + entry.rmir;
  } else if (!entry.ich1.empty()) {
    insert_blank_ = entry.ich1 + " ";  // the blank it inserts is the terminal's own: painted over
  }
}

std::string PaintedClear::at(int row, int column) const {
  return with_parameters(cup_, row, column);
}

std::string PaintedClear::rest_of_row(Window window, int row, int column) const {
  std::string painted(static_cast<std::size_t>(window.columns - column), ' ');
  if (last_cell_scrolls_ && row == window.rows - 1) {
    painted.pop_back();
    if (!insert_blank_.empty() && window.columns - column >= 2) {
      painted += at(row, window.columns - 2) + insert_blank_;
    }
  }
  return painted;
}

// Each row from its start, so that no row runs on into the next, which a terminal that wraps
// its lines again on a resize would join.
std::string PaintedClear::blanks(Window window) const {
  if (!paints_ || window.rows <= 0 || window.columns <= 0) return {};
  std::string painted;
  for (int r = 0; r < window.rows; ++r) painted += at(r, 0) + rest_of_row(window, r, 0);
  return painted + at(0, 0);
}

std::string PaintedClear::scrolled_row(Window window, int column) const {
  if (column >= window.columns) return {};  // the row is full already
  if (!erase_scrolled_.empty()) return erase_scrolled_;
  if (!paints_ || window.rows <= 0) return {};
  return rest_of_row(window, window.rows - 1, column) + at(window.rows - 1, column);
}

const PaintedClear& painted_clear() {
  static const PaintedClear clear(
      output_on_terminal() && colours_wanted() && !terminfo().setab.empty(), terminfo(),
      terminal_at_hand(given_term(), std::getenv));
  return clear;
}

}  // namespace console
