// Typed lines edited and recalled at a real terminal, as a person types them: the keys go into
// a pseudo-terminal and the screen is read back by a terminal emulator.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "pipe_run.hpp"
#include "screen_colours.hpp"
#include "screen_text.hpp"
#include "terminal_session.hpp"
#include "transcripts.hpp"

namespace {

using namespace support;

constexpr const char* left = "\x1b[D";
constexpr const char* up = "\x1b[A";
constexpr const char* down = "\x1b[B";
constexpr const char* f8 = "\x1b[19~";

TEST(LineEditing, KeysEditTheLineBeforeItIsTaken) {
  struct {
    const char* what;
    std::string keys;  // typed at the first addend, then Enter and 0 as the second
    const char* sum;
  } const cases[] = {
      {"Left, then a digit", std::string("12") + left + "3", "132"},
      {"Right", std::string("12") + left + left + "\x1b[C" + "3", "132"},
      {"Home and End",
       "12\x1b[H"
       "3\x1b[F"
       "4",
       "3124"},
      {"Home and End, other codes",
       "12\x1b[1~"
       "3\x1b[4~"
       "4",
       "3124"},
      {"Ctrl-A and Ctrl-E",
       "12\x01"
       "3\x05"
       "4",
       "3124"},
      {"Backspace", "123\x7f", "12"},
      {"Delete", std::string("123") + left + left + "\x1b[3~", "13"},
      {"Ctrl-U removes what stands before the cursor",
       std::string("99") + left +
           "\x15"
           "7",
       "79"},
      {"Ctrl-K removes the rest", std::string("123") + left + left + "\x0b", "1"},
      {"Ctrl-W removes a word", "12 34\x17\x7f", "12"},
      {"Ctrl-Left to the word's start",
       "12\x1b[1;5D"
       "3",
       "312"},
      {"Ctrl-Right to the word's end",  // then 9, and Ctrl-K takes the 34 away
       "12 34\x1b[H\x1b[1;5C"
       "9\x0b",
       "129"},
      {"Ctrl-D deletes under the cursor", std::string("12") + left + "\x04", "1"},
      {"Ctrl-D at the end of the line does nothing", "12\x04", "12"},
      {"PageUp, PageDown, Insert, F1 and F5 add nothing",
       "1\x1b[5~"
       "2\x1b[6~"
       "3\x1b[2~"
       "\x1bOP"
       "4\x1b[15~",
       "1234"},
      {"ESC x opens nothing",
       "1\x1bx"
       "2",
       "12"},
      {"Ctrl-L draws nothing else",
       "1\x0c"
       "2",
       "12"},
      {"a Polish letter is one character",
       "1\xc5\xbc\x7f"
       "2",
       "12"},
  };
  for (const auto& c : cases) {
    TerminalSession t;
    ASSERT_TRUE(start_addition(t));
    t.type(c.keys + "\n0\n");
    EXPECT_TRUE(t.wait_for("Suma wynosi " + std::string(c.sum) + ".000000", 5)) << c.what << "\n"
                                                                                << t.screen();
  }
}

// A byte that begins no whole UTF-8 character shows as U+FFFD and stays in the line, where it is
// no digit: the number is what stands before it, and the next entry refuses the rest. Had it
// vanished, 12, the byte and 3 would read as 123.
TEST(LineEditing, AByteThatIsNotUtf8ShowsAsTheReplacementCharacterAndIsNoDigit) {
  const std::string replacement = "\xef\xbf\xbd";
  struct {
    const char* what;
    const char* locale;
    std::string keys;  // typed at the first addend
    std::string shown;
    const char* then;  // Enter, and 0 at each entry that asks
    const char* sum;
  } const cases[] = {
      {"0xff between digits", "LC_ALL=C.UTF-8",
       "12\xff"
       "3",
       "12" + replacement + "3", "\n0\n", "12"},
      {"0xff before a digit", "LC_ALL=C.UTF-8",
       "\xff"
       "3",
       replacement + "3", "\n0\n0\n", "0"},
      {"0xff in a locale of another codeset", "LC_ALL=C",
       "12\xff"
       "3",
       "12" + replacement + "3", "\n0\n", "12"},
      {"the first byte of a letter, cut short by a digit", "LC_ALL=C.UTF-8",
       "12\xc5"
       "3",
       "12" + replacement + "3", "\n0\n", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalSession t({c.locale});
    ASSERT_TRUE(start_addition(t));
    t.type(c.keys);
    const std::string prompt = "Podaj pierwszy skladnik: ";
    EXPECT_TRUE(t.wait_for_row(1, prompt + c.shown)) << t.screen();
    EXPECT_EQ(t.row(1), prompt + c.shown);
    t.type(c.then);
    EXPECT_TRUE(t.wait_for("Suma wynosi " + std::string(c.sum) + ".000000", 5)) << t.screen();
  }
}

TEST(LineEditing, ThePromptStaysAsTheDialogueWroteIt) {
  TerminalSession t;
  ASSERT_TRUE(start_addition(t));
  t.type(
      "1x\x7f"
      "2");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 12"));
  EXPECT_EQ(t.row(1), "Podaj pierwszy skladnik: 12");
  expect_colours(t, 1, 0, blue, light_grey);
  expect_colours(t, 1, 26, blue, light_grey);  // the typed text in the current colours
  EXPECT_EQ(t.cursor_column(), 27);
  t.type("\n");
  ASSERT_TRUE(t.wait_for_row(4, "Podaj drugi skladnik:"));
  EXPECT_TRUE(t.row(0).empty() && t.row(2).empty() && t.row(3).empty());
  EXPECT_EQ(t.row(1), "Podaj pierwszy skladnik: 12");
  EXPECT_EQ(t.cursor_row(), 4);
  EXPECT_EQ(t.cursor_column(), 22);
}

TEST(LineEditing, TypedTextAfterALightRedMessageShowsBlue) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  t.type("0\n");
  ASSERT_TRUE(t.wait_for_row(1, "Nacisnij Enter aby wrocic do menu..."));
  const std::string message = "        Nacisnij Enter aby wrocic do menu...";
  // Typing, and a redraw of the whole line with Ctrl-L, show the message once and as it was.
  for (const auto& [keys, what] : {std::pair{"ab", "typed text"}, {"\x0c", "Ctrl-L's redraw"}}) {
    SCOPED_TRACE(what);
    t.type(keys);
    ASSERT_TRUE(t.wait_for_row(1, message + "ab")) << t.screen();
    EXPECT_EQ(t.row(1), message + "ab");
    EXPECT_TRUE(t.row(2).empty());
    expect_colours(t, 1, 8, light_red, light_grey);
    expect_colours(t, 1, 43, light_red, light_grey);
    expect_colours(t, 1, 44, blue, light_grey);
  }
  t.type("\x7f\x7f\n");
  EXPECT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
}

// The first screen is cleared in the banner's red and typed in the menu's blue: the characters
// that a wrap draws again on the rows of the line keep the typing's colour.
TEST(LineEditing, TypedTextKeepsItsColourWhereTheLineWraps) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  const std::string digits(100, '7');
  t.type(digits);
  ASSERT_TRUE(t.wait_for_row(25, digits.substr(80))) << t.screen();
  std::string not_blue;
  for (int i = 0; i < 100; ++i) {
    const Cell cell = t.cell(24 + i / 80, i % 80);
    if (cell.fg != blue || cell.bg != light_grey) not_blue += " " + std::to_string(i);
  }
  EXPECT_EQ(not_blue, "") << "typed characters in other colours than the typing's";
}

TEST(LineEditing, CtrlLDrawsTheLineAgainAndClearsNothing) {
  TerminalSession t;
  ASSERT_TRUE(start_addition(t));
  t.type("12\n3");
  ASSERT_TRUE(t.wait_for_row(4, "Podaj drugi skladnik: 3"));
  const std::string before = t.screen();
  const int row = t.cursor_row();
  const int column = t.cursor_column();
  const std::size_t drawn = t.raw().size();
  t.type("\x0c");
  EXPECT_TRUE(t.wait_until(
      [&] {
        return t.raw().find("Podaj drugi skladnik:", drawn) != std::string::npos &&
               t.screen() == before && t.cursor_row() == row && t.cursor_column() == column;
      },
      5))
      << "Ctrl-L does not draw the line again in place with the dialogue above it kept\n"
      << t.screen();
}

// After Ctrl-L a key draws again only the rows it changes: Backspaces that shrink a line which
// scrolled the window leave the window as it scrolled, as they do without the Ctrl-L, and each
// writes far less than the whole window took.
TEST(LineEditing, AfterCtrlLAKeyDrawsOnlyTheRowsItChanges) {
  std::string digits;
  for (int i = 0; i < 100; ++i) digits += static_cast<char>('1' + i * 7 % 9);
  TerminalSession t({}, 24, 80);
  TerminalSession without({}, 24, 80);  // the same keys but Ctrl-L
  for (TerminalSession* run : {&t, &without}) {
    ASSERT_TRUE(reach_main_menu(*run));
    run->type(digits);
    ASSERT_TRUE(run->wait_for_row(23, digits.substr(80))) << run->screen();
  }
  const std::size_t before = t.raw().size();
  t.type("\x0c");
  const std::string cursor_after_line = "\x1b[24;21H";  // the redraw's last move
  ASSERT_TRUE(t.wait_until([&] { return t.raw().ends_with(cursor_after_line); }));
  const std::size_t whole = t.raw().size() - before;
  const std::size_t redrawn = t.raw().size();
  const std::string backspaces(25, '\x7f');
  for (TerminalSession* run : {&t, &without}) {
    run->type(backspaces);
    ASSERT_TRUE(run->wait_until([&] { return run->cursor_column() == 75; })) << run->screen();
  }
  EXPECT_EQ(t.screen(), without.screen());
  EXPECT_EQ(t.cursor_row(), 22);
  EXPECT_LT(t.raw().size() - redrawn, backspaces.size() * whole / 4)
      << "a Backspace wrote about as much as the whole window (" << whole << " bytes)";
}

TEST(LineEditing, UpDownAndCtrlRRecallTheLinesOfThisRun) {
  TerminalSession t({}, 30, 40);
  ASSERT_TRUE(start_addition(t));
  const std::string longer = "1000000000000000000000";  // wraps after the prompt below
  t.type(longer + "\n1\n\n");
  ASSERT_TRUE(t.wait_for("0. Zakoncz"));
  t.type("1\n");
  const std::string prompt = "Podaj liczbe, ktora chcesz dodac: ";
  ASSERT_TRUE(t.wait_for("Podaj liczbe, ktora chcesz dodac:"));
  const int row = t.cursor_row();
  t.type(up);  // the newest line first: the "1" typed at the result menu went in once
  ASSERT_TRUE(t.wait_for_row(row, prompt + "1")) << row << "\n" << t.screen();
  t.type(up);
  ASSERT_TRUE(t.wait_for_row(row + 1, longer.substr(40 - prompt.size())));
  EXPECT_EQ(t.row(row), prompt + longer.substr(0, 40 - prompt.size()));
  t.type(down);  // a short line after a long one leaves nothing of it behind
  ASSERT_TRUE(t.wait_until([&] { return t.row(row + 1).empty(); }));
  EXPECT_EQ(t.row(row), prompt + "1");
  t.type(
      "\x12"
      "100\n");  // searched back for: the long line again
  EXPECT_TRUE(t.wait_until([&] {
    return joined_rows(t.screen()).find("Wynik to 2000000000000000000000.000000") !=
           std::string::npos;
  })) << t.screen();
}

TEST(LineEditing, TheHistoryKeepsAHundredLines) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  // 99 invalid choices, each a line of its own, then the addition's 1: a hundred lines.
  std::string lines;
  for (int choice = 101; choice <= 199; ++choice) lines += std::to_string(choice) + "\n\n";
  t.type(lines + "1\n");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:"));
  std::string back;
  for (int i = 0; i < 100; ++i) back += up;
  t.type(back + "\n0\n");
  EXPECT_TRUE(t.wait_for("Suma wynosi 101.000000", 5))
      << "the hundredth line back, the oldest, cannot be recalled\n"
      << t.screen();
}

TEST(LineEditing, AKeyThatEndsAHistorySearchActsOnTheFoundLine) {
  struct {
    const char* key;  // pressed once Ctrl-R and 2 have found 42, with the cursor on the 2
    const char* second;
  } const cases[] = {
      {left, "942"},     {"\x1b[C", "429"}, {"\x1b[1~", "942"}, {"\x1b[4~", "429"},
      {"\x1b[3~", "49"}, {up, "19"},        {down, "9"},
  };
  for (const auto& c : cases) {
    TerminalSession t;
    ASSERT_TRUE(start_addition(t));
    t.type("42\n");
    ASSERT_TRUE(t.wait_for("Podaj drugi skladnik:"));
    t.type(std::string("\x12"
                       "2") +
           c.key + "9\n");  // then 9 where the key has left the cursor
    const std::string sum = std::to_string(42 + std::stoi(c.second)) + ".000000";
    EXPECT_TRUE(t.wait_for("Suma wynosi " + sum, 5)) << c.second << "\n" << t.screen();
  }
}

TEST(LineEditing, F8RecallsTheLinesThatBeginAsTheTextBeforeTheCursor) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  t.type("3\n21\n12\n\n");
  ASSERT_TRUE(t.wait_for("Wynik to 252.000000"));
  t.type("3\n25\n");
  ASSERT_TRUE(t.wait_for("Wynik to 6300.000000"));
  t.type("1\n");
  ASSERT_TRUE(t.wait_for("Podaj liczbe, ktora chcesz dodac:"));
  // 25, then past 12, which only holds a 2, to 21; the cursor stays after the 2.
  t.type(std::string("2") + f8 + f8 + "0\n");
  EXPECT_TRUE(t.wait_for("Wynik to 6501.000000")) << t.screen();
}

TEST(LineEditing, F8AtALaterEntryStartsAgainFromTheNewestLine) {
  TerminalSession t;
  ASSERT_TRUE(start_addition(t));
  t.type("3\n");
  ASSERT_TRUE(t.wait_for("Podaj drugi skladnik:"));
  t.type(std::string(f8) + "\n");  // the newest line, 3
  ASSERT_TRUE(t.wait_for("Suma wynosi 6.000000"));
  t.type("\n1\n");
  ASSERT_TRUE(t.wait_for("Podaj liczbe, ktora chcesz dodac:"));
  t.type(std::string(f8) + "\n");  // the newest line is now the 1 just typed
  EXPECT_TRUE(t.wait_for("Wynik to 7.000000", 5))
      << "F8's run of recalls did not end at the keys after it: at a later entry it skipped the "
         "newest line\n"
      << t.screen();
}

TEST(LineEditing, AfterAnEditTheKeyWaitStillTakesAWholeArrowKey) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  t.type("4\n1\n");
  ASSERT_TRUE(t.wait_for("Podaj dzielnik:"));
  // 7 typed and deleted: the divisor is 0
  ASSERT_TRUE(
      reach_key_wait_after_division_by_zero(t, std::string("7") + left + "\x1b[3~" + "0\n"));
  t.type(down);
  ASSERT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  t.type("1\n2\n3\n");  // nothing of the arrow may reach these entries
  EXPECT_TRUE(t.wait_for("Suma wynosi 5.000000"));
}

TEST(LineEditing, AKeyWhoseBytesComeApartIsStillOneKey) {
  TerminalSession t;
  ASSERT_TRUE(start_addition(t));
  t.type("4");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 4"));
  const auto apart = t.type_apart({"\x1b", "[D"}, std::chrono::milliseconds(10));  // Left
  t.type("2\n0\n");
  EXPECT_TRUE(t.wait_for("Suma wynosi 24.000000", 5))
      << "a Left arrow whose bytes came " << apart.count() << " ms apart was not one key\n"
      << t.screen();
}

TEST(LineEditing, AKeyOfFourBytesIsOneKeyAtTheKeyWaitAndAtAnEntry) {
  const std::string emoji = "\xf0\x9f\x98\x80";  // U+1F600, above what three bytes hold
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  ASSERT_TRUE(reach_key_wait_after_division_by_zero(t));
  t.type(emoji);
  ASSERT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  t.type("1\n");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik:"))
      << "the key wait left a byte of the four-byte key to the next entry\n"
      << t.screen();
  t.type(emoji);
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: " + emoji))
      << "typed at an entry, the four-byte key does not show as itself\n"
      << t.screen();
  EXPECT_EQ(t.row(1), "Podaj pierwszy skladnik: " + emoji);
  t.type(std::string("\x7f") + "2\n3\n");  // one Backspace takes it whole
  EXPECT_TRUE(t.wait_for("Suma wynosi 5.000000")) << t.screen();
}

TEST(LineEditing, KeysTypedAheadDuringTheBannerAreKept) {
  TerminalSession t;
  t.type("1\n2\n3\n");
  EXPECT_TRUE(t.wait_for("Suma wynosi 5.000000"));
}

TEST(LineEditing, LinesTypedAheadOfTheEndAreLeftToTheShell) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  t.type("8\nT\nls\n");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.unread_input(), "ls\n");
}

// On a wrapped line the cursor stands where the terminal puts the next character: after the
// character that fills a row, at the next row's start. Enter goes on below the whole line, wherever
// the cursor stood in it, with the blank rows the dialogue puts before the next prompt. The digits
// differ from row to row, so that a window showing other rows cannot look right.
TEST(LineEditing, OnAWrappedLineTheCursorAndEnterGoWhereTheLineIs) {
  const std::string digits = "3827164059172635489056473829102837465019";
  struct {
    const char* what;
    std::string keys;  // typed at the first addend
    std::string window;
    int row;
    int column;
  } const cases[] = {
      {"the character that fills a row", digits.substr(0, 5), grid(R"(

Podaj pierwszy skladnik: 38271






)"),
       2, 0},
      {"Home, then Enter", digits + "\x1b[H\n", grid(R"(

Podaj pierwszy skladnik: 38271
640591726354890564738291028374
65019


Podaj drugi skladnik:

)"),
       6, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalSession t({}, 8, 30);
    ASSERT_TRUE(start_addition(t));
    t.type(c.keys);
    EXPECT_TRUE(t.wait_until([&] {
      return t.screen() == c.window && t.cursor_row() == c.row && t.cursor_column() == c.column;
    })) << t.screen()
        << t.cursor_row() << "," << t.cursor_column();
  }
}

// A line taller than the window shows the rows around the cursor, which stands on the digit it
// is before, also after Left across a row's start and Home, which brings the line's first rows
// into view. Each row's digits start one further on than the row above's, so that no two rows
// are alike.
TEST(LineEditing, InALineTallerThanTheWindowTheCursorStandsOnItsCharacter) {
  TerminalSession t({}, 8, 30);
  ASSERT_TRUE(start_addition(t));
  std::string digits;
  for (int i = 0; i < 300; ++i) digits += static_cast<char>('0' + (i + i / 30) % 10);
  t.type(digits);
  ASSERT_TRUE(t.wait_for_row(6, digits.substr(digits.size() - 5)));
  for (const int back : {30, 60, 300}) {
    SCOPED_TRACE(back);
    std::string keys;
    for (int i = 0; i < 30; ++i) keys += left;
    if (back == 300) keys = "\x1b[H";
    t.type(keys);
    const std::string under(1, digits[digits.size() - back]);
    EXPECT_TRUE(t.wait_until([&] {
      return t.cell(t.cursor_row(), t.cursor_column()).text == under &&
             (back < 300 || (t.cursor_row() == 0 && t.cursor_column() == 25 &&
                             t.row(0) == "Podaj pierwszy skladnik: " + digits.substr(0, 5) &&
                             t.row(1) == digits.substr(5, 30)));
    })) << t.screen()
        << t.cursor_row() << "," << t.cursor_column();
  }
  t.type("\n0\n");
  EXPECT_TRUE(t.wait_for("nacisnij ENTER")) << t.screen();
}

TEST(LineEditing, APolishLetterAtTheExitQuestion) {
  TerminalSession t({"LC_ALL=C"});  // a locale that knows no such letter
  ASSERT_TRUE(reach_main_menu(t));
  t.type("8\n\xc5\xbc");
  ASSERT_TRUE(t.wait_for_row(2, "Czy chcesz wylaczyc program? (T/N)\xc5\xbc"));
  t.type("\x7fn\n");  // one Backspace takes the whole letter: the answer is n
  ASSERT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  t.type("8\nn\xc5\xbc\n");  // a longer word than n ends the run
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST(LineEditing, OutputToAPipeWhileTypingAtATerminalStaysPlain) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  const pid_t pid = support::start_calculator(slave, output[1], {"TERM=xterm-256color"});
  close(output[1]);
  const std::string keys = "1\n2\n3\n\n0\nT\n";
  ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  EXPECT_EQ(support::wait_end(pid, 10).exit_status, 0);
  const std::string written = support::read_to_end(output[0], 10);
  using namespace transcript;
  EXPECT_EQ(written, start() +
                         "\nPodaj pierwszy skladnik: \n\nPodaj drugi skladnik: \n\n\nSuma wynosi "
                         "5.000000\n" +
                         press_enter + result_menu("5.000000") + question);
  for (int fd : {master, slave, output[0]}) close(fd);
}

}  // namespace
