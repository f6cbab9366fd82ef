// The environment's say, in a real pseudo-terminal: NO_COLOR takes the colours away, TERM=dumb
// the colours and the clears, with the text exactly as it was; a TERM whose entry is missing gets
// its family's; the terminal's padding never shows; and a key wait whose message went into a file
// does not wait.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "terminal_session.hpp"
#include "transcripts.hpp"

namespace {

using support::answer_exit_question_yes;
using support::TerminalSession;

std::string without_colours(const std::string& raw) {
  static const std::regex sgr("\x1b\\[[0-9;]*m");
  return std::regex_replace(raw, sgr, "");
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
  EXPECT_TRUE(t.wait_for("8. Wyjscie"));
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
  EXPECT_TRUE(t.wait_for("8. Wyjscie"));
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
                        Case{"tmux-nosuch", "tmux-256color"}}) {
    SCOPED_TRACE(c.missing);
    EXPECT_EQ(edited_entry_run(c.missing), edited_entry_run(c.family)) << "as in its family";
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
  ASSERT_TRUE(t.wait_for("8. Wyjscie"));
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
