// The environment's say, in a real pseudo-terminal: NO_COLOR takes the colours away, TERM=dumb
// the colours and the clears, with the text exactly as it was; a TERM whose entry is missing gets
// its family's; the terminal's padding never shows; a redraw leaves alone the last cell that an
// entry without xenl would scroll at; and a key wait whose message went into a file does not wait.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "own_entries.hpp"
#include "terminal_session.hpp"
#include "transcripts.hpp"

namespace {

using support::answer_exit_question_yes;
using support::OwnEntries;
using support::TerminalSession;

// The cursor's colour, set and given back (the entry's Cs and Cr: OSC 12 and 112).
std::string without_cursor_colour(const std::string& raw) {
  static const std::regex cursor_colour("\x1b\\]12;[^\x07]*\x07|\x1b\\]112\x07");
  return std::regex_replace(raw, cursor_colour, "");
}

// The colours of the text and the cursor's.
std::string without_colours(const std::string& raw) {
  static const std::regex sgr("\x1b\\[[0-9;]*m");
  return std::regex_replace(without_cursor_colour(raw), sgr, "");
}

// The terminal turns every line feed the program writes into CR LF.
std::string line_feeds(std::string raw) {
  for (std::size_t at = raw.find("\r\n"); at != std::string::npos; at = raw.find("\r\n", at)) {
    raw.erase(at, 1);
  }
  return raw;
}

// The invalid-choice screen and the exit confirmation, each checked at the top of a cleared
// screen; every byte the program wrote, echoed keys included.
std::string cleared_screens_run(const std::vector<std::string>& environment) {
  TerminalSession t(environment);
  EXPECT_TRUE(reach_main_menu(t));
  t.type("0\n");
  EXPECT_TRUE(t.wait_for_row(0, "Nieprawidlowa wartosc."));
  t.type("\n");
  EXPECT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  t.type("8\n");
  EXPECT_EQ(answer_exit_question_yes(t), 0);
  return t.raw();
}

TEST(TerminalConventions, NoColorDropsTheColoursAndKeepsTheClears) {
  const std::string coloured = cleared_screens_run({});
  ASSERT_NE(without_colours(coloured), coloured);
  EXPECT_EQ(cleared_screens_run({"NO_COLOR=1"}), without_colours(coloured));
  EXPECT_EQ(cleared_screens_run({"NO_COLOR="}), coloured);  // empty: as if not set
}

// A cleared screen and an entry edited with the arrows and Home; every byte the program wrote.
std::string edited_entry_run(const std::string& term) {
  TerminalSession t({"TERM=" + term});
  EXPECT_TRUE(reach_main_menu(t));
  t.type("0\n");
  EXPECT_TRUE(t.wait_for_row(0, "Nieprawidlowa wartosc.")) << term << "\n" << t.screen();
  t.type("\n1\n");
  EXPECT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:")) << term << "\n" << t.screen();
  t.type("12\x1b[D3\x1b[H4");
  EXPECT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 4132")) << term << "\n" << t.screen();
  return t.raw();
}

// Names that no machine has an entry for, each in a family whose entries this one has.
TEST(TerminalConventions, AMissingEntryIsTakenFromTheTerminalsFamily) {
  struct Case {
    const char* missing;
    const char* family;
  };
  for (const Case& c : {Case{"xterm-nosuch", "xterm-256color"},
                        Case{"wezterm-nosuch", "xterm-256color"},  // an emulator that speaks xterm
                        Case{"foot-extra", "xterm-256color"},
                        Case{"screen.xterm-kitty", "screen-256color"},  // GNU screen inside kitty
                        Case{"tmux-nosuch", "tmux-256color"}}) {
    SCOPED_TRACE(c.missing);
    // The cursor's colour aside: the screen entries that stand in for tmux's cannot set it.
    EXPECT_EQ(without_cursor_colour(edited_entry_run(c.missing)),
              without_cursor_colour(edited_entry_run(c.family)))
        << "as in its family";
  }
}

// What tells the painting of a clear apart, unset (the tests may run inside either), then
// `settings`.
std::vector<std::string> multiplexers_unset(const std::vector<std::string>& settings) {
  std::vector<std::string> environment = {"TMUX", "STY", "ALACRITTY_WINDOW_ID"};
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

// Whether the program wrote the blanks of a clear: a row of them as wide as the window.
bool painted(const std::string& raw) {
  return raw.find(std::string(80, ' ')) != std::string::npos;
}

// An entry without bce erases in the terminal's own colours, and the program paints the blanks,
// unless the terminal fills a clear in the colours of the moment anyway, as tmux and kitty do.
TEST(TerminalConventions, TheBlanksOfAClearArePaintedWhereTheTerminalErasesInItsOwnColours) {
  const OwnEntries kitty("xterm-kitty|kitty's own entry: no bce,\n\tuse=kitty,\n");
  const std::string tmux = "TMUX=/tmp/tmux-0/default,1,0";
  struct {
    const char* terminal;
    std::vector<std::string> environment;
    bool painted;
  } const cases[] = {
      {"tmux by its name alone, as over ssh", {"TERM=tmux-256color"}, false},
      {"kitty", {"TERM=xterm-kitty", kitty.environment()}, false},
      {"a pane of tmux", {"TERM=screen-256color", tmux}, false},
      {"GNU screen inside tmux", {"TERM=screen-256color", tmux, "STY=1.pts-0.here"}, true},
      // Its cursor shows in the colours of its cell, which an erase gives the default foreground.
      {"alacritty", {"TERM=alacritty"}, true},
      {"alacritty under xterm's name", {"TERM=xterm-256color", "ALACRITTY_WINDOW_ID=1"}, true},
      {"alacritty inside tmux", {"TERM=tmux-256color", "ALACRITTY_WINDOW_ID=1", tmux}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(painted(cleared_screens_run(multiplexers_unset(c.environment))), c.painted)
        << c.terminal
        << (c.painted ? ": the clear left in the terminal's own colours"
                      : ": blanks written over a clear the terminal fills itself");
  }
}

// An entry that holds the cursor in the last column until the next character (xenl) has its last
// cell written like any other: without bce and without an insert mode (teraterm2.3) there is no
// other way to paint it.
TEST(TerminalConventions, TheLastCellIsPaintedWhereWritingItDoesNotScroll) {
  const std::string raw = cleared_screens_run(multiplexers_unset({"TERM=teraterm2.3"}));
  ASSERT_TRUE(painted(raw)) << "no blanks painted at all";
  const std::string home = "\x1b[1;1H";  // its cup to the top left, after the last row's blanks
  EXPECT_NE(raw.find(std::string(80, ' ') + home), std::string::npos)
      << "the bottom-right cell is left in the terminal's own colours";
}

// Where a character in the last column moves the cursor on at once (am without xenl), one in the
// window's last cell would scroll the window: a redraw writes that cell by inserting the one
// before it in front of it where the entry can insert (smir), and else leaves it as the clear left
// it (ansi). Home in a line taller than the window shows the line's first rows, so that its rows
// fill the window's last row.
TEST(TerminalConventions, ARedrawNeverScrollsTheWindowAtItsLastCell) {
  const OwnEntries noxenl(
      "xterm-noxenl|xterm that scrolls at the last cell,\n"
      "\txenl@, use=xterm-256color,\n");
  std::string digits;
  for (int i = 0; i < 200; ++i) digits += static_cast<char>('1' + i * 7 % 9);
  struct Entry {
    std::vector<std::string> environment;
    bool inserts;
  };
  for (const Entry& entry :
       {Entry{{"TERM=ansi"}, false}, Entry{{"TERM=xterm-noxenl", noxenl.environment()}, true}}) {
    SCOPED_TRACE(entry.environment.front());
    TerminalSession t(entry.environment, 6, 30);
    ASSERT_TRUE(start_addition(t));
    t.type(digits);
    ASSERT_TRUE(t.wait_for_row(5, digits.substr(185))) << t.screen();
    // The window's last row holds digits 125 to 154 at 30 columns, 150 to 184 at 35, where the
    // terminal has widened its rows with blanks; the cursor on the line's first digit, drawn last,
    // and the prompt's row at the top tell that the redraw is over and scrolled nothing.
    struct {
      const char* what;
      std::string keys;
      int columns;       // the window resized to, where no keys
      std::size_t last;  // the digit of the last cell
      int cursor_column;
    } const redraws[] = {{"Home", "\x1b[H", 0, 154, 25},
                         {"Ctrl-L", "\x0c", 0, 154, 25},
                         {"a resize", "", 35, 184, 25}};
    for (const auto& redraw : redraws) {
      SCOPED_TRACE(redraw.what);
      support::resize_or_type(t, redraw.columns, redraw.keys);
      const int last = t.columns() - 1;
      const std::string in_last_cell = entry.inserts ? digits.substr(redraw.last, 1) : "";
      EXPECT_TRUE(t.wait_until([&] {
        return t.cursor_row() == 0 && t.cursor_column() == redraw.cursor_column &&
               t.cell(5, last - 1).text == digits.substr(redraw.last - 1, 1) &&
               t.cell(5, last).text == in_last_cell;
      })) << t.screen();
    }
  }
}

// A terminal of no known family is taken for a dumb one.
TEST(TerminalConventions, DumbTerminalGetsTheTextAlone) {
  for (const char* term : {"dumb", "no-such-terminal-xyz"}) {
    SCOPED_TRACE(term);
    TerminalSession t({std::string("TERM=") + term});
    std::string expected = transcript::start();
    // Each key line goes in once the screen before it is complete, so its echo follows that text.
    for (const auto& [keys, then] :
         std::vector<std::pair<std::string, std::string>>{{"0\n", transcript::invalid_choice},
                                                          {"\n", transcript::main_menu},
                                                          {"8\n", transcript::question},
                                                          {"T\n", ""}}) {
      ASSERT_TRUE(t.wait_until([&] { return line_feeds(t.raw()) == expected; }))
          << "expected:\n"
          << expected << "\nwritten:\n"
          << line_feeds(t.raw());
      t.type(keys);
      expected += keys + then;
    }
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(line_feeds(t.raw()), expected);
    EXPECT_EQ(t.raw().find('\x1b'), std::string::npos);
  }
}

TEST(TerminalConventions, TheTerminalsPaddingNeverShows) {
  TerminalSession t({"TERM=vt100"});  // its clear, cursor moves and erases carry delays
  ASSERT_TRUE(reach_main_menu(t));
  t.type("0\n");
  ASSERT_TRUE(t.wait_for_row(0, "Nieprawidlowa wartosc."));
  t.type("\n1\n");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:"));
  t.type("123\x1b[D\x1b[D\x1b[C\x0c\n0\n");  // the line editor moves the cursor and redraws
  ASSERT_TRUE(t.wait_for("Suma wynosi 123.000000"));
  EXPECT_EQ(t.raw().find("$<"), std::string::npos);
  EXPECT_EQ(t.raw().find('\0'), std::string::npos);  // nor as a run of pad characters
}

TEST(TerminalConventions, WithTheOutputInAFileTheKeyWaitDoesNotWait) {
  // A division by zero, then the end; nobody presses a key.
  const support::RunBetweenFiles run = support::run_between_files("4\n1\n0\n8\nT\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.output.find("Cos mi sie wydaje ze przez 0 sie nie da..."), std::string::npos);
}

}  // namespace
