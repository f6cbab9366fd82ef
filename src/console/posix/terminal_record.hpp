#pragma once

#include "console/posix/known_terminals.hpp"
#include "console/posix/terminfo.hpp"

namespace console {

// Holds what the program draws with on the terminal at hand: its entry, with what the table of
// known terminals knows of it beyond its entry folded in once, so that whatever draws reads this
// alone.
struct TerminalRecord {
  Terminfo entry;
  // The program sets the colours of what it writes here (NO_COLOR is not set).
  bool colours = false;
  // The palette's bits that the terminal shows: 15 where it has sixteen colours, else 7.
  unsigned palette = 7;
  // A bright foreground is its base colour in bold, which a terminal of eight colours shows
  // bright; every colour change then starts with sgr0, the only way to end bold.
  bool bold_for_bright = false;
  // The blanks of a clear and of an erase come out in the terminal's own colours, or hide its
  // cursor, which takes its cell's: the program paints them in the colours of the moment.
  bool erases_in_own_colours = false;
  // A row that a scroll brings in comes out in the terminal's own colours, though it fills a clear
  // and an erase in those of the moment: the program erases it.
  bool scrolls_in_own_colours = false;
  // A character in the window's last cell takes the cursor on at once (am without xenl), to the
  // next row, which at the last row scrolls the window.
  bool last_cell_scrolls = false;
};

// Folds `at_hand`'s knowledge into `entry`; `colours` where the user lets the program colour.
TerminalRecord record_of(const Terminfo& entry, const KnownTerminal& at_hand, bool colours);

// Gives the record of the terminal that standard output is, once its entry is set up.
const TerminalRecord& terminal_record();

}  // namespace console
