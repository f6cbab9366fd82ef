// A window resized while a long line is typed, in a terminal that cuts its rows to the new width
// and in one that wraps its lines again: either way the line shows once and whole afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "terminal_session.hpp"
#include "tmux_session.hpp"

namespace {

const std::string prompt = "Podaj pierwszy skladnik: ";
const std::string digits = "1234567890123456789012345678901234567890";

std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

// The prompt and the digits, from the row the prompt starts on, with the cursor after the digits
// and nothing after them; above them, the rows that stood above the prompt before. A line taller
// than the window shows its last rows.
template <class Terminal>
bool shows_line_once(Terminal& t, std::size_t columns, const std::vector<std::string>& before,
                     std::size_t prompt_row) {
  const std::vector<std::string> rows = rows_of(t.screen());
  const std::string line = prompt + digits;
  const std::size_t line_rows = line.size() / columns + 1;  // the cursor's row included
  const std::size_t hidden = line_rows > rows.size() ? line_rows - rows.size() : 0;
  std::size_t start = 0;
  while (hidden == 0 && start < rows.size() && !rows[start].starts_with("Podaj")) ++start;
  if (start > prompt_row) return false;
  for (std::size_t r = start; r < rows.size(); ++r) {
    const std::size_t at = (r - start + hidden) * columns;
    const std::string expected = at < line.size() ? line.substr(at, columns) : "";
    if (rows[r] != expected) return false;
  }
  for (std::size_t r = 0; r < start; ++r) {
    if (rows[r] != before[prompt_row - start + r]) return false;
  }
  return t.cursor_row() == static_cast<int>(start + line_rows - 1 - hidden) &&
         t.cursor_column() == static_cast<int>(line.size() % columns);
}

// Narrower, then back: each time the program redraws the line (the wait is for a redraw after
// the resize, which ends with the line's last digits), and at the first width again the window is
// as it was before. In a window of 6 rows the line at 10 columns is taller than the window.
template <class Terminal>
void resize_narrower_and_back(Terminal& t, int window_rows, int narrower) {
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("8. Wyjscie") != std::string::npos; }));
  t.type("1\n");
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("skladnik:") != std::string::npos; }));
  t.type(digits);
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find(prompt + digits) != std::string::npos; }));
  const std::string before = t.screen();
  const std::size_t prompt_row = static_cast<std::size_t>(t.cursor_row());
  for (const int columns : {narrower, 80}) {
    const std::size_t drawn = t.raw().size();
    t.resize(window_rows, columns);
    EXPECT_TRUE(t.wait_until([&] {
      return t.raw().find(digits.substr(digits.size() - 5), drawn) != std::string::npos &&
             shows_line_once(t, static_cast<std::size_t>(columns), rows_of(before), prompt_row);
    })) << "the line does not show once and whole at "
        << columns << " columns, " << window_rows << " rows:\n"
        << t.screen();
  }
  EXPECT_EQ(t.screen(), before);
  t.type("\n0\n");
  EXPECT_TRUE(t.wait_until([&] {
    return t.screen().find("Suma wynosi 1234567890123456846996462118072609669120.000000") !=
           std::string::npos;
  })) << t.screen();
}

struct WindowSize {
  int rows;
  int narrower;  // the width it is narrowed to
};

TEST(Resize, InATerminalThatCutsItsRowsTheLineShowsOnceAndWhole) {
  support::TerminalSession t({}, 24, 80);
  resize_narrower_and_back(t, 24, 30);
}

// In a window of 6 rows the line at 10 columns is taller than the window, and back at 80 the
// redraw goes by the row the cursor stood on before.
TEST(Resize, InATerminalThatWrapsItsLinesAgainTheLineShowsOnceAndWhole) {
  for (const WindowSize size : {WindowSize{24, 30}, WindowSize{6, 10}}) {
    support::TmuxSession t(size.rows, 80);
    ASSERT_TRUE(t.started());
    resize_narrower_and_back(t, size.rows, size.narrower);
  }
}

// Over a link with 20 ms of delay each way (ssh to a machine not far away) the answer to where
// the cursor stands comes that much later: it must still count.
TEST(Resize, InATerminalFarAwayTheLineShowsOnceAndWhole) {
  support::TmuxSession t(24, 80, std::chrono::milliseconds(20));
  ASSERT_TRUE(t.started());
  resize_narrower_and_back(t, 24, 30);
}

}  // namespace
