// The calculator inside GNU screen, which by its defaults erases in its own default colours (its
// entries have no bce), itself in a pseudo-terminal read by libvterm: what its window shows.
#include "gnu_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen_colours.hpp"
#include "terminal_session.hpp"

namespace {

using support::cell_not_grey;
using support::GnuScreen;
using support::TerminalSession;

// The last cell, where a character can scroll the window, as GNU screen's own entry has it
// (the cursor held in the last column) and as an entry without that says.
TEST(GnuScreen, AClearLeavesEveryCellInTheFillColour) {
  struct Case {
    const char* term;
    const char* own_entries;
  };
  for (const Case& c :
       {Case{"screen", ""}, Case{"screen-noxenl",
                                 "screen-noxenl|screen that scrolls at the last cell,"
                                 "\n\txenl@, use=screen,\n"}}) {
    SCOPED_TRACE(c.term);
    const GnuScreen screen(c.term, c.own_entries);
    TerminalSession t(screen.environment(), 30, 80, screen.command_line());
    ASSERT_TRUE(reach_main_menu(t)) << t.screen();
    t.type("0\n");
    ASSERT_TRUE(t.wait_for_row(0, "Nieprawidlowa wartosc.")) << t.screen();
    EXPECT_TRUE(t.wait_until([&] { return cell_not_grey(t).empty(); }))
        << "the terminal's own background at " << cell_not_grey(t);
    t.type("\n8\n");
    EXPECT_EQ(support::answer_exit_question_yes(t), 0);
  }
}

// A screen longer than the window, or wider, scrolls rows into it, which GNU screen would leave in
// its own colours; each size as the window opens and after a resize to it.
TEST(GnuScreen, RowsAScrollBringsInAreInTheFillColour) {
  struct Size {
    int rows;
    int columns;
  };
  for (const Size size : {Size{18, 80}, Size{22, 50}, Size{24, 49}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    const GnuScreen screen("screen");
    TerminalSession t(screen.environment(), size.rows, size.columns, screen.command_line());
    // GNU screen may draw a screen in more than one go: the last cell drawn tells.
    const auto drawn_grey = [&t](std::string_view text) {
      return t.screen().find(text) != std::string::npos && cell_not_grey(t).empty();
    };
    EXPECT_TRUE(t.wait_until([&] { return drawn_grey("8. Wyjscie"); }))
        << "the terminal's own background at " << cell_not_grey(t) << "\n"
        << t.screen();
    t.type("1\n");
    ASSERT_TRUE(t.wait_for("skladnik:")) << t.screen();
    t.type(std::string(3 * size.columns, '5') + "\n" + std::string(2 * size.columns, '6') + "\n");
    EXPECT_TRUE(t.wait_until([&] { return drawn_grey("wyniku"); }))
        << "the terminal's own background at " << cell_not_grey(t) << "\n"
        << t.screen();
  }
}

// GNU screen erases in its own colours: the line's own erases, as Backspace and Ctrl-K make them,
// leave the window grey too.
TEST(GnuScreen, ErasesInTheLineKeepTheFillColour) {
  const GnuScreen screen("screen");
  TerminalSession t(screen.environment(), 30, 80, screen.command_line());
  ASSERT_TRUE(start_addition(t)) << t.screen();
  t.type("12345\x7f\x7f\x1b[D\x0b");
  ASSERT_TRUE(t.wait_until([&] { return t.row(1) == "Podaj pierwszy skladnik: 12"; }))
      << t.screen();
  EXPECT_TRUE(t.wait_until([&] { return cell_not_grey(t).empty(); }))
      << "the terminal's own background at " << cell_not_grey(t);
}

}  // namespace
