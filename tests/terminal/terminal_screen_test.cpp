// The calculator in a real pseudo-terminal, read by a terminal emulator: what a person sees.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "pipe_run.hpp"
#include "process_checks.hpp"
#include "screen_colours.hpp"
#include "screen_text.hpp"
#include "skips.hpp"
#include "temporary_directory.hpp"
#include "terminal_session.hpp"

namespace {

using namespace support;

// From the result menu: finish, and the shell has its modes back as they were.
void finish_from_result_menu(TerminalSession& t, const termios& before) {
  t.type("0\n");
  EXPECT_EQ(answer_exit_question_yes(t), 0);
  EXPECT_TRUE(same_modes(t.modes(), before));
}

TEST(TerminalScreen, TitleScreenColoursAndLayout) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  EXPECT_EQ(t.screen(), grid(R"(
        X    XXX  XXXX XXXXX X   X XXXX  X     XXX  X   X
        X     X  X         X X   X X   X X    X   X X  X
        X     X  X        X   X X  X   X X    X   X XXX
        X     X  X       X     X   X   X X    XXXXX X X
        X     X  X      X      X   X   X X    X   X X  X
        XXXX XXX  XXXX XXXXX   X   XXXX  XXXX X   X X   X
                                by Pirmon54



Jakie dzialanie chcesz wykonac ?
1. Dodawanie
2. Odejmowanie
3. Mnozenie
4. Dzielenie
5. Potegowanie
6. Pierwiastkowanie
7. Silnia
_____________________________________

8. Wyjscie









)"));
  expect_colours(t, 0, 8, red, light_grey);
  expect_colours(t, 6, 32, light_green, dark_grey);
  expect_colours(t, 6, 42, light_green, dark_grey);
  expect_colours(t, 6, 31, red, light_grey);  // the tabs leave the cleared cells alone
  expect_colours(t, 6, 43, red, light_grey);
  expect_colours(t, 10, 0, blue, light_grey);
  expect_colours(t, 29, 79, red, light_grey);  // the whole window was cleared light grey
  EXPECT_EQ(t.cursor_row(), 24);
  EXPECT_EQ(t.cursor_column(), 0);
}

TEST(TerminalScreen, TheTitleBuildsUpLineByLine) {
  using std::chrono::milliseconds;
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  // Each banner line, and the signature after them, comes a pause after the line before: it was
  // written after the terminal had stayed quiet for a while since that line had been read.
  std::size_t end_of_previous = 0;
  for (int r = 0; r <= 6; ++r) {
    const std::string line = t.row(r).substr(t.row(r).find_first_not_of(' '));
    const std::size_t at = t.raw().find(line, end_of_previous);
    ASSERT_NE(at, std::string::npos) << "row " << r;
    if (r > 0) {
      const auto gap = std::chrono::duration_cast<milliseconds>(t.arrival(at).not_before -
                                                                t.arrival(end_of_previous - 1).by);
      EXPECT_GE(gap, milliseconds(100))
          << "the title does not build up line by line: row " << r << " may have come as soon as "
          << gap.count() << " ms after the row before";
    }
    end_of_previous = at + line.size();
  }
}

TEST(TerminalScreen, InvalidChoiceScreenInLightRed) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  t.type("0\n");
  ASSERT_TRUE(t.wait_for_row(0, "Nieprawidlowa wartosc."));
  expect_colours(t, 0, 8, light_red, light_grey);
  EXPECT_EQ(t.row(1), "        Nacisnij Enter aby wrocic do menu...");
  t.type("\n");
  ASSERT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  expect_colours(t, 0, 0, blue, light_grey);
}

TEST(TerminalScreen, SixteenColourTerminalGetsTheBrightColours) {
  SCOPED_TRACE("a terminal of exactly 16 colours gets the bright ones");
  TerminalSession t({"TERM=xterm-16color"});
  ASSERT_TRUE(reach_main_menu(t));
  ASSERT_NE(t.cell(6, 32).fg, -1) << "no colours at all: the xterm-16color entry is missing";
  expect_colours(t, 6, 32, light_green, dark_grey);
  t.type("0\n");
  ASSERT_TRUE(t.wait_for_row(0, "Nieprawidlowa wartosc."));
  expect_colours(t, 0, 8, light_red, light_grey);
}

TEST(TerminalScreen, ComputationAndResultMenu) {
  TerminalSession t;
  ASSERT_TRUE(start_addition(t));
  EXPECT_TRUE(t.row(0).empty());
  t.type("2\n3\n");
  ASSERT_TRUE(t.wait_for("Aby wykonac inne operacje na wyniku nacisnij ENTER"));
  t.type("\n");
  ASSERT_TRUE(t.wait_for("0. Zakoncz"));
  EXPECT_EQ(t.row(3), std::string(24, ' ') + "Wynik to 5.000000");
  expect_colours(t, 3, 24, light_red, light_grey);
  expect_colours(t, 3, 40, light_red, light_grey);
  EXPECT_EQ(t.row(6), "Co chcesz teraz zrobic?");
  expect_colours(t, 6, 0, blue, light_grey);
  EXPECT_EQ(t.cursor_row(), 17);  // the choice is typed after one tab
  EXPECT_EQ(t.cursor_column(), 8);
  t.type("0\n");
  EXPECT_EQ(answer_exit_question_yes(t), 0);
}

TEST(TerminalScreen, KeyWaitTakesOneWholeKeyFromTheTerminal) {
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(reach_main_menu(t));
  // It waits for a key although "5" is in the buffer.
  ASSERT_TRUE(reach_key_wait_after_division_by_zero(t, "4\n1\n0 5\n"));
  EXPECT_EQ(t.row(0), "        Cos mi sie wydaje ze przez 0 sie nie da...");
  expect_colours(t, 0, 8, light_red, light_grey);
  EXPECT_EQ(t.row(1), "        Nacisnij Enter aby wrocic do menu...");
  t.type("\x1b[A");  // an arrow key: three bytes, taken whole
  // The main menu's choice entry takes the 5 at once: power.
  ASSERT_TRUE(t.wait_for_row(1, "Podaj liczbe:"));
  t.type("2\n3\n");  // nothing of the arrow may reach this entry
  EXPECT_TRUE(t.wait_for("Potega wynosi 8.000000"));
  t.type("\n");
  ASSERT_TRUE(t.wait_for("0. Zakoncz"));
  finish_from_result_menu(t, before);
}

TEST(TerminalScreen, ResultMenuDivisionByZeroWithoutEcho) {
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(reach_main_menu(t));
  ASSERT_TRUE(reach_key_wait_after_division_by_zero(t, "1\n2\n3\n\n4\n0\n"));
  EXPECT_NE(t.screen().find("Nacisnij Enter aby wykonac inne operacje na wyniku..."),
            std::string::npos);
  expect_colours(t, 1, 8, light_red, light_grey);
  t.type("x");
  ASSERT_TRUE(t.wait_for("Wynik to 5.000000"));
  EXPECT_EQ(t.screen().find('x'), std::string::npos);  // the key was not echoed
  finish_from_result_menu(t, before);
}

// The cursor's colour as the program last left it: the colour it set, or "" for the terminal's
// own (the entry's Cs and Cr: OSC 12 and 112).
std::string cursor_colour(const std::string& raw) {
  const std::size_t set = raw.rfind("\x1b]12;");
  const std::size_t given_back = raw.rfind("\x1b]112\a");
  if (set == std::string::npos || (given_back != std::string::npos && given_back > set)) return "";
  return raw.substr(set + 5, raw.find('\a', set) - set - 5);
}

const std::string blue_cursor = "rgb:00/00/ee";

// At a stop the shell has the terminal's own cursor; once continued, the program's again.
TEST(TerminalScreen, AStopGivesTheTerminalItsCursorBackUntilTheRunGoesOn) {
  SKIP_UNDER_A_TRACER();
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  t.type("\x1a");
  ASSERT_TRUE(t.wait_for_process([&] { return process_state(t.pid()) == 'T'; }));
  EXPECT_TRUE(t.wait_for_process([&] { return cursor_colour(t.raw()).empty(); }))
      << "the shell has the program's cursor";
  t.signal(SIGCONT);
  EXPECT_TRUE(t.wait_for_process([&] { return cursor_colour(t.raw()) == blue_cursor; }))
      << "the cursor in the terminal's colour after the stop";
}

// kitty's own entry lists no way to set the cursor's colour, which kitty takes as xterm does.
TEST(TerminalScreen, TheCursorsColourComesFromTheFamilyWhereTheEntryLacksIt) {
  TerminalSession t({"TERM=xterm-kitty"});
  ASSERT_TRUE(reach_main_menu(t));
  EXPECT_EQ(cursor_colour(t.raw()), blue_cursor);
}

// At every entry the cursor is in the colour of the text, blue; the terminal gets its own back
// wherever the run ends.
TEST(TerminalScreen, TheCursorIsInTheTextsColourUntilTheRunEnds) {
  {
    SCOPED_TRACE("the end of the run");
    TerminalSession t;
    ASSERT_TRUE(reach_main_menu(t));
    EXPECT_EQ(cursor_colour(t.raw()), blue_cursor);
    t.type("8\n");
    EXPECT_EQ(answer_exit_question_yes(t), 0);
    EXPECT_EQ(cursor_colour(t.raw()), "");
  }
  {
    SCOPED_TRACE("SIGTERM");
    TerminalSession t;
    ASSERT_TRUE(reach_main_menu(t));
    t.signal(SIGTERM);
    EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
    EXPECT_EQ(cursor_colour(t.raw()), "");
  }
}

TEST(TerminalScreen, EndOfInputTypedAtANumberEntry) {
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(start_addition(t));
  t.type("\x04");  // the end-of-file key on an empty line
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(same_modes(t.modes(), before));
  EXPECT_EQ(t.screen().find("^D"), std::string::npos);
  EXPECT_EQ(t.cursor_row(), 2);  // the shell's prompt comes on a row of its own
  EXPECT_EQ(t.cursor_column(), 0);
}

// A job in the background whose every read of its terminal fails, as one left in an orphaned
// process group (started with `& disown` from a shell that has ended) or, as here, one that
// ignores SIGTTIN: the input has ended for it.
TEST(TerminalScreen, AReadErrorEndsTheInput) {
  TerminalSession t({}, 30, 80, "set -m; trap '' TTIN TTOU; \"$0\" & wait $!");
  EXPECT_EQ(t.wait_exit(), 0) << "a job whose terminal refuses its reads went on reading\n"
                              << t.screen();
}

// While it lives, a process whose parent ends below the test becomes the test's child, outside
// the session of the terminal it was started in.
class Subreaper {
 public:
  Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  Subreaper(const Subreaper&) = delete;
  Subreaper& operator=(const Subreaper&) = delete;
};

// A job left in the background by a shell that has gone: no process of its group has a parent in
// the terminal's session (its new parent is the test), so its reads fail with EIO rather than stop
// it, though the terminal shows the keys as ready to read. Unlike the job above, which is told
// before it reads, this one learns it from the read: the first key ends the input, and the run.
TEST(TerminalScreen, AFailingReadEndsTheInputAtOnce) {
  const std::string folder = new_temporary_directory("orphaned");
  ASSERT_FALSE(folder.empty());
  const std::string ended = folder + "/ended";  // open for writing until the calculator ends
  const std::string pid_file = folder + "/pid";
  ASSERT_EQ(mkfifo(ended.c_str(), 0600), 0);
  const Subreaper reaper;
  // A shell with job control runs one that starts the calculator in the background, reading the
  // terminal (<&2, where a shell without job control gives a background job /dev/null), and ends;
  // the first then holds the foreground, reading nothing from the terminal, until the calculator
  // ends.
  TerminalSession t({}, 30, 80,
                    "set -m; sh -c '\"$0\" <&2 3>\"$1\" & echo $! >\"$2\"' \"$0\" '" + ended +
                        "' '" + pid_file + "'; exec cat '" + ended + "'");
  ASSERT_TRUE(reach_main_menu(t));
  pid_t pid = 0;
  ASSERT_TRUE(look_until([&] { return std::ifstream(pid_file) >> pid && pid > 0; }, 10));
  t.type("1\n");
  const support::Run run = wait_end(pid, 10);
  EXPECT_TRUE(run.finished) << "the calculator went on reading after its read failed\n"
                            << t.screen();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(folder);
}

TEST(TerminalScreen, OnEightColoursTheBrightColoursAreBold) {
  TerminalSession t({"TERM=xterm"});
  ASSERT_TRUE(reach_main_menu(t));
  expect_look(t, 0, 8, red, light_grey, false);
  expect_look(t, 6, 32, green, black, true);  // the signature: light green on dark grey
  expect_look(t, 10, 0, blue, light_grey, false);
  t.type("1\n2\n3\n\n");
  ASSERT_TRUE(t.wait_for_row(3, "Wynik to 5.000000"));
  expect_look(t, 3, 24, red, light_grey, true);
  expect_look(t, 6, 0, blue, light_grey, false);  // the menu after it
  ASSERT_TRUE(reach_key_wait_after_division_by_zero(t, "4\n0\n"));
  expect_look(t, 0, 8, red, light_grey, true);
  t.type("x");
  ASSERT_TRUE(t.wait_for("0. Zakoncz"));
  expect_look(t, 3, 24, red, light_grey, true);
  expect_look(t, 6, 0, blue, light_grey, false);
}

}  // namespace
