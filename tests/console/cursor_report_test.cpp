#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "console/posix_cursor_report.hpp"

namespace {

using console::CursorPlace;
using console::ResizeSeen;

// As terminfo writes the answer's format: the row first or the column, counted from 1 (%i) or 0.
TEST(CursorAnswer, IsReadByTheEntrysFormat) {
  struct {
    const char* format;
    const char* answer;
    std::optional<std::pair<std::size_t, std::size_t>> place;  // row, column
  } const cases[] = {
      {"\x1b[%i%d;%dR", "\x1b[24;80R", std::pair{23, 79}},
      {"\x1b[%d;%dR", "\x1b[0;5R", std::pair{0, 5}},
      {"\x1b[%i%p2%d;%p1%dR", "\x1b[80;24R", std::pair{23, 79}},
      {"\x1b[%i%d;%dR", "\x1b[0;5R", std::nullopt},  // not counted from 1
      {"\x1b[%i%d;%dR", "\x1b[24;80", std::nullopt},
      {"\x1b[%i%d;%dR", "\x1b[24R", std::nullopt},
      {"\x1b[%d;%dR", "\x1b[5;5999999999999999999990R", std::nullopt},  // beyond any count
      {"\x1b[%p2%d;%p2%dR", "\x1b[6;134R", std::nullopt},               // the row is never read
      {"\x1b[%i%d;%d%cR", "\x1b[1;1xR", std::nullopt},                  // a directive not known
  };
  for (const auto& c : cases) {
    const auto place = console::cursor_answer(c.format, c.answer);
    EXPECT_EQ(place ? std::optional(std::pair{place->row, place->column}) : std::nullopt, c.place)
        << testing::PrintToString(std::string(c.format)) << " "
        << testing::PrintToString(std::string(c.answer));
  }
}

// A prompt 25 wide and 40 digits with the cursor after them, unless told otherwise; the prompt's
// width is given where its last blank ends a row.
TEST(RowsAboveAfterResize, TellTheTerminalsApartByWhereTheCursorWent) {
  struct {
    const char* what;
    std::size_t before, prompt, old_columns, new_columns;
    CursorPlace place;
    std::optional<bool> rewraps;  // what an earlier resize showed
    std::size_t hidden;
    std::size_t rows;  // expected
    std::optional<bool> rewraps_after;
    std::size_t hidden_after;
  } const cases[] = {
      {"narrower, wrapped again", 65, 0, 80, 30, {3, 5}, {}, 0, 2, true, 0},
      {"narrower, cut", 65, 0, 80, 30, {1, 29}, {}, 0, 0, false, 0},
      {"wider, wrapped again", 65, 0, 30, 80, {1, 65}, {}, 0, 0, true, 0},
      {"wider, cut", 65, 0, 30, 80, {3, 5}, {}, 0, 2, false, 0},
      {"the start moved above the window", 65, 0, 80, 30, {1, 5}, {}, 0, 1, true, 30},
      {"the head back, joined to the line", 65, 0, 30, 80, {2, 45}, true, 60, 1, true, 0},
      {"the head back as a line of its own", 65, 0, 30, 80, {2, 65}, true, 60, 1, true, 0},
      {"the head stays above the window", 65, 0, 30, 25, {2, 15}, true, 30, 2, true, 30},
      {"a full row, the cursor after it", 60, 0, 80, 30, {4, 0}, {}, 0, 2, true, 0},
      {"a full row, the cursor waiting at its end", 60, 0, 80, 30, {3, 29}, {}, 0, 1, {}, 0},
      {"a full row, the cursor waiting past its end", 90, 0, 80, 30, {3, 30}, {}, 0, 2, true, 0},
      {"the prompt's blank ended a row", 65, 25, 25, 40, {2, 40}, true, 25, 2, true, 0},
      {"the prompt's blank ended a row, one column narrower",
       21,
       16,
       16,
       15,
       {11, 5},
       true,
       0,
       1,
       true,
       0},
      {"fits both, nothing seen yet", 40, 0, 20, 40, {4, 0}, {}, 0, 1, {}, 0},
      {"a full row, a row of its own: wrapped", 62, 0, 31, 30, {5, 0}, true, 0, 3, true, 0},
      {"a full row, a row of its own: cut", 62, 0, 31, 30, {5, 0}, false, 0, 2, false, 0},
      {"fits both, seen to cut", 40, 0, 20, 40, {4, 0}, false, 0, 2, false, 0},
      {"fits neither: cut narrower, then less so", 65, 0, 80, 50, {1, 29}, {}, 0, 0, {}, 0},
  };
  for (const auto& c : cases) {
    ResizeSeen seen;
    seen.rewraps = c.rewraps;
    seen.hidden = c.hidden;
    EXPECT_EQ(console::rows_above_after_resize(c.before, c.prompt, c.old_columns, c.new_columns,
                                               c.place, seen),
              c.rows)
        << c.what;
    EXPECT_EQ(seen.rewraps, c.rewraps_after) << c.what;
    EXPECT_EQ(seen.hidden, c.hidden_after) << c.what;
  }
}

// A terminal that wraps its lines again but takes the cursor to the first row of its line, at its
// column, answers as one that cuts; it shows itself by a row that a change of width alone moved.
// As measured: the prompt 34 wide ending in a blank, 40 or 100 digits, the cursor after them.
TEST(RowsAboveAfterResize, TellATerminalThatTakesTheCursorToTheLinesFirstRowByTheRowItMoved) {
  struct {
    const char* what;
    std::size_t before, old_columns, new_columns;
    CursorPlace place;
    std::size_t row_before;
    bool seen_before;  // an earlier resize showed it
    std::size_t rows;  // expected
    bool seen_after;
  } const cases[] = {
      {"narrower, cut: the row stayed", 74, 80, 26, {20, 25}, 20, false, 0, false},
      {"wider, cut: the row stayed", 74, 26, 80, {22, 22}, 22, false, 2, false},
      {"narrower, the rows below the cursor pushed the window up",
       74,
       80,
       26,
       {18, 25},
       20,
       false,
       0,
       true},
      {"narrower, the rows above it pushed the cursor down",
       74,
       80,
       26,
       {21, 25},
       20,
       false,
       0,
       true},
      {"wider, the line joined on the cursor's row", 74, 26, 80, {20, 22}, 20, true, 0, true},
      {"narrower, a line of two rows: the cursor to its first",
       134,
       80,
       24,
       {16, 23},
       21,
       false,
       0,
       true},
      {"wider, a line of two rows: the cursor on its first",
       134,
       28,
       80,
       {20, 22},
       21,
       true,
       0,
       true},
      {"narrower, wrapped again, the cursor a column further",
       52,
       71,
       30,
       {7, 23},
       4,
       false,
       1,
       false},
  };
  for (const auto& c : cases) {
    ResizeSeen seen;
    seen.rewraps = c.seen_before ? std::optional(true) : std::nullopt;
    seen.keeps_cursor = c.seen_before;
    EXPECT_EQ(console::rows_above_after_resize(c.before, 34, c.old_columns, c.new_columns, c.place,
                                               seen, c.row_before),
              c.rows)
        << c.what;
    EXPECT_EQ(seen.keeps_cursor, c.seen_after) << c.what;
  }
}

// As measured in kitty: the prompt 22 wide, 40 digits, the cursor 10 back, 71 columns and then 30.
// It wrapped the lines again, the rows above moved the cursor down, and its column came one past
// where the text before it ends, which fits neither kind.
TEST(RowsAboveAfterResize, TakeARowMovedAndAColumnThatFitsNeitherForAWrap) {
  ResizeSeen seen;
  EXPECT_EQ(console::rows_above_after_resize(52, 22, 71, 30, {7, 23}, seen, 4), 1U);
  EXPECT_EQ(seen.rewraps, true);
  ResizeSeen unknown_row;
  EXPECT_EQ(console::rows_above_after_resize(52, 22, 71, 30, {7, 23}, unknown_row), 0U);
}

// A terminal whose rows below the cursor grow at a narrowing may push the whole line above the
// window and leave the cursor on the first row; back at the first width it brings those rows
// back to their place, with the line drawn meanwhile below them. As measured: the prompt 34 wide
// ending in a blank, 40 digits, the cursor after them, the line's start on row 20 of 33 at 88
// columns, then 30 columns and back.
TEST(RowsAboveAfterResize, GoBackToWhereTheLineStartedWhenTheRowsMovedAboveTheWindowCameBack) {
  ResizeSeen seen;
  EXPECT_EQ(console::rows_above_after_resize(74, 34, 88, 30, {0, 14}, seen, 20), 0U);
  EXPECT_EQ(seen.hidden, 60U);
  ASSERT_TRUE(seen.start_before_hidden);
  EXPECT_EQ(seen.start_before_hidden->row, 20U);

  struct {
    const char* what;
    std::size_t new_columns;
    CursorPlace place;
    std::size_t rows;  // expected
  } const cases[] = {
      {"the rows came back, the line drawn since two rows lower", 88, {22, 74}, 2},
      {"the head joined to the line drawn since", 88, {21, 46}, 1},
      {"another width", 60, {25, 14}, 2},
  };
  for (const auto& c : cases) {
    ResizeSeen again = seen;
    EXPECT_EQ(console::rows_above_after_resize(74, 34, 30, c.new_columns, c.place, again, 2),
              c.rows)
        << c.what;
    EXPECT_FALSE(again.start_before_hidden) << c.what;
  }
}

// The cursor at 12 rows down. A terminal that moves back over wrapped rows alone stops at the
// line's first row; one that moves back over any row moves on, or stops at the window's top.
TEST(LineStartRow, IsTakenOnlyFromATerminalThatStoppedAtTheLinesFirstRow) {
  struct {
    const char* what;
    CursorPlace climbed, once_more;
    bool known;  // to move back over a row's start
    std::optional<std::size_t> row;
  } const cases[] = {
      {"stopped three rows up", {9, 0}, {9, 0}, false, 9},
      {"moved on with the last backspace", {9, 0}, {8, 79}, false, std::nullopt},
      {"stopped at the window's top", {0, 0}, {0, 0}, true, std::nullopt},
      {"went round to the window's bottom", {20, 0}, {19, 79}, false, std::nullopt},
      {"did not move, not known to move back", {12, 0}, {12, 0}, false, std::nullopt},
      {"did not move, known to move back", {12, 0}, {12, 0}, true, 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(console::line_start_row(12, c.climbed, c.once_more, c.known), c.row) << c.what;
  }
}

// The cursor at 12 rows down: the climb from its row's start, and one backspace from the start of
// the row below it. A terminal that moved back from either, or from the window's last row onto
// the row above, moves back over a row's start.
TEST(MovesBackOverRowStarts, IsToldByTheClimbOrABackspaceFromTheRowBelow) {
  struct {
    const char* what;
    CursorPlace climbed, from_below;
    bool moves;
  } const cases[] = {
      {"climbed to the window's top", {0, 0}, {13, 0}, true},
      {"onto the cursor's row from the row below", {12, 0}, {12, 79}, true},
      {"from the window's last row onto the row above", {12, 0}, {11, 79}, true},
      {"neither moved", {12, 0}, {13, 0}, false},
      {"neither moved, at the window's last row", {12, 0}, {12, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(console::moves_back_over_row_starts(12, c.climbed, c.from_below), c.moves) << c.what;
  }
}

// The line above one that starts 9 rows down: its start, unless it may start above the window.
TEST(LineAboveStartRow, IsTakenBelowTheWindowsTop) {
  EXPECT_EQ(console::line_above_start_row(9, {7, 0}), 7U);
  EXPECT_EQ(console::line_above_start_row(9, {0, 0}), std::nullopt);
  EXPECT_EQ(console::line_above_start_row(9, {8, 79}), std::nullopt);  // not at a row's start
}

// A terminal that wraps the cursor's line again and keeps the rows below the cursor in it.
TEST(RowsAboveKeepingRowsBelow, FollowTheLinesLastRow) {
  struct {
    const char* what;
    std::size_t before, line, old_columns, new_columns;
    std::ptrdiff_t rows;
  } const cases[] = {
      {"narrower, the cursor on the last row", 52, 62, 80, 30, 2},
      {"wider, the cursor a row above the last", 52, 62, 30, 80, -1},
      {"narrower, a full row and the blank after it", 80, 80, 80, 50, 1},
      {"wider, the line one full row", 80, 80, 50, 80, 0},
      {"the cursor in the fourth of ten rows", 265, 275, 80, 30, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        console::rows_above_keeping_rows_below(c.before, c.line, c.old_columns, c.new_columns),
        c.rows)
        << c.what;
  }
}

}  // namespace
