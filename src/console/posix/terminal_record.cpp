#include "console/posix/terminal_record.hpp"

#include <cstdlib>

namespace console {

TerminalRecord record_of(const Terminfo& entry, const KnownTerminal& at_hand, bool colours) {
  TerminalRecord record;
  record.entry = entry;
  record.colours = colours;
  if (entry.colors >= 16) {
    record.palette = 15;
  } else {
    record.bold_for_bright = !entry.setaf.empty() && !entry.sgr0.empty() && !entry.bold.empty();
  }
  // Lets the program paint only where it sets a background: where it sets none, the terminal's own
  // colours are the window's.
  const bool painted = colours && !entry.setab.empty() && !entry.cup.empty();
  const bool fills = at_hand.fills_clears || (entry.bce && !at_hand.cursor_in_cell_colours);
  record.erases_in_own_colours = painted && !fills;
  record.scrolls_in_own_colours = painted && fills && at_hand.scrolls_in_own_colours;
  record.last_cell_scrolls = entry.am && !entry.xenl;
  return record;
}

const TerminalRecord& terminal_record() {
  static const TerminalRecord record =
      record_of(terminfo(), terminal_at_hand(given_term(), std::getenv),
                output_on_terminal() && colours_wanted());
  return record;
}

}  // namespace console
