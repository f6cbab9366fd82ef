// What the painter writes for a clear and for a row that a scroll brings in, where the terminal
// would leave blanks in its own colours, and its one way with the window's last cell.
#include "console/posix/painter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/posix/terminal_record.hpp"

namespace {

using console::KnownTerminal;
using console::Painter;
using console::record_of;
using console::Terminfo;
using console::Window;

Terminfo painting_entry() {
  Terminfo entry;
  entry.cup = "\x1b[%i%p1%d;%p2%dH";
  entry.setab = "<bg>";
  return entry;
}

// A clear is the painting of an empty window, where the terminal erases in its own colours.
TEST(Painter, AClearIsPaintedOnlyWhereTheTerminalErasesInItsOwnColours) {
  const Terminfo entry = painting_entry();
  const Window window{2, 3};
  const std::string rows = "\x1b[1;1H   \x1b[2;1H   \x1b[1;1H";
  const KnownTerminal plain{};
  const KnownTerminal fills{.name = "f", .fills_clears = true};
  const KnownTerminal cursor_in_cell{.name = "c", .cursor_in_cell_colours = true};
  Terminfo bce = entry;
  bce.bce = true;
  EXPECT_EQ(Painter(record_of(entry, plain, true)).clear(window), rows);
  EXPECT_EQ(Painter(record_of(entry, plain, false)).clear(window), "") << "no colours";
  EXPECT_EQ(Painter(record_of(entry, fills, true)).clear(window), "") << "it fills anyway";
  EXPECT_EQ(Painter(record_of(bce, plain, true)).clear(window), "") << "the entry has bce";
  EXPECT_EQ(Painter(record_of(bce, cursor_in_cell, true)).clear(window), rows)
      << "an erased cell would hide the cursor";
}

// Where writing the last cell scrolls the window (am without xenl), it is written by inserting
// the cell before it in front of it, or left alone where the entry cannot insert.
TEST(Painter, TheLastCellIsInsertedWhereWritingItWouldScroll) {
  Terminfo entry = painting_entry();
  entry.am = true;
  const Window window{1, 3};
  EXPECT_EQ(Painter(record_of(entry, {}, true)).clear(window), "\x1b[1;1H  \x1b[1;1H");
  entry.smir = "<i>";
  entry.rmir = "</i>";
  EXPECT_EQ(Painter(record_of(entry, {}, true)).clear(window),
            "\x1b[1;1H  \x1b[1;2H<i> </i>\x1b[1;1H");
  entry.xenl = true;
  EXPECT_EQ(Painter(record_of(entry, {}, true)).clear(window), "\x1b[1;1H   \x1b[1;1H");
}

// After a scroll the new last row's blanks are painted from the cursor, which goes back there;
// where the terminal fills a clear and an erase but not a scrolled row, an erase does it.
TEST(Painter, TheRestOfARowAScrollBringsIn) {
  Terminfo entry = painting_entry();
  entry.el = "<el>";
  entry.xenl = entry.am = true;
  const Window window{2, 4};
  const KnownTerminal kitty{.name = "k", .fills_clears = true, .scrolls_in_own_colours = true};
  const KnownTerminal fills{.name = "f", .fills_clears = true};
  EXPECT_EQ(Painter(record_of(entry, {}, true)).scrolled_row(window, 1), "   \x1b[2;2H");
  EXPECT_EQ(Painter(record_of(entry, {}, true)).scrolled_row(window, 4), "") << "a full row";
  EXPECT_EQ(Painter(record_of(entry, kitty, true)).scrolled_row(window, 0), "<el>");
  EXPECT_EQ(Painter(record_of(entry, fills, true)).scrolled_row(window, 0), "");
  EXPECT_EQ(Painter(record_of(entry, kitty, false)).scrolled_row(window, 0), "") << "no colours";
  entry.bce = true;
  EXPECT_EQ(Painter(record_of(entry, {}, true)).scrolled_row(window, 0), "") << "bce";
  entry.bce = entry.xenl = false;
  EXPECT_EQ(Painter(record_of(entry, {}, true)).scrolled_row(window, 0), "   \x1b[2;1H")
      << "the last cell would scroll again, and the entry cannot insert";
}

}  // namespace
