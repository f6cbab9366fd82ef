// Where the text of a window stands when it is drawn again at some size: what a terminal given
// that text after a clear at that size shows.
#include "console/window/window_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_text.hpp"

namespace {

using console::EditedLine;
using console::Place;
using console::Window;
using console::WindowLayout;
using console::WindowText;

// The cells of the characters these tests type, as every platform's rule gives them: a wide one
// takes two, a combining mark none.
int width(wchar_t c) {
  if (c == L'\u754c') return 2;
  if (c == L'\u0301') return 0;
  return 1;
}

WindowLayout lay_out(const WindowText& text, Window window, const EditedLine* line = nullptr,
                     int top = 0) {
  return console::lay_out(text, window, width, line, top);
}

// The rows of the window as text, a cell that holds nothing as a blank, without the blanks at
// their ends.
std::vector<std::string> shown(const WindowLayout& l) {
  std::vector<std::string> rows;
  for (int r = l.top; r < l.top + l.window.rows; ++r) {
    std::string text;
    for (const console::Cell& cell : l.row(r)) {
      if (cell.holds == console::Cell::Holds::second_half) continue;
      text += cell.holds == console::Cell::Holds::nothing ? " " : cell.glyph;
    }
    rows.push_back(support::without_trailing_blanks(text));
  }
  return rows;
}

WindowText text_of(const std::string& written, Window clear = {}) {
  WindowText text;
  text.clear("<fill>", clear.rows > 0);
  text.text(written);
  return text;
}

TEST(WindowLayout, TheEditedLineWrapsAtTheWidthWithTheCursorAtItsCharacter) {
  const WindowText text = text_of("Menu\n\nPodaj: ");
  const std::wstring typed = L"123456789012";
  const EditedLine line{typed, 10};  // before the second 1
  const WindowLayout l = lay_out(text, {4, 10}, &line);
  EXPECT_EQ(shown(l), (std::vector<std::string>{"Menu", "", "Podaj: 123", "456789012"}));
  EXPECT_EQ(l.line_row, 2);
  EXPECT_EQ(l.cursor, (Place{3, 7}));
  // Narrower, the window shows the last rows that fit, and the cursor stays on its character.
  const WindowLayout narrow = lay_out(text, {4, 6}, &line);
  EXPECT_EQ(shown(narrow), (std::vector<std::string>{"Podaj:", " 12345", "678901", "2"}));
  EXPECT_EQ(narrow.top, 2);
  EXPECT_EQ(narrow.cursor, (Place{4, 5}));
}

TEST(WindowLayout, HowCharactersTakeTheirCells) {
  struct {
    const char* what;
    std::string written;
    std::wstring typed;
    int columns;
    std::vector<std::string> rows;
    Place end;
  } const cases[] = {
      {"a tab moves to the next stop", "\tX", L"", 20, {"        X"}, {0, 9}},
      {"a tab at the last stop stays in the last column",
       "123456789\tX",
       L"",
       10,
       {"123456789X"},
       {0, 10}},
      {"a typed tab is blanks to the next stop", "ab", L"\tc", 20, {"ab      c"}, {0, 9}},
      {"a typed control shows as ^X", "", L"1\x01", 20, {"1^A"}, {0, 3}},
      {"a wide character that does not fit goes to the next row",
       "",
       L"ab\u754c",
       3,
       {"ab", "\xe7\x95\x8c"},
       {1, 2}},
      {"a combining mark joins its letter", "", L"e\u0301x", 20, {"e\xcc\x81x"}, {0, 2}},
      {"a combining mark joins the wide character before it",
       "",
       L"\u754c\u0301x",
       20,
       {"\xe7\x95\x8c\xcc\x81x"},
       {0, 3}},
      {"a line that fills its row leaves the cursor after it", "", L"12345", 5, {"12345"}, {0, 5}},
      {"a line ended with Enter where it filled its row", "", L"", 5, {"12345", "", "z"}, {2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowText text = text_of(c.written);
    if (c.rows.size() == 3) {
      text.typed("12345\n");
      text.text("z");
    }
    const EditedLine line{c.typed, c.typed.size()};
    const WindowLayout l = lay_out(text, {3, c.columns}, &line);
    std::vector<std::string> rows = shown(l);
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(l.line_end, c.end);
  }
}

// As the program writes them to a window whose size it knows after a clear: a line feed that
// would only move the cursor below the window's last row waits, unless text follows.
TEST(WindowLayout, LineFeedsAtTheEndWaitAtTheLastRowUntilALineIsTyped) {
  const WindowLayout held = lay_out(text_of("a\nb\n\n\n", {3, 10}), {3, 10});
  EXPECT_EQ(shown(held), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(held.held, 2);
  EXPECT_EQ(held.cursor, (Place{2, 0}));
  // The line feed that ends a row of text on the last row goes, and scrolls the window.
  const WindowLayout ended = lay_out(text_of("a\nb\nc\n\n", {3, 10}), {3, 10});
  EXPECT_EQ(shown(ended), (std::vector<std::string>{"b", "c", ""}));
  EXPECT_EQ(ended.held, 1);
  // At a taller window fewer wait; more text lets them go; a window of unknown size holds none.
  EXPECT_EQ(lay_out(text_of("a\nb\n\n\n", {3, 10}), {4, 10}).held, 1);
  EXPECT_EQ(lay_out(text_of("a\nb\n\n\nc", {3, 10}), {3, 10}).top, 2);
  EXPECT_EQ(lay_out(text_of("a\nb\n\n\n"), {3, 10}).top, 2);
  WindowText typed = text_of("a\nb\n", {3, 10});
  typed.typed("1\n");
  typed.text("\n\n");
  EXPECT_EQ(lay_out(typed, {3, 10}).held, 0);
  // A new screen holds them again.
  typed.clear("<fill>", true);
  typed.text("a\nb\n\n\n");
  EXPECT_EQ(lay_out(typed, {3, 10}).held, 2);
}

TEST(WindowLayout, ColoursAreKeptForTheirCells) {
  WindowText text = text_of("a");
  text.colour("<red>");
  text.text("b");
  text.colour("<blue>");
  const std::wstring typed = L"c";
  const EditedLine line{typed, 1};
  const WindowLayout l = lay_out(text, {2, 10}, &line);
  ASSERT_EQ(l.row(0).size(), 3u);
  EXPECT_EQ(l.colours[l.row(0)[0].colour], "<fill>");
  EXPECT_EQ(l.colours[l.row(0)[1].colour], "<red>");
  EXPECT_EQ(l.colours[l.row(0)[2].colour], "<blue>");  // typed in the colour in force
}

// Where the program's own text fills its row, the cursor waits after its last cell, as the terminal
// leaves it, with no row scrolled in for it; typed text moves it on, as the line editor does.
TEST(WindowLayout, TheCursorWaitsAfterTheProgramsTextThatFillsItsRow) {
  const WindowText text = text_of("x\n12345", {2, 5});
  const std::wstring empty;
  const std::wstring typed = L"6";
  const EditedLine none{empty, 0};
  const EditedLine six{typed, 1};
  for (const EditedLine* line : {static_cast<const EditedLine*>(nullptr), &none}) {
    const WindowLayout l = lay_out(text, {2, 5}, line);
    EXPECT_TRUE(l.wrap_pending);
    EXPECT_EQ(l.cursor_drawn(), (Place{1, 5}));
    EXPECT_EQ(l.top, 0);
  }
  const WindowLayout l = lay_out(text, {2, 5}, &six);
  EXPECT_FALSE(l.wrap_pending);
  EXPECT_EQ(l.cursor_drawn(), (Place{2, 1}));
  EXPECT_EQ(l.top, 1);
  // Enter on the empty line takes the cursor from there to the next row's start.
  WindowText entered = text_of("12345", {3, 5});
  entered.typed("\n");
  entered.text("z");
  EXPECT_EQ(shown(lay_out(entered, {3, 5})), (std::vector<std::string>{"12345", "z", ""}));
}

// A row the window had at the clear has the clear's blanks; one that a scroll brought in, those
// of the colours in force then, as a terminal erases it; one below those the text reached came in
// as the line was typed.
TEST(WindowLayout, RowsAScrollBringsInHaveTheBlanksOfTheirMoment) {
  WindowText text = text_of("a\nb\n", {2, 10});
  text.colour("<blue>");
  text.text("c\nd");
  const std::wstring typed = L"1";
  const EditedLine line{typed, 1};
  const WindowLayout l = lay_out(text, {2, 10}, &line);
  std::vector<std::string> blanks;
  for (int r = 0; r < 5; ++r) blanks.push_back(l.colours[l.blanks(r)]);
  EXPECT_EQ(blanks, (std::vector<std::string>{"<fill>", "<fill>", "<fill>", "<blue>", "<blue>"}));
  EXPECT_EQ(lay_out(text, {4, 10}, &line).blanks(3), 0) << "a row the window had at the clear";
}

// A line taller than the window shows its last rows, or those around the cursor where it stands
// higher up; the window's top is never above where the terminal has scrolled already.
TEST(WindowLayout, ALineTallerThanTheWindowShowsTheCursorsRows) {
  const std::wstring typed(30, L'7');
  const EditedLine at_end{typed, 30};
  const EditedLine at_start{typed, 0};
  EXPECT_EQ(lay_out(text_of("P: "), {3, 5}, &at_end).top, 4);
  EXPECT_EQ(lay_out(text_of("P: "), {3, 5}, &at_start).top, 0);
  EXPECT_EQ(lay_out(text_of("P: "), {3, 5}, &at_start, 2).top, 0);
  EXPECT_EQ(lay_out(text_of("x\nP: "), {3, 5}, nullptr, 2).top, 1);
}

// Typing at the end of a line lays out only what was typed, with what the whole line would give.
TEST(WindowLayout, TypingAtTheEndGivesTheLayoutOfTheWholeLine) {
  for (const std::wstring& typed :
       {std::wstring(L"1234567"), std::wstring(40, L'9'), std::wstring(L"ab\u754c\t\x01e\u0301")}) {
    const WindowText text = text_of("x\nPodaj: ", {3, 5});
    const EditedLine whole{typed, typed.size()};
    const WindowLayout expected = lay_out(text, {3, 5}, &whole);
    for (std::size_t split = 0; split < typed.size(); ++split) {
      const EditedLine part{std::wstring_view(typed).substr(0, split), split};
      WindowLayout l = lay_out(text, {3, 5}, &part);
      console::extend_line(l, std::wstring_view(typed).substr(split), l.top);
      EXPECT_EQ(shown(l), shown(expected)) << split;
      EXPECT_EQ(l.cursor, expected.cursor) << split;
      EXPECT_EQ(l.top, expected.top) << split;
    }
  }
}

}  // namespace
