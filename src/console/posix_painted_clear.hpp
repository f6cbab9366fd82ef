#pragma once

#include <string>

#include "console/output.hpp"
#include "console/posix_terminals.hpp"
#include "console/posix_terminfo.hpp"

namespace console {

// A terminal whose entry lacks bce erases in its own default colours, not in the colours of the
// moment: after its clear the window's blanks are written in those colours, as curses paints
// them, and the cursor goes back to the top left. Not where the program writes no colours
// (`coloured`), nor where the terminal the output reaches first fills the clear anyway.
class PaintedClear {
 public:
  PaintedClear() = default;
  PaintedClear(bool coloured, const Terminfo& entry, const KnownTerminal& at_hand);

  // What follows the clear of `window`: nothing where the terminal fills the clear itself.
  std::string blanks(Window window) const;
  // What follows a scroll that brought a row into `window`, with the cursor at `column` of its
  // last row: the rest of the row in the colours of the moment, the cursor back at `column`, or
  // nothing where the terminal fills the row so itself.
  std::string scrolled_row(Window window, int column) const;
  // Whether an erase is written as blanks in the colours of the moment.
  bool paints() const { return paints_; }

 private:
  std::string at(int row, int column) const;
  // The blanks from the cursor at `column` of `row` to the row's end.
  std::string rest_of_row(Window window, int row, int column) const;

  bool paints_ = false;
  // Where the terminal fills an erase but not a row a scroll brings in: the erase to the row's end.
  std::string erase_scrolled_;
  std::string cup_;
  // Where writing the last cell would scroll the window, the last cell is written by inserting
  // a blank before it, which pushes the one written there into it, or left as it is.
  bool last_cell_scrolls_ = false;
  std::string insert_blank_;
};

// The clear of the terminal that standard output is, in the colours the program sets.
const PaintedClear& painted_clear();

}  // namespace console
