// A table of resizes while the program waits at an entry, each run in a terminal that cuts its
// rows (libvterm), in ones that wrap their lines again (tmux, and xterm.js with either setting for
// the cursor's line) and in one that erases in its own colours (GNU screen). Once the window is
// still, it shows what a fresh run started at the final size shows after the same keys: every
// row's text and colours, and the cursor's place. Last, what the table cannot tell: keys typed
// between the resizes, that no resize asks the terminal anything, a wide character's cells at each
// drawing, a resize during the title, and a wrapped line as tmux keeps it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gnu_screen.hpp"
#include "process_checks.hpp"
#include "screen_colours.hpp"
#include "screen_text.hpp"
#include "skips.hpp"
#include "terminal_session.hpp"
#include "tmux_session.hpp"
#include "xterm_session.hpp"

namespace {

using namespace std::chrono_literals;

// 100 digits, a number the addition takes.
const std::string d100 =
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
    "567890";
// 100 digits of which no two rows of the window are alike, so that a window that shows other rows
// than a fresh run's differs from it.
const std::string mixed100 =
    "7611575092955459479639187268306589802714127116425767442642513893402635108959036271299087026289"
    "430540";

enum class Emulator { libvterm, tmux, xterm, xterm_reflowing_cursor_line, gnu_screen };

const char* name_of(Emulator e) {
  switch (e) {
    case Emulator::libvterm:
      return "Libvterm";
    case Emulator::tmux:
      return "Tmux";
    case Emulator::xterm:
      return "Xterm";
    case Emulator::xterm_reflowing_cursor_line:
      return "XtermReflowingCursorLine";
    case Emulator::gnu_screen:
      return "GnuScreen";
  }
  return "?";
}

// A failing case names its terminal so.
void PrintTo(Emulator e, std::ostream* out) {
  *out << name_of(e);
}

struct Step {
  std::string keys;
  std::string shown;  // what the program shows once it has taken them
};

struct Size {
  int rows;
  int columns;
  bool then_at_once = false;  // the next size follows at once, as in a drag
};

struct Case {
  const char* name;
  Size window;
  std::vector<Step> before;           // the dialogue up to the edited line
  std::string prompt;                 // the edited line's
  std::string text;                   // typed at it
  int back;                           // then the cursor goes that many places left
  std::vector<Size> sizes;            // the window's sizes in turn
  bool stop = false;                  // then Ctrl-Z, and the program is continued
  std::chrono::milliseconds link{0};  // the delay each way of a link to tmux
  std::string then{};                 // digits typed at the cursor once the window is still
};

const Step addition = {"1\n", "skladnik:"};
const std::vector<Step> result_menus_entry = {addition,
                                              {"5\n", "drugi skladnik:"},
                                              {"7\n", "ENTER"},
                                              {"\n", "0. Zakoncz"},
                                              {"1\n", "dodac:"}};
const std::vector<Step> second_entry = {addition, {d100 + "\n", "drugi skladnik:"}};
// An addition to its result menu, and from there back to the main menu, which follows a clear of
// its own.
const std::vector<Step> main_menu_again = {addition,
                                           {"5\n", "drugi skladnik:"},
                                           {"7\n", "ENTER"},
                                           {"\n", "0. Zakoncz"},
                                           {"7\n", "8. Wyjscie"}};

const Case cases[] = {
    {"ResultMenusEntry70To80To60To80",
     {24, 80},
     result_menus_entry,
     "Podaj liczbe, ktora chcesz dodac: ",
     d100.substr(0, 60),
     0,
     {{24, 70}, {24, 80}, {24, 60}, {24, 80}}},
    {"DragFrom30To80",
     {24, 100},
     result_menus_entry,
     "Podaj liczbe, ktora chcesz dodac: ",
     d100.substr(0, 30),
     0,
     {{24, 30, true}, {24, 42, true}, {24, 55, true}, {24, 67, true}, {24, 80}}},
    {"FirstEntryTenPlacesBack30AndBack",
     {24, 80},
     {addition},
     "Podaj pierwszy skladnik: ",
     d100,
     10,
     {{24, 30}, {24, 80}}},
    {"EndingNarrower",
     {24, 80},
     second_entry,
     "Podaj drugi skladnik: ",
     d100.substr(0, 70),
     0,
     {{24, 40}, {24, 80}, {24, 50}}},
    {"HeightWithWidth",
     {30, 100},
     second_entry,
     "Podaj drugi skladnik: ",
     d100,
     5,
     {{20, 60}, {12, 40}}},
    {"EvenSplit120To60", {15, 120}, second_entry, "Podaj drugi skladnik: ", d100, 0, {{15, 60}}},
    {"WindowShorterThanTheLine",
     {15, 120},
     second_entry,
     "Podaj drugi skladnik: ",
     d100,
     0,
     {{4, 30}, {15, 120}}},
    {"TypingInAWindowShorterThanTheLine",
     {15, 120},
     second_entry,
     "Podaj drugi skladnik: ",
     mixed100,
     0,
     {{4, 30}},
     false,
     0ms,
     "5"},
    // The line feeds held back at the window's last row, laid out again at the new size: the first
    // screen, whose last row holds the menu's last line, and a main menu after a clear of its own.
    {"FirstScreenOn21RowsNarrower", {21, 80}, {}, "", "", 0, {{21, 60}}},
    {"MainMenuAgainOn12RowsNarrower", {12, 80}, main_menu_again, "", "", 0, {{12, 60}}},
    {"FirstScreenOn10RowsMadeTaller", {10, 80}, {}, "", "", 0, {{30, 80}}},
    {"MainMenusEntryOnTheLastRow", {24, 80}, {}, "", d100.substr(0, 80), 3, {{24, 60}, {24, 80}}},
    // The first screen scrolls its last rows in, in the menu's colours, not in the clear's.
    {"MainMenusEntryInAWindowShorterThanTheScreen",
     {24, 80},
     {},
     "",
     "12",
     0,
     {{20, 48}, {16, 80}}},
    {"StopAfterAResize",
     {24, 80},
     {addition},
     "Podaj pierwszy skladnik: ",
     d100,
     0,
     {{24, 50}},
     true},
    {"OverALinkOf150Ms",
     {24, 80},
     result_menus_entry,
     "Podaj liczbe, ktora chcesz dodac: ",
     d100.substr(0, 60),
     0,
     {{24, 30, true}, {20, 40}, {24, 80}},
     false,
     150ms},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The cursor's row and column.
template <class Terminal>
std::string cursor_place(const Terminal& t) {
  return std::to_string(t.cursor_row()) + "," + std::to_string(t.cursor_column());
}

// What a person sees: the rows, the colours of every cell where the terminal tells them, and the
// cursor's place.
std::string seen(const support::TerminalSession& t) {
  std::string colours;
  for (int r = 0; r < t.rows(); ++r) {
    for (int c = 0; c < t.columns(); ++c) {
      const support::Cell cell = t.cell(r, c);
      colours += static_cast<char>('A' + cell.fg + 1);
      colours += static_cast<char>('a' + cell.bg + 1);
    }
    colours += '\n';
  }
  return t.screen() + colours + cursor_place(t);
}

// tmux tells colours only as escape sequences, which differ for blanks that look the same (one
// erased, one never written), and the xterm.js harness tells none: there the rows are compared
// as text.
template <class Watched>
std::string seen(const Watched& t) {
  return t.screen() + cursor_place(t);
}

// Types the case's keys up to the edited line, and those it types at the last size where `then`,
// and waits until the line shows with the cursor at its place.
template <class Terminal>
void reach_line(Terminal& t, const Case& c, int rows, int columns, bool then = false) {
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("8. Wyjscie") != std::string::npos; }))
      << t.screen();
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
  const std::string inserted = then ? c.then : "";
  keys += inserted;
  const std::size_t typed = t.raw().size();
  t.type(keys);
  // The line's end as the window shows it, its rows joined, and the cursor at its column.
  const std::string line = c.prompt + std::string(c.text).insert(c.text.size() - c.back, inserted);
  const std::size_t shown = static_cast<std::size_t>((rows - 2) * columns);
  const std::string end = line.substr(line.size() > shown ? line.size() - shown : 0);
  const int column = static_cast<int>((line.size() - c.back) % columns);
  // With no keys, the screen the program drew without them.
  ASSERT_TRUE(t.wait_until([&] {
    return (keys.empty() || t.raw().size() > typed) &&
           support::joined_rows(t.screen()).find(end) != std::string::npos &&
           t.cursor_column() == column;
  })) << t.screen();
}

// Once the window is still, it is what the fresh run shows, and the fresh run's own window holds
// none of the terminal's own background where the terminal tells it.
template <class Terminal>
void expect_as_fresh(Terminal& t, Terminal& fresh, Size last) {
  if constexpr (requires { fresh.cell(0, 0); }) {
    EXPECT_EQ(support::cell_not_grey(fresh), "") << "the terminal's own background in a fresh run";
  }
  const std::string expected = seen(fresh);
  EXPECT_TRUE(t.wait_until([&] { return seen(t) == expected; }))
      << "the window after the resizes:\n"
      << seen(t) << "\na fresh run at " << last.rows << "x" << last.columns << ":\n"
      << expected;
}

// Where the terminal itself can miss a size that comes too soon after the one before (GNU
// screen), `taken` waits until it has the size it was given, before the next.
template <class Terminal>
void resize_and_compare(Terminal& t, Terminal& fresh, const Case& c,
                        const std::function<bool()>& taken = {}) {
  reach_line(t, c, c.window.rows, c.window.columns);
  for (const Size& size : c.sizes) {
    const std::size_t drawn = t.raw().size();
    t.resize(size.rows, size.columns);
    if (size.then_at_once) continue;
    if (taken) {
      ASSERT_TRUE(taken()) << "the terminal did not take the size";
    }
    ASSERT_TRUE(t.wait_until([&] { return t.raw().size() > drawn; })) << "no redraw";
  }
  if constexpr (requires { t.pid(); }) {
    if (c.stop) {
      t.type("\x1a");
      ASSERT_TRUE(t.wait_for_process([&] { return support::process_state(t.pid()) == 'T'; }));
      t.signal(SIGCONT);
    }
  }
  t.type(c.then);
  reach_line(fresh, c, c.sizes.back().rows, c.sizes.back().columns, true);
  expect_as_fresh(t, fresh, c.sizes.back());
}

// Runs `compare` with a session of `emulator` at `start`, behind a link of `link` (tmux alone),
// a fresh one at `last`, and for a terminal that can miss a size, what waits until it has taken
// the one it was given.
template <class Compare>
void in_sessions(Emulator emulator, Size start, Size last, std::chrono::milliseconds link,
                 const Compare& compare) {
  switch (emulator) {
    case Emulator::libvterm: {
      support::TerminalSession t({}, start.rows, start.columns);
      support::TerminalSession fresh({}, last.rows, last.columns);
      compare(t, fresh, std::function<bool()>{});
      break;
    }
    case Emulator::gnu_screen: {
      const support::GnuScreen screen("screen");
      const support::GnuScreen fresh_screen("screen");
      support::TerminalSession t(screen.environment(), start.rows, start.columns,
                                 screen.command_line());
      support::TerminalSession fresh(fresh_screen.environment(), last.rows, last.columns,
                                     fresh_screen.command_line());
      compare(t, fresh, [&t] { return support::GnuScreen::took_size(t); });
      break;
    }
    case Emulator::tmux: {
      support::TmuxSession t(start.rows, start.columns, link);
      support::TmuxSession fresh(last.rows, last.columns);
      ASSERT_TRUE(t.started() && fresh.started());
      compare(t, fresh, std::function<bool()>{});
      break;
    }
    case Emulator::xterm:
    case Emulator::xterm_reflowing_cursor_line: {
      SKIP_WITHOUT_XTERM_HARNESS();
      const bool reflow = emulator == Emulator::xterm_reflowing_cursor_line;
      support::XtermSession t(start.rows, start.columns, reflow);
      support::XtermSession fresh(last.rows, last.columns, reflow);
      ASSERT_TRUE(t.started() && fresh.started()) << "the xterm.js harness: npm ci in tests/xterm";
      compare(t, fresh, std::function<bool()>{});
      break;
    }
  }
}

class ResizeCase : public testing::TestWithParam<std::tuple<Emulator, Case>> {};

TEST_P(ResizeCase, TheWindowIsWhatAFreshRunAtTheFinalSizeShows) {
  const Emulator emulator = std::get<0>(GetParam());
  const Case& c = std::get<1>(GetParam());
  // Under a tracer (a package build's check of what it uses) the stop is the tracer's: left to the
  // plain runs.
  if (c.stop) {
    SKIP_UNDER_A_TRACER();
  }
  in_sessions(emulator, c.window, c.sizes.back(), c.link,
              [&c](auto& t, auto& fresh, const std::function<bool()>& taken) {
                resize_and_compare(t, fresh, c, taken);
              });
}

std::string case_name(const testing::TestParamInfo<ResizeCase::ParamType>& info) {
  return std::string(name_of(std::get<0>(info.param))) + std::get<1>(info.param).name;
}

// The link's delay is tmux's alone; the stop is typed where the harness knows the program's
// process.
std::vector<std::tuple<Emulator, Case>> runs() {
  std::vector<std::tuple<Emulator, Case>> each;
  for (const Case& c : cases) {
    for (const Emulator emulator : {Emulator::libvterm, Emulator::tmux, Emulator::xterm,
                                    Emulator::xterm_reflowing_cursor_line, Emulator::gnu_screen}) {
      if (c.link > 0ms && emulator != Emulator::tmux) continue;
      if (c.stop && emulator != Emulator::libvterm) continue;
      // GNU screen may take a drag's sizes for its window after it has told the program of the
      // last one, and keep what a narrower window cut off: left to the real terminals' drag.
      if (c.sizes.front().then_at_once && emulator == Emulator::gnu_screen) continue;
      each.emplace_back(emulator, c);
    }
  }
  return each;
}

INSTANTIATE_TEST_SUITE_P(Resize, ResizeCase, testing::ValuesIn(runs()), case_name);

// A resize at a wait that reads no line of its own (the key wait), or an empty one (the Enter
// wait, the exit question), each at the width that the last row of its text fills exactly, where
// the cursor waits in that row's last column for the next character, as the terminal left it;
// and in a window smaller than the text.
struct Wait {
  const char* name;
  std::string keys;   // typed at the main menu
  std::string shown;  // what shows of the wait's text at every size
  Size size;          // the window's size from 24x80
};

const Wait waits[] = {
    {"KeyWaitAt44Columns", "4\n1\n0\n", "menu...", {24, 44}},
    {"EnterWaitAt50Columns", "1\n2\n3\n", "ENTER", {24, 50}},
    {"ExitQuestionAt34Columns", "8\n", "(T/N)", {24, 34}},
    {"KeyWaitIn11x3", "4\n1\n0\n", "menu...", {3, 11}},
};

void PrintTo(const Wait& w, std::ostream* out) {
  *out << w.name;
}

template <class Terminal>
void reach_wait(Terminal& t, const Wait& w) {
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("8. Wyjscie") != std::string::npos; }))
      << t.screen();
  const std::size_t drawn = t.raw().size();
  t.type(w.keys);
  ASSERT_TRUE(t.wait_until([&] {
    return t.raw().size() > drawn && t.screen().find(w.shown) != std::string::npos;
  })) << t.screen();
}

class ResizeAtAWait : public testing::TestWithParam<std::tuple<Emulator, Wait>> {};

TEST_P(ResizeAtAWait, TheWindowIsWhatAFreshRunAtThatSizeShows) {
  const Emulator emulator = std::get<0>(GetParam());
  const Wait& w = std::get<1>(GetParam());
  in_sessions(emulator, {24, 80}, w.size, 0ms, [&w](auto& t, auto& fresh, const auto&) {
    reach_wait(t, w);
    const std::size_t drawn = t.raw().size();
    t.resize(w.size.rows, w.size.columns);
    ASSERT_TRUE(t.wait_until([&] { return t.raw().size() > drawn; })) << "no redraw";
    reach_wait(fresh, w);
    expect_as_fresh(t, fresh, w.size);
  });
}

INSTANTIATE_TEST_SUITE_P(Resize, ResizeAtAWait,
                         testing::Combine(testing::Values(Emulator::libvterm, Emulator::tmux),
                                          testing::ValuesIn(waits)),
                         [](const testing::TestParamInfo<ResizeAtAWait::ParamType>& info) {
                           return std::string(name_of(std::get<0>(info.param))) +
                                  std::get<1>(info.param).name;
                         });

// The window drawn again at each size, with the line whole and the dialogue above it; nothing is
// asked of the terminal, so nothing waits for an answer.
TEST(Resize, AResizeDrawsTheWindowAgainWithTheLine) {
  support::TerminalSession t;
  ASSERT_TRUE(start_addition(t));
  t.type("1234");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 1234"));
  t.resize(30, 20);
  ASSERT_TRUE(t.wait_for_row(2, "nik: 1234")) << t.screen();
  EXPECT_EQ(t.row(1), "Podaj pierwszy sklad");
  t.type("5");
  ASSERT_TRUE(t.wait_for_row(2, "nik: 12345")) << t.screen();
  t.resize(30, 80);
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 12345"));
  EXPECT_TRUE(t.row(2).empty());
  EXPECT_EQ(t.cursor_column(), 30);
  t.type("\n0\n");
  EXPECT_TRUE(t.wait_for("Suma wynosi 12345.000000"));
  EXPECT_EQ(t.raw().find("\x1b[6n"), std::string::npos)
      << "the terminal was asked where its cursor is";
}

// A wide character takes two cells and goes to the next row whole where one cell is left; a mark
// typed after it stays over it. So the window shows them after the typing, an edit in the middle,
// a resize and Ctrl-L.
TEST(Resize, AWideCharacterAndAMarkOverItKeepTheirCellsAtEveryDrawing) {
  const std::string wide = "\xe7\x95\x8c";       // U+754C, two cells
  const std::string marked = wide + "\xcc\x81";  // with U+0301 over it
  struct {
    const char* what;
    std::string keys;
    int columns;         // the window resized to, where no keys
    std::string window;  // its rows, each ended by a line feed
    int row;
    int column;
  } const steps[] = {
      {"typed, and a digit put in before the last two", "12" + wide + "34\x1b[D\x1b[D5", 0,
       "\nPodaj pierwszy skladnik: 12" + wide + "5\n34\n\n", 2, 0},
      {"narrower by two", "", 28, "\nPodaj pierwszy skladnik: 12\n" + wide + "534\n\n", 2, 3},
      {"a mark typed after it", "\x1b[D\xcc\x81", 0,
       "\nPodaj pierwszy skladnik: 12\n" + marked + "534\n\n", 2, 2},
      {"a digit put in at the start", "\x1b[H9", 0,
       "\nPodaj pierwszy skladnik: 912\n" + marked + "534\n\n", 1, 26},
      {"Ctrl-L", "\x0c", 0, "\nPodaj pierwszy skladnik: 912\n" + marked + "534\n\n", 1, 26},
      {"wider by two", "", 30, "\nPodaj pierwszy skladnik: 912" + marked + "\n534\n\n", 1, 26},
  };
  support::TerminalSession t({}, 4, 30);
  ASSERT_TRUE(start_addition(t));
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    support::resize_or_type(t, step.columns, step.keys);
    ASSERT_TRUE(t.wait_until([&] {
      return t.screen() == step.window && t.cursor_row() == step.row &&
             t.cursor_column() == step.column;
    })) << t.screen()
        << t.cursor_row() << "," << t.cursor_column();
  }
}

// A resize during the title: the rest of the title and the main menu follow at the new size, and
// at the first entry the line is edited there as in a fresh run, the cursor on its character.
TEST(Resize, AResizeDuringTheTitleLeavesTheFirstEntryToTheNewSize) {
  std::string digits;  // each row's one further on than the row above's
  for (int i = 0; i < 50; ++i) digits += static_cast<char>('0' + (i + i / 40) % 10);
  support::TerminalSession t({}, 30, 80);
  support::TerminalSession fresh({}, 24, 40);
  ASSERT_TRUE(t.wait_for_row(0, "        X    XXX"));
  ASSERT_EQ(t.screen().find("by Pirmon54"), std::string::npos) << "the title was over";
  t.resize(24, 40);
  for (support::TerminalSession* run : {&t, &fresh}) {
    ASSERT_TRUE(support::reach_main_menu(*run)) << run->screen();
  }
  struct {
    const char* what;
    std::string keys;
    std::string line;   // as it stands then
    std::string under;  // the cursor's character
  } const steps[] = {
      {"typed", digits, digits, ""},
      {"Left", "\x1b[D", digits, digits.substr(49)},
      {"Home", "\x1b[H", digits, digits.substr(0, 1)},
      {"a digit put in", "7", "7" + digits, digits.substr(0, 1)},
  };
  auto under_cursor = [](const support::TerminalSession& run) {
    return run.cell(run.cursor_row(), run.cursor_column()).text;
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    fresh.type(step.keys);
    ASSERT_TRUE(fresh.wait_until([&] {
      return support::joined_rows(fresh.screen()).find(step.line) != std::string::npos &&
             under_cursor(fresh) == step.under;
    })) << fresh.screen();
    t.type(step.keys);
    EXPECT_TRUE(t.wait_until([&] {
      return t.screen() == fresh.screen() && t.cursor_row() == fresh.cursor_row() &&
             t.cursor_column() == fresh.cursor_column();
    })) << "the window resized during the title:\n"
        << t.screen() << t.cursor_row() << "," << t.cursor_column() << "\na fresh run at 24x40:\n"
        << fresh.screen() << fresh.cursor_row() << "," << fresh.cursor_column();
  }
}

// tmux keeps a line that wraps as one line, so that a number copied from its window carries no
// line break: the rows a line wraps onto are written on from the row above, as typed and as drawn
// again, at any width.
TEST(Resize, AWrappedLineIsOneLineToATerminalThatKeepsLinesWhole) {
  support::TmuxSession t(24, 80);
  ASSERT_TRUE(t.started());
  auto one_line = [&](const std::string& line) {
    const std::vector<std::string> lines = t.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  auto lines = [&] {
    std::string all;
    for (const std::string& line : t.lines()) all += line + "\n";
    return all;
  };
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("8. Wyjscie") != std::string::npos; }));
  t.type("1\r");
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("skladnik:") != std::string::npos; }));
  const std::string first = "Podaj pierwszy skladnik: " + d100;
  t.type(d100);
  EXPECT_TRUE(t.wait_until([&] { return one_line(first); })) << "typed at 80 columns\n" << lines();
  // Each redraw ends with the cursor's move to the line's end.
  auto drawn_again = [&](const char* what, const std::function<void()>& redraw,
                         const std::string& cursor) {
    const std::size_t drawn = t.raw().size();
    redraw();
    EXPECT_TRUE(t.wait_until([&] {
      const std::string raw = t.raw();
      return raw.size() > drawn && raw.ends_with(cursor) && one_line(first);
    })) << what
        << "\n"
        << lines();
  };
  drawn_again(
      "Ctrl-L at 80 columns", [&] { t.type("\x0c"); }, "\x1b[3;46H");
  drawn_again(
      "resized to 30 columns", [&] { t.resize(24, 30); }, "\x1b[6;6H");
  t.type("\r" + d100);
  EXPECT_TRUE(t.wait_until([&] { return one_line("Podaj drugi skladnik: " + d100); }))
      << "typed at 30 columns\n"
      << lines();
}

}  // namespace
