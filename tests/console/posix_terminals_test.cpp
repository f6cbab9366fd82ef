#include "console/posix_terminals.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "console/posix_painted_clear.hpp"
#include "console/posix_terminfo.hpp"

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

// The blanks of a clear, written where the terminal would erase in its own colours.
TEST(PaintedClear, BlanksArePaintedOnlyWhereTheTerminalErasesInItsOwnColours) {
  console::Terminfo entry;
  entry.cup = "\x1b[%i%p1%d;%p2%dH";
  const console::Window window{2, 3};
  const std::string rows = "\x1b[1;1H   \x1b[2;1H   \x1b[1;1H";
  const KnownTerminal plain{};
  const KnownTerminal fills{.name = "f", .fills_clears = true};
  const KnownTerminal cursor_in_cell{.name = "c", .cursor_in_cell_colours = true};
  console::Terminfo bce = entry;
  bce.bce = true;
  EXPECT_EQ(console::PaintedClear(true, entry, plain).blanks(window), rows);
  EXPECT_EQ(console::PaintedClear(false, entry, plain).blanks(window), "") << "no colours";
  EXPECT_EQ(console::PaintedClear(true, entry, fills).blanks(window), "") << "it fills anyway";
  EXPECT_EQ(console::PaintedClear(true, bce, plain).blanks(window), "") << "the entry has bce";
  EXPECT_EQ(console::PaintedClear(true, bce, cursor_in_cell).blanks(window), rows)
      << "an erased cell would hide the cursor";
}

// Where writing the last cell scrolls the window (am without xenl), it is written by inserting
// a blank before it, or left alone where the entry cannot insert.
TEST(PaintedClear, TheLastCellIsInsertedWhereWritingItWouldScroll) {
  console::Terminfo entry;
  entry.cup = "\x1b[%i%p1%d;%p2%dH";
  entry.am = true;
  const console::Window window{1, 3};
  EXPECT_EQ(console::PaintedClear(true, entry, {}).blanks(window), "\x1b[1;1H  \x1b[1;1H");
  entry.smir = "<i>";
  entry.rmir = "</i>";
  EXPECT_EQ(console::PaintedClear(true, entry, {}).blanks(window),
            "\x1b[1;1H  \x1b[1;2H<i> </i>\x1b[1;1H");
  entry.xenl = true;
  EXPECT_EQ(console::PaintedClear(true, entry, {}).blanks(window), "\x1b[1;1H   \x1b[1;1H");
}

// After a scroll the new last row's blanks are painted from the cursor, which goes back there;
// where the terminal fills a clear and an erase but not a scrolled row, an erase does it.
TEST(PaintedClear, TheRestOfARowAScrollBringsIn) {
  console::Terminfo entry;
  entry.cup = "\x1b[%i%p1%d;%p2%dH";
  entry.el = "<el>";
  entry.xenl = entry.am = true;
  const console::Window window{2, 4};
  const KnownTerminal kitty{.name = "k", .fills_clears = true, .scrolls_in_own_colours = true};
  const KnownTerminal fills{.name = "f", .fills_clears = true};
  EXPECT_EQ(console::PaintedClear(true, entry, {}).scrolled_row(window, 1), "   \x1b[2;2H");
  EXPECT_EQ(console::PaintedClear(true, entry, {}).scrolled_row(window, 4), "") << "a full row";
  EXPECT_EQ(console::PaintedClear(true, entry, kitty).scrolled_row(window, 0), "<el>");
  EXPECT_EQ(console::PaintedClear(true, entry, fills).scrolled_row(window, 0), "");
  EXPECT_EQ(console::PaintedClear(false, entry, kitty).scrolled_row(window, 0), "") << "no colours";
  entry.bce = true;
  EXPECT_EQ(console::PaintedClear(true, entry, {}).scrolled_row(window, 0), "") << "bce";
  entry.bce = entry.xenl = false;
  EXPECT_EQ(console::PaintedClear(true, entry, {}).scrolled_row(window, 0), "   \x1b[2;1H")
      << "the last cell would scroll again, and the entry cannot insert";
}

}  // namespace
