#include "console/posix/known_terminals.hpp"

#include <algorithm>

namespace console {

namespace {

constexpr const char* xterm_entries[] = {"xterm-256color", "xterm"};
constexpr const char* screen_entries[] = {"screen-256color", "screen"};

// The emulators that speak xterm share xterm's entries: their own often exist only where the
// emulator is installed. tmux speaks GNU screen's, as its panes name them (TERM=screen) often.
// kitty and tmux fill a clear themselves, kitty not the rows a scroll brings in, tmux not those
// that a wrap at the last row brings in; alacritty draws its cursor in its cell's colours.
constexpr KnownTerminal terminals[] = {
    {.name = "xterm", .family_entries = xterm_entries},
    {.name = "kitty", .family_entries = xterm_entries, .scrolls_in_own_colours = true},
    // kitty's own entry, which it names in TERM.
    {.name = "xterm-kitty",
     .family_entries = xterm_entries,
     .fills_clears = true,
     .scrolls_in_own_colours = true},
    {.name = "alacritty",
     .variable = "ALACRITTY_WINDOW_ID",
     .family_entries = xterm_entries,
     .cursor_in_cell_colours = true},
    {.name = "foot", .family_entries = xterm_entries},
    {.name = "ghostty", .family_entries = xterm_entries},
    {.name = "wezterm", .family_entries = xterm_entries},
    {.name = "contour", .family_entries = xterm_entries},
    {.name = "konsole", .family_entries = xterm_entries},
    {.name = "screen", .variable = "STY", .multiplexer = true, .family_entries = screen_entries},
    {.name = "tmux",
     .variable = "TMUX",
     .multiplexer = true,
     .family_entries = screen_entries,
     .fills_clears = true,
     .scrolls_in_own_colours = true},
};

constexpr KnownTerminal unknown{};

// Tells whether `term` is the name itself, or a variant of it: "foot-direct",
// "screen.xterm-256color".
bool names(std::string_view term, std::string_view name) {
  return term.starts_with(name) &&
         (term.size() == name.size() || term[name.size()] == '-' || term[name.size()] == '.');
}

bool told(const KnownTerminal& terminal, const Environment& environment) {
  return terminal.variable != nullptr && environment(terminal.variable) != nullptr;
}

}  // namespace

bool names_no_terminal(std::string_view term) {
  return term.empty() || term == "dumb";
}

std::span<const KnownTerminal> known_terminals() {
  return terminals;
}

const KnownTerminal& named_by(std::string_view term) {
  const KnownTerminal* best = &unknown;
  for (const KnownTerminal& terminal : terminals) {
    if (names(term, terminal.name) && terminal.name.size() > best->name.size()) best = &terminal;
  }
  return *best;
}

const KnownTerminal& terminal_at_hand(std::string_view term, const Environment& environment) {
  const auto told_here = [&environment](const KnownTerminal& t) { return told(t, environment); };
  const auto multiplexer = [&](const KnownTerminal& t) { return t.multiplexer && told_here(t); };
  const auto multiplexers = std::ranges::count_if(terminals, multiplexer);
  if (multiplexers == 1) return *std::ranges::find_if(terminals, multiplexer);
  if (multiplexers == 0) {
    const auto emulator = std::ranges::find_if(terminals, told_here);
    if (emulator != std::end(terminals)) return *emulator;
  }
  return named_by(term);
}

}  // namespace console
