// The Windows executable in a real pseudo-terminal under wine, whose console host turns the
// Win32 console calls into terminal output, read by the same terminal emulator as the native
// screen tests: the attributes and clears reach the screen as the console calls make them.
#include <gtest/gtest.h>
#include <termios.h>

#include <string>

#include "screen_colours.hpp"
#include "terminal_session.hpp"

namespace {

using namespace support;

constexpr int rows = 30;
constexpr int columns = 80;

// Wine's console host reads keys through its window system, whose desktop process it starts at
// the first key of a run. Without a display that start waits out a 10 s service time-out, so
// every wait is bounded well above that.
constexpr double seconds = 30;

// The console host puts the terminal in raw mode when the program first reads; keys typed
// before that would pass the terminal's own line editing (Enter arriving as a line feed).
void start_at_main_menu(TerminalSession& t) {
  ASSERT_TRUE(reach_main_menu(t, seconds));
  ASSERT_TRUE(t.wait_for_process([&] { return reads_key_by_key(t); }, seconds));
}

// Answers the exit confirmation, which the caller has just asked for or is about to: the run ends
// on its own with status 0.
void end_run(TerminalSession& t) {
  ASSERT_TRUE(t.wait_for("Czy chcesz wylaczyc program? (T/N)", seconds));
  t.type("T\r");
  EXPECT_EQ(t.wait_exit(seconds), 0);
}

// Every cell from `first_row` down is blank and light grey.
void expect_cleared_below(const TerminalSession& t, int first_row) {
  for (int r = first_row; r < rows; ++r) {
    EXPECT_EQ(t.row(r), "") << "row " << r;
    for (int c = 0; c < columns; ++c) {
      if (t.cell(r, c).bg != light_grey) {
        ADD_FAILURE() << "row " << r << " column " << c << " background " << t.cell(r, c).bg;
        return;
      }
    }
  }
}

TEST(WineConsole, TitleScreenInItsAttributes) {
  TerminalSession t;
  start_at_main_menu(t);
  EXPECT_EQ(t.row(0), "        X    XXX  XXXX XXXXX X   X XXXX  X     XXX  X   X");
  expect_colours(t, 0, 8, red, light_grey);  // 0x74
  EXPECT_EQ(t.row(6), std::string(32, ' ') + "by Pirmon54");
  expect_colours(t, 6, 32, light_green, dark_grey);  // 0x8A: foreground 26 on background 7
  expect_colours(t, 6, 42, light_green, dark_grey);
  expect_colours(t, 6, 31, red, light_grey);
  expect_colours(t, 6, 43, red, light_grey);
  EXPECT_EQ(t.row(10), "Jakie dzialanie chcesz wykonac ?");
  expect_colours(t, 10, 0, blue, light_grey);  // 0x71
  expect_cleared_below(t, 24);                 // the first clear made the whole window grey
  t.type("8\r");
  end_run(t);
}

// The console's window of 24 rows: the line feed that would scroll the banner's first row away
// is not written, and the choice is typed on the window's last row.
TEST(WineConsole, FirstScreenWholeOnASmallWindow) {
  TerminalSession t({}, 24, columns);
  start_at_main_menu(t);
  EXPECT_EQ(t.row(0), "        X    XXX  XXXX XXXXX X   X XXXX  X     XXX  X   X");
  EXPECT_EQ(t.row(20), "8. Wyjscie");
  EXPECT_EQ(t.cursor_row(), 23);
  EXPECT_EQ(t.cursor_column(), 0);
  t.type("8\r");
  end_run(t);
}

TEST(WineConsole, ClearBlanksTheWindowAndHomesTheCursor) {
  TerminalSession t;
  start_at_main_menu(t);
  t.type("1\r");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:", seconds));
  EXPECT_EQ(t.row(0), "");  // the line break after the clear
  expect_cleared_below(t, 2);
  EXPECT_EQ(t.cursor_row(), 1);
  EXPECT_EQ(t.cursor_column(), 25);
  t.type("2\r3\r");
  ASSERT_TRUE(t.wait_for("nacisnij ENTER", seconds));
  t.type("\r");
  ASSERT_TRUE(t.wait_for("0. Zakoncz", seconds));
  EXPECT_EQ(t.row(3), std::string(24, ' ') + "Wynik to 5.000000");
  expect_colours(t, 3, 24, light_red, light_grey);  // 0x7C
  expect_colours(t, 6, 0, blue, light_grey);
  t.type("0\r");
  end_run(t);
}

TEST(WineConsole, WithTheOutputInAFileTheKeyWaitDoesNotWait) {
  const RunBetweenFiles run = run_between_files("4\r\n1\r\n0\r\n8\r\nT\r\n", seconds);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.output.find("Cos mi sie wydaje ze przez 0 sie nie da..."), std::string::npos);
}

TEST(WineConsole, KeyWaitTakesOneWholeKeyWithoutEcho) {
  TerminalSession t;
  start_at_main_menu(t);
  // The 5 left in the standard input buffer does not end the key wait.
  t.type("4\r1\r0 5\r");
  ASSERT_TRUE(t.wait_for("Nacisnij Enter aby wrocic do menu...", seconds));
  expect_colours(t, 0, 8, light_red, light_grey);
  t.type("\x1b[A");  // an arrow key, two codes from _getch
  // The choice entry takes the 5: power.
  ASSERT_TRUE(t.wait_for_row(1, "Podaj liczbe:", seconds));
  t.type("2\r3\r");
  ASSERT_TRUE(t.wait_for("Potega wynosi 8.000000", seconds));
  t.type("\r7\r4\r1\r0\r");
  ASSERT_TRUE(t.wait_for("Nacisnij Enter aby wrocic do menu...", seconds));
  // Had the arrow's second code been left over, it would end this wait, and the choice entry
  // would read 95: an invalid choice. Taken whole, the wait takes the 9 and the entry the 5.
  t.type("95\r");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj liczbe:", seconds));
  EXPECT_EQ(t.screen().find('9'), std::string::npos);  // the key was not echoed
  t.type("2\r3\r\r0\r");
  end_run(t);
}

}  // namespace
