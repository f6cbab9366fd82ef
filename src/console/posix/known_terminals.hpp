#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace console {

// Describes a terminal the program must know more of than its terminfo entry tells. Its entry
// describes a terminal fully otherwise: one that is not in the table needs no row.
struct KnownTerminal {
  // TERM names it, alone or as the start of a variant: "tmux-256color", "screen.xterm-kitty".
  std::string_view name{};
  // What it sets for the programs it runs, whatever TERM they name; nullptr where nothing.
  const char* variable = nullptr;
  // It runs programs in windows of its own, drawn on another terminal.
  bool multiplexer = false;
  // The entries to take, best first, where this machine has none of its own: one reached over
  // the network often has no entry for an emulator that is not installed there.
  std::span<const char* const> family_entries{};
  // It fills a clear in the colours of the moment though its entry lacks bce, and it wraps its
  // lines again on a resize, where written blanks would count as text.
  bool fills_clears = false;
  // Though it fills a clear and an erase, it leaves a row that a scroll brings in in its own
  // default colours.
  bool scrolls_in_own_colours = false;
  // It draws the cursor in the colours of the text in the cell, whatever colour the cursor is set
  // to: on an erased cell, in its default foreground.
  bool cursor_in_cell_colours = false;
};

// Tells whether TERM names no terminal to draw on: it is unset, or "dumb", as programs that show
// another's output in a window of their own set it.
bool names_no_terminal(std::string_view term);

// Gives the terminals the program knows, each once.
std::span<const KnownTerminal> known_terminals();

// Finds the row whose name TERM gives: the longest of those it is or begins as a variant of
// ("xterm-kitty" is kitty's, "xterm-256color" xterm's); an empty row where none.
const KnownTerminal& named_by(std::string_view term);

// Gives what `variable` is set to in the environment, or nullptr (std::getenv).
using Environment = std::function<const char*(const char* variable)>;

// Finds the terminal that the program's output reaches first. A multiplexer tells its programs so
// by its variable, whatever TERM they name; where the variables of two are set, each passed the
// other's on to a window run inside it and TERM tells which is nearer. An emulator's own variable
// tells only where no multiplexer stands between. Otherwise TERM tells.
const KnownTerminal& terminal_at_hand(std::string_view term, const Environment& environment);

}  // namespace console
