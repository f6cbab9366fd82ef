/*
 * Puts made-up environments in front of console::resizes_known and checks the three facts it
 * reports about a terminal at a resize. Each case assigns its variables to the map that lookup
 * reads, so the assignment has to come before the call.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "console/posix_terminal_kinds.hpp"

namespace {

std::map<std::string, std::string> environment;

// Answers in the manner of getenv: null for a name that is not set. The pointer leads into the
// map's own string, so it holds only until the next case replaces the map.
char* lookup(const char* name) {
  const auto found = environment.find(name);
  return found == environment.end() ? nullptr : found->second.data();
}

// The kind the environment names decides only what one answer cannot tell; the first kind that
// matches tells, so a multiplexer is told inside whatever terminal it runs in.
TEST(TerminalKinds, TellWhatTheTerminalDoesAtAResizeByItsEnvironment) {
  struct {
    std::map<std::string, std::string> environment;
    // Empty where the environment does not tell: a bare xterm-256color leaves it open, while
    // XTERM_VERSION beside it settles it as false.
    std::optional<bool> rewraps;
    bool keeps_cursor;
    bool cursor_line_cut;
  } const cases[] = {
      {{{"TERM", "xterm-256color"}}, std::nullopt, false, false},
      {{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}}, false, false, false},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "vscode"}}, false, false, true},
      {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "220401"}}, true, true, false},
      {{{"TERM", "rxvt-unicode-256color"}}, true, true, false},
      {{{"TERM", "tmux-256color"}, {"KONSOLE_VERSION", "220401"}}, true, false, false},
      {{{"TERM", "screen"}, {"TERM_PROGRAM", "vscode"}}, true, false, false},
  };
  for (const auto& c : cases) {
    environment = c.environment;
    const console::ResizeSeen seen = console::resizes_known(lookup);
    const std::string shown = testing::PrintToString(c.environment);
    EXPECT_EQ(seen.rewraps, c.rewraps) << shown;
    EXPECT_EQ(seen.keeps_cursor, c.keeps_cursor) << shown;
    EXPECT_EQ(seen.cursor_line_cut, c.cursor_line_cut) << shown;
  }
}

}  // namespace
