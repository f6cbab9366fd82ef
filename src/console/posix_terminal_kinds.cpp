#include "console/posix_terminal_kinds.hpp"

#include <string_view>

namespace console {

namespace {

// How a resize treats the edited line: every row cut to the new width; the rows above the
// cursor's line wrapped again and the cursor's line cut, so that the cursor's row moves with the
// rows above; every line wrapped again with the cursor kept on its row; every line wrapped again
// and the cursor taken to its line's first row, at its column.
enum class Reflow { cuts, cuts_cursor_line, keeps_cursor_row, cursor_to_first_row };

// A kind of terminal, told by an environment variable that its terminal sets: the value of
// `variable` begins with `value` (any value where `value` is empty). The first that matches
// tells: a multiplexer sets TERM for what runs inside it, whatever terminal it runs in.
struct Kind {
  const char* variable;
  const char* value;
  Reflow reflow;
};

// Other terminals are told by their answers alone; an answer that fits a cut and a wrap alike
// is then taken as a wrap, as most of today's emulators wrap their lines again.
constexpr Kind kinds[] = {
    {"TERM", "tmux", Reflow::keeps_cursor_row},            // tmux
    {"TERM", "screen", Reflow::keeps_cursor_row},          // GNU screen, tmux by default
    {"TERM_PROGRAM", "vscode", Reflow::cuts_cursor_line},  // xterm.js in the code editor
    {"XTERM_VERSION", "", Reflow::cuts},                   // xterm
    {"VIM_TERMINAL", "", Reflow::cuts},                    // libvterm in vim's terminal
    {"TERM", "st", Reflow::cuts},                          // st
    {"KONSOLE_VERSION", "", Reflow::cursor_to_first_row},  // konsole
    {"TERM", "rxvt", Reflow::cursor_to_first_row},         // rxvt-unicode
};

ResizeSeen seen_of(Reflow reflow) {
  ResizeSeen seen;
  seen.rewraps = reflow == Reflow::keeps_cursor_row || reflow == Reflow::cursor_to_first_row;
  seen.keeps_cursor = reflow == Reflow::cursor_to_first_row;
  seen.cursor_line_cut = reflow == Reflow::cuts_cursor_line;
  return seen;
}

}  // namespace

ResizeSeen resizes_known(char* (*variable)(const char* name)) {
  for (const Kind& kind : kinds) {
    const char* set = variable(kind.variable);
    if (set != nullptr && std::string_view(set).starts_with(kind.value))
      return seen_of(kind.reflow);
  }
  return {};
}

}  // namespace console
