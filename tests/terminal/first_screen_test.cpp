// The first screen on the window sizes terminal emulators open: it needs 21 rows of text and
// four line feeds after them, and those that would only scroll the banner's first row out of
// the window are not written. From 25 rows up the bytes are the same as ever.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "terminal_session.hpp"

namespace {

using support::TerminalSession;

constexpr const char* banner_top = "        X    XXX  XXXX XXXXX X   X XXXX  X     XXX  X   X";

// Waits for the main menu with the cursor at its place for the choice: at the start of the row
// after the menu's last one, or of the window's last row.
std::string first_screen(TerminalSession& t, int cursor_row) {
  EXPECT_TRUE(t.wait_until([&] {
    return t.row(20) == "8. Wyjscie" && t.cursor_row() == cursor_row;
  })) << t.screen();
  return t.raw();
}

TEST(FirstScreen, WholeOnWindowsOfFewerThan25Rows) {
  TerminalSession large;
  const std::string bytes = first_screen(large, 24);
  struct Case {
    int rows;
    int columns;
    int feeds_held;
  };
  for (const Case c : {Case{24, 80, 1}, Case{22, 80, 3}, Case{22, 71, 3}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    TerminalSession t({}, c.rows, c.columns);
    std::string held = first_screen(t, c.rows - 1);
    // The held line feeds stand where they would have been written: after the menu's last row,
    // before what the line editor draws at the entry.
    std::string feeds;
    for (int i = 0; i < c.feeds_held; ++i) feeds += "\r\n";
    held.insert(held.rfind("\r\n") + 2, feeds);
    EXPECT_EQ(held, bytes);
    EXPECT_EQ(t.row(0), banner_top);
    EXPECT_EQ(t.cursor_column(), 0);
    t.type("8");
    EXPECT_TRUE(t.wait_for_row(c.rows - 1, "8"));
    t.type("\r");
    EXPECT_EQ(support::answer_exit_question_yes(t, "\r"), 0);
  }
}

TEST(FirstScreen, TheSameBytesFrom25RowsUp) {
  TerminalSession large;
  TerminalSession t({}, 25, 80);
  EXPECT_EQ(first_screen(t, 24), first_screen(large, 24));
  EXPECT_EQ(t.row(0), banner_top);
}

// A key typed while the banner builds up is not echoed into it: it waits, unseen, for the main
// menu's choice entry, which shows it, and Enter takes it.
TEST(FirstScreen, AKeyTypedDuringTheTitleWaitsForTheChoiceEntry) {
  TerminalSession t;
  ASSERT_TRUE(t.wait_for_row(0, banner_top));
  t.type("1");
  const auto typed = std::chrono::steady_clock::now();
  ASSERT_TRUE(t.wait_until([&] { return t.row(20) == "8. Wyjscie" && t.row(24) == "1"; }))
      << "the key typed during the title does not show at the choice entry\n"
      << t.screen();
  ASSERT_GT(t.arrival(t.raw().find("by Pirmon54")).not_before, typed)
      << "the title was over before the key was typed";
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(t.row(row).find_first_not_of(" X"), std::string::npos)
        << "the key typed during the title shows in the banner\n"
        << t.screen();
  }
  EXPECT_EQ(t.row(6), std::string(32, ' ') + "by Pirmon54");
  t.type("\r");
  EXPECT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:")) << t.screen();
}

}  // namespace
