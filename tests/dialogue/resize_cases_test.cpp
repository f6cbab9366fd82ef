// A table of resizes while a line is edited, each run in a terminal that cuts its rows (libvterm),
// one that wraps its lines again and keeps the cursor's row (tmux) and one that wraps the lines
// above the cursor's line again and cuts that one or wraps it too (xterm.js). After each resize
// the line shows once and whole with the cursor where it was in the text, and once the window is
// back at its size, every row above the line and the scrollback are as they were.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skips.hpp"
#include "terminal_session.hpp"
#include "tmux_session.hpp"
#include "xterm_session.hpp"

namespace {

// 100 digits, a number the addition takes.
const std::string d100 =
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
    "567890";

enum class Emulator { cuts, tmux, xterm, xterm_reflowing_cursor_line };
constexpr Emulator all[] = {Emulator::cuts, Emulator::tmux, Emulator::xterm,
                            Emulator::xterm_reflowing_cursor_line};

struct Step {
  std::string keys;
  std::string shown;  // what the program shows once it has taken them
};

struct Size {
  int rows;
  int columns;
  bool then_at_once = false;  // the next size follows at once, as in a drag
  bool signal_alone = false;  // not a new size: a SIGWINCH alone, the size as it was
};

struct Case {
  const char* name;
  Size window;
  std::vector<Step> before;  // the dialogue up to the edited line
  std::string prompt;        // the edited line's
  std::string text;          // typed at it
  int back;                  // then the cursor goes that many places left
  std::vector<Size> sizes;   // the window's sizes in turn; the last is the first again
};

const Step addition = {"1\n", "skladnik:"};
const Case cases[] = {
    {"EvenSplit120To40",
     {15, 120},
     {addition},
     "Podaj pierwszy skladnik: ",
     d100,
     0,
     {{15, 40}, {15, 120}}},
    {"CursorInTheFourthRowAt30",
     {24, 80},
     {addition},
     "Podaj pierwszy skladnik: ",
     d100 + d100 + d100.substr(0, 50),
     10,
     {{24, 30}, {24, 80}}},
    {"EvenSplit120To60AtTheSecondPrompt",
     {15, 120},
     {addition, {d100 + "\n", "drugi skladnik:"}},
     "Podaj drugi skladnik: ",
     d100,
     0,
     {{15, 60}, {15, 120}}},
    {"EvenSplit80To40",
     {24, 80},
     {addition},
     "Podaj pierwszy skladnik: ",
     d100.substr(0, 70),
     0,
     {{24, 40}, {24, 80}}},
    {"FortyDigitsTenPlacesBack",
     {24, 80},
     {addition, {d100.substr(0, 40) + "\n", "drugi skladnik:"}},
     "Podaj drugi skladnik: ",
     d100.substr(0, 40),
     10,
     {{24, 30}, {24, 80}}},
    {"TallWindowAtTheResultMenusEntry",
     {30, 80},
     {addition,
      {"12.5\n", "drugi skladnik:"},
      {"30\n", "ENTER"},
      {"\n", "0. Zakoncz"},
      {"1\n", "dodac:"}},
     "Podaj liczbe, ktora chcesz dodac: ",
     "12",
     0,
     {{30, 30}, {30, 80}}},
    {"TallWindowHundredDigitsTwice",
     {40, 100},
     {addition, {d100 + "\n", "drugi skladnik:"}},
     "Podaj drugi skladnik: ",
     d100,
     0,
     {{40, 30}, {40, 100}}},
    {"EightyAtTheMainMenusEntryOnTheLastRowTo50",
     {24, 80},
     {},
     "",
     d100.substr(0, 80),
     0,
     {{24, 50}, {24, 80}}},
    {"EightyAtTheMainMenusEntryOnTheLastRowThreeBackTo60",
     {24, 80},
     {},
     "",
     d100.substr(0, 80),
     3,
     {{24, 60}, {24, 80}}},
    {"WindowShorterThanTheLine",
     {15, 120},
     {addition, {d100 + "\n", "drugi skladnik:"}},
     "Podaj drugi skladnik: ",
     d100,
     0,
     {{4, 30}, {15, 120}}},
    {"EnterInsideTheFirstLineThenWider",
     {24, 40},
     {addition, {d100 + "\x1b[H\n", "drugi skladnik:"}},
     "Podaj drugi skladnik: ",
     "7",
     0,
     {{24, 120}, {24, 40}}},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

std::vector<std::string> without_blank_end(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// What a terminal that cuts its rows keeps of `row` once it has been `columns` wide.
std::string cut(const std::string& row, std::size_t columns) {
  std::string kept = row.substr(0, std::min(row.size(), columns));
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return kept;
}

// The line and the cursor in it, on the window's rows: the line from the row `start` (which may
// be above the window), nothing below it. Where the line starts, or "" when it does not show so.
template <class Terminal>
std::string line_fault(const Terminal& t, const Case& c, int columns, int& start) {
  const std::string line = c.prompt + c.text;
  const std::size_t cursor = line.size() - static_cast<std::size_t>(c.back);
  const std::vector<std::string> rows = rows_of(t.screen());
  const int cursor_row = t.cursor_row();
  if (t.cursor_column() != static_cast<int>(cursor % columns)) return "the cursor's column";
  start = cursor_row - static_cast<int>(cursor / columns);
  const std::size_t row_count = line.size() / columns + 1;
  for (int r = std::max(start, 0); r < static_cast<int>(rows.size()); ++r) {
    const std::size_t k = static_cast<std::size_t>(r - start);
    const std::string expected = k < row_count ? line.substr(std::min(k * columns, line.size()),
                                                             static_cast<std::size_t>(columns))
                                               : "";
    if (rows[r] != expected) return "row " + std::to_string(r);
  }
  return "";
}

// The rows above the line, in a terminal that cuts its rows: those before the first resize, cut
// to the narrowest width so far, moved up only as far as the line needed the rows below. This one
// keeps no scrollback: rows that a lower window moved above its top are gone, and the line may
// start higher.
std::string rows_above_fault(const support::TerminalSession& t, const Case& c,
                             const std::vector<std::string>& before, int before_start, int start,
                             std::size_t narrowest, int, bool) {
  const int rows_needed = static_cast<int>((c.prompt + c.text).size() / t.columns()) + 1;
  const int expected_start = std::min(before_start, t.rows() - rows_needed);
  const bool lowered = std::any_of(c.sizes.begin(), c.sizes.end(),
                                   [&](const Size& size) { return size.rows < c.window.rows; });
  if (start != expected_start && !(lowered && start < expected_start)) {
    return "the line starts at row " + std::to_string(start);
  }
  const std::vector<std::string> rows = rows_of(t.screen());
  for (int r = 0; r < start; ++r) {
    if (rows[r] != cut(before[r + before_start - start], narrowest)) {
      return "row " + std::to_string(r) + " above the line";
    }
  }
  return "";
}

// The lines above and the scrollback, in a terminal that wraps them again: as they were, once the
// window is back at its width. Before that, a head of the line that the terminal moved above the
// window is out of any redraw's reach, but the line's first row is still there, above the window
// where the line is taller.
template <class Terminal>
std::string rows_above_fault(const Terminal& t, const Case& c,
                             const std::vector<std::string>& before, int, int, std::size_t,
                             int columns, bool back) {
  if (!back) {
    const std::string first_row = (c.prompt + c.text).substr(0, static_cast<std::size_t>(columns));
    const std::vector<std::string> lines = t.lines();
    const bool kept = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(first_row);
    });
    return kept ? "" : "the line's first row is nowhere";
  }
  const std::vector<std::string> lines = without_blank_end(t.lines());
  if (lines == before) return "";
  std::string shown = "the lines, with the scrollback:\n";
  for (const std::string& line : lines) shown += line + "\n";
  return shown;
}

// Whether `screen` shows the window's rows as `before` did, or moved down: where a redraw took away
// a copy of the line's head that the terminal had moved into its scrollback, the terminal brings
// rows of its scrollback back into the window, above rows that were blank. (The lines and the
// scrollback are judged on their own.)
bool shown_lower(const std::string& screen, const std::string& before) {
  const std::vector<std::string> now = rows_of(screen);
  const std::vector<std::string> then = rows_of(before);
  if (now.size() != then.size()) return false;
  for (std::size_t down = 0; down < now.size(); ++down) {
    if (!std::equal(then.begin(), then.end() - static_cast<std::ptrdiff_t>(down),
                    now.begin() + static_cast<std::ptrdiff_t>(down))) {
      continue;
    }
    return std::all_of(then.end() - static_cast<std::ptrdiff_t>(down), then.end(),
                       [](const std::string& row) { return row.empty(); });
  }
  return false;
}

template <class Terminal>
std::vector<std::string> kept(const Terminal& t) {
  if constexpr (std::is_same_v<Terminal, support::TerminalSession>) {
    return rows_of(t.screen());
  } else {
    return without_blank_end(t.lines());
  }
}

template <class Terminal>
void edit_and_resize(Terminal& t, const Case& c) {
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("8. Wyjscie") != std::string::npos; }));
  for (const Step& step : c.before) {
    const std::size_t drawn = t.raw().size();
    t.type(step.keys);
    ASSERT_TRUE(t.wait_until([&] {
      return t.raw().size() > drawn && t.screen().find(step.shown) != std::string::npos;
    })) << step.keys
        << t.screen();
  }
  std::string keys = c.text;
  for (int i = 0; i < c.back; ++i) keys += "\x1b[D";
  const std::size_t typed = t.raw().size();
  t.type(keys);
  int start = 0;
  ASSERT_TRUE(t.wait_until([&] {
    return t.raw().size() > typed && line_fault(t, c, c.window.columns, start).empty();
  })) << t.screen();
  const std::vector<std::string> before = kept(t);
  const std::string before_screen = t.screen();
  const int before_start = start;
  std::size_t narrowest = static_cast<std::size_t>(c.window.columns);
  std::size_t drawn = t.raw().size();
  // What each redraw writes: the line's end, which a line taller than the window shows too.
  const std::string redrawn =
      c.text.size() >= 5 ? c.text.substr(c.text.size() - 5) : (c.prompt + c.text).substr(0, 5);
  for (const Size& size : c.sizes) {
    if (size.signal_alone) {
      if constexpr (requires { t.signal(SIGWINCH); }) t.signal(SIGWINCH);
    } else {
      t.resize(size.rows, size.columns);
    }
    narrowest = std::min(narrowest, static_cast<std::size_t>(size.columns));
    if (size.then_at_once) continue;
    std::string fault = "no redraw";
    t.wait_until([&] {
      // Not before the program's redraw: the terminal's own may show the line right already.
      if (t.raw().find(redrawn, drawn) == std::string::npos) return false;
      fault = line_fault(t, c, size.columns, start);
      if (fault.empty())
        fault = rows_above_fault(t, c, before, before_start, start, narrowest, size.columns,
                                 &size == &c.sizes.back());
      return fault.empty();
    });
    EXPECT_EQ(fault, "") << size.rows << "x" << size.columns << ":\n" << t.screen();
    drawn = t.raw().size();
  }
  // A terminal may show other rows of its scrollback once the height has changed and is back.
  const bool same_height = std::all_of(
      c.sizes.begin(), c.sizes.end(), [&](const Size& size) { return size.rows == c.window.rows; });
  if constexpr (!std::is_same_v<Terminal, support::TerminalSession>) {
    if (same_height) {
      EXPECT_TRUE(shown_lower(t.screen(), before_screen)) << t.screen() << "--\n" << before_screen;
    }
  }
}

class ResizeCase : public testing::TestWithParam<std::tuple<Emulator, Case>> {};

TEST_P(ResizeCase, TheLineShowsOnceAndWholeAndTheRowsAboveStay) {
  const auto& [emulator, c] = GetParam();
  switch (emulator) {
    case Emulator::cuts: {
      // libvterm as vim's terminal, which says so.
      support::TerminalSession t({"VIM_TERMINAL=900"}, c.window.rows, c.window.columns);
      edit_and_resize(t, c);
      break;
    }
    case Emulator::tmux: {
      support::TmuxSession t(c.window.rows, c.window.columns);
      ASSERT_TRUE(t.started());
      edit_and_resize(t, c);
      break;
    }
    case Emulator::xterm:
    case Emulator::xterm_reflowing_cursor_line: {
      SKIP_WITHOUT_XTERM_HARNESS();
      support::XtermSession t(c.window.rows, c.window.columns,
                              emulator == Emulator::xterm_reflowing_cursor_line);
      ASSERT_TRUE(t.started()) << "the xterm.js harness: npm ci in tests/xterm";
      edit_and_resize(t, c);
      break;
    }
  }
}

const Case& case_named(std::string_view name) {
  return *std::find_if(std::begin(cases), std::end(cases),
                       [&](const Case& c) { return c.name == name; });
}

// Over a slow link the terminal's answers come late, the first after the program has stopped
// waiting for it: the redraw is still right, and no late answer shows.
TEST(Resize, OverASlowLinkTheLineShowsOnceAndWhole) {
  SKIP_WITHOUT_XTERM_HARNESS();
  support::XtermSession t(24, 80, false);
  ASSERT_TRUE(t.started()) << "the xterm.js harness: npm ci in tests/xterm";
  t.delay_answers(300);
  edit_and_resize(t, case_named("FortyDigitsTenPlacesBack"));
}

// Resizes that follow each other at once, behind a link of 100 ms round trip: the answer to the
// first question comes after the second resize. A drag, a width changed with the height, and a
// SIGWINCH with no change of size that comes before the narrowing does.
TEST(Resize, OverALinkResizesAtOnceLeaveTheLineOnceAndWhole) {
  const std::vector<Size> at_once[] = {{{24, 31, true}, {24, 30}, {24, 80}},
                                       {{24, 30, true}, {20, 30}, {24, 80}},
                                       {{24, 30, true}, {24, 30, false, true}, {24, 80}}};
  for (const std::vector<Size>& sizes : at_once) {
    SCOPED_TRACE(testing::Message() << "resizes " << &sizes - at_once);
    support::TmuxSession t(24, 80, std::chrono::milliseconds(50));
    ASSERT_TRUE(t.started());
    Case c = case_named("FortyDigitsTenPlacesBack");
    c.back = 0;
    c.sizes = sizes;
    edit_and_resize(t, c);
  }
}

TEST(Resize, OverASlowLinkToATerminalThatWrapsItsLinesAgainTheLineShowsOnceAndWhole) {
  support::TmuxSession t(24, 80, std::chrono::milliseconds(300));
  ASSERT_TRUE(t.started());
  edit_and_resize(t, case_named("FortyDigitsTenPlacesBack"));
}

std::string case_name(const testing::TestParamInfo<ResizeCase::ParamType>& info) {
  static const char* const emulators[] = {"Cuts", "Tmux", "Xterm", "XtermReflowingCursorLine"};
  return std::string(emulators[static_cast<int>(std::get<0>(info.param))]) +
         std::get<1>(info.param).name;
}

std::vector<std::tuple<Emulator, Case>> runs() {
  std::vector<std::tuple<Emulator, Case>> each;
  for (const Case& c : cases) {
    for (const Emulator emulator : all) each.emplace_back(emulator, c);
  }
  return each;
}

INSTANTIATE_TEST_SUITE_P(Resize, ResizeCase, testing::ValuesIn(runs()), case_name);

}  // namespace
