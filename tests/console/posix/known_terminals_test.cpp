#include "console/posix/known_terminals.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace {

using console::KnownTerminal;

using Variables = std::map<std::string, std::string>;

console::Environment environment_of(const Variables& variables) {
  return [&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

const std::string tmux = "TMUX";
const std::string screen = "STY";
const std::string alacritty = "ALACRITTY_WINDOW_ID";

// Which row tells the program of the terminal its output reaches first: TERM's family, or a
// variable a terminal sets for what it runs.
TEST(KnownTerminals, TheTerminalAtHandIsToldByItsVariableOrElseByTerm) {
  struct {
    const char* term;
    Variables variables;
    std::string_view known_as;  // "" for none of the table
  } const cases[] = {
      {"xterm-256color", {}, "xterm"},
      {"xterm-kitty", {}, "xterm-kitty"},  // the longer name wins over xterm's
      {"foot-extra", {}, "foot"},
      {"screen.xterm-kitty", {}, "screen"},  // GNU screen inside kitty
      {"tmux-256color", {}, "tmux"},
      {"xtermish", {}, ""},  // a variant goes on after - or . only
      {"rxvt-unicode-256color", {}, ""},
      {"", {}, ""},
      {"screen-256color", {{tmux, "/tmp/tmux-0/default,1,0"}}, "tmux"},
      // Each multiplexer passes the other's variable on: TERM tells which is nearer.
      {"screen-256color", {{tmux, "t"}, {screen, "1.pts-0.here"}}, "screen"},
      {"tmux-256color", {{tmux, "t"}, {screen, "1.pts-0.here"}}, "tmux"},
      {"xterm-256color", {{alacritty, "1"}}, "alacritty"},
      {"tmux-256color", {{alacritty, "1"}, {tmux, "t"}}, "tmux"},  // alacritty is further away
  };
  for (const auto& c : cases) {
    EXPECT_EQ(console::terminal_at_hand(c.term, environment_of(c.variables)).name, c.known_as)
        << "TERM=" << c.term << " with " << c.variables.size() << " variables";
  }
}

TEST(KnownTerminals, OnlyAnUnsetOrDumbTermTellsOfNoTerminal) {
  EXPECT_TRUE(console::names_no_terminal(""));
  EXPECT_TRUE(console::names_no_terminal("dumb"));
  EXPECT_FALSE(console::names_no_terminal("dumb-emacs-ansi")) << "an entry with colours";
  EXPECT_FALSE(console::names_no_terminal("xterm"));
}

// Every terminal is one row, which its own name finds.
TEST(KnownTerminals, EachNameIsKnownOnce) {
  std::map<std::string_view, int> seen;
  for (const KnownTerminal& terminal : console::known_terminals()) {
    EXPECT_EQ(++seen[terminal.name], 1) << terminal.name;
    EXPECT_EQ(&console::named_by(terminal.name), &terminal) << terminal.name;
  }
}

}  // namespace
