// The line feeds held back at the bottom of a window whose cursor is known: the arithmetic of
// rows (line feeds, wrapped rows, tabs), and what releases or drops what is held; and the rows a
// scroll brings in, filled where the terminal would leave them in its own colours.
#include <gtest/gtest.h>

#include <string>

#include "console/output/output.hpp"

namespace {

using console::Output;
using console::Window;

constexpr Window small{3, 10};  // rows 0 to 2

// What goes out of `text` written after a clear of `small`.
struct Case {
  const char* name;
  const char* text;
  const char* written;
};

void expect_written(const Case& c, console::ScrolledRowFill fill = nullptr) {
  SCOPED_TRACE(c.name);
  Output out = Output::to_text();
  out.clear("", small, fill);
  out.write(c.text);
  EXPECT_EQ(out.text(), c.written);
}

TEST(ShownWindow, HeldLineFeedsAreOnlyThoseThatWouldMoveTheCursorBelowTheLastRow) {
  const Case cases[] = {
      {"rows that fit", "a\nb\n", "a\nb\n"},
      {"below the last row", "a\n\n\n\n", "a\n\n"},
      {"the feed that ends a row of text always goes", "a\nb\nc\n\n", "a\nb\nc\n"},
      {"a row of the full width does not wrap yet", "0123456789\n\n\n", "0123456789\n\n"},
      {"a character after it wraps", "0123456789x\n\n", "0123456789x\n"},
      {"a tab stops at the last column", "\t\t\tx\n\n\n", "\t\t\tx\n\n"},
      {"letters of several bytes take one cell",
       "\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3"
       "\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\n\n\n",
       "\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\xc3\xb3\n\n"},
      {"feeds in the middle scroll as they did", "\n\n\n\n\nx\n\n", "\n\n\n\n\nx\n"},
  };
  for (const Case& c : cases) expect_written(c);
}

TEST(ShownWindow, TextOrAColourChangeReleasesHeldLineFeedsFirstAndAClearDropsThem) {
  Output out = Output::to_text();
  out.clear("<clear>", small);
  out.write("a\nb\n\n");
  out.draw("<prompt>");  // what a line editor draws at the cursor keeps them held
  out.flush();
  out.write("\n");  // held with the others
  out.colour("<colour>");
  out.write("c\n\n");
  out.clear("<clear>", small);
  out.write("d");
  EXPECT_EQ(out.text(), "<clear>a\nb\n<prompt>\n\n<colour>c\n<clear>d");
}

TEST(ShownWindow, NoLineFeedIsHeldWhereTheCursorIsNotKnown) {
  Output out = Output::to_text();
  out.write("a\n\n\n\n");   // no clear yet
  out.clear("", Window{});  // a terminal without a clear capability, or of unknown size
  out.write("\n\n\n\n");
  out.clear("<clear>", small);
  out.window()->lose_cursor();  // the terminal's echo may have moved the cursor anywhere
  out.write("\n\n\n\n");
  EXPECT_EQ(out.text(), "a\n\n\n\n\n\n\n\n<clear>\n\n\n\n");
}

TEST(ShownWindow, HeldLineFeedsGoOnceTheUserHasTyped) {
  Output out = Output::to_text();
  out.clear("<clear>", small);
  out.write("a\nb\nc\n\n");
  out.typed("1\n");  // a line editor ended its line, with its line feed
  out.write("\n");
  EXPECT_EQ(out.text(), "<clear>a\nb\nc\n\n\n\n");
}

// Each row that a scroll brings in gets the fill, after the character that brought it in: a line
// feed, or the first character past the last column; a line feed held back brings none in until
// it goes.
TEST(ShownWindow, ScrolledRowsAreFilledAfterTheCharacterThatBroughtThemIn) {
  const console::ScrolledRowFill fill = [](Window, int column) {
    return "<fill " + std::to_string(column) + ">";
  };
  const Case cases[] = {
      {"rows that fit", "a\nb\nc", "a\nb\nc"},
      {"a line feed at the last row", "a\nb\nc\nd\ne", "a\nb\nc\n<fill 0>d\n<fill 0>e"},
      {"a character past the last column", "a\nb\n0123456789xy", "a\nb\n0123456789x<fill 1>y"},
      {"a character of two bytes", "a\nb\n0123456789\xc3\xb3y",
       "a\nb\n0123456789\xc3\xb3<fill 1>y"},
      {"the feed that ends a row of text, the rest held", "a\nb\nc\n\n\n", "a\nb\nc\n<fill 0>"},
  };
  for (const Case& c : cases) expect_written(c, fill);
  Output out = Output::to_text();
  out.clear("", small, fill);
  out.write("a\nb\nc\n\n\n");
  out.write("d");
  EXPECT_EQ(out.text(), "a\nb\nc\n<fill 0>\n<fill 0>\n<fill 0>d") << "the held ones, once they go";
}

// After a typed line, its line feed goes from where the line drawing left the cursor, and the
// cursor is followed from there.
TEST(ShownWindow, ScrolledRowsAreFilledAfterATypedLineToo) {
  Output out = Output::to_text();
  out.clear("", small, [](Window, int) { return std::string("<fill>"); });
  out.write("a\nb\nPodaj: ");
  console::ShownWindow& shown = *out.window();
  const std::wstring twelve = L"12";
  const console::EditedLine line{twelve, twelve.size()};
  shown.drawn(shown.laid_out(small, &line));  // as the line drawing drew it, on the last row
  out.typed("12\n");
  out.write("\n\nx");
  EXPECT_EQ(out.text(), "a\nb\nPodaj: \n<fill>\n<fill>\n<fill>x");
}

}  // namespace
