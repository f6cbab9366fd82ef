// The line feeds held back at the bottom of a window whose cursor is known: the arithmetic of
// rows (line feeds, wrapped rows, tabs), and what releases or drops what is held.
#include <gtest/gtest.h>

#include <string>

#include "console/output.hpp"

namespace {

using console::Output;
using console::Window;

constexpr Window small{3, 10};  // rows 0 to 2

TEST(HeldLineFeeds, OnlyThoseThatWouldMoveTheCursorBelowTheLastRow) {
  struct Case {
    const char* name;
    const char* text;
    const char* written;
  };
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Output out = Output::to_text();
    out.clear("<clear>", small);
    out.write(c.text);
    EXPECT_EQ(out.text(), std::string("<clear>") + c.written);
  }
}

TEST(HeldLineFeeds, TextOrAColourChangeReleasesThemFirstAndAClearDropsThem) {
  Output out = Output::to_text();
  out.clear("<clear>", small);
  out.write("a\nb\n\n");
  out.echo("<prompt>");  // what a line editor draws at the cursor keeps them held
  out.flush();
  out.write("\n");  // held with the others
  out.colour("<colour>");
  out.write("c\n\n");
  out.clear("<clear>", small);
  out.write("d");
  EXPECT_EQ(out.text(), "<clear>a\nb\n<prompt>\n\n<colour>c\n<clear>d");
}

TEST(HeldLineFeeds, NothingIsHeldWhereTheCursorIsNotKnown) {
  Output out = Output::to_text();
  out.write("a\n\n\n\n");   // no clear yet
  out.clear("", Window{});  // a terminal without a clear capability, or of unknown size
  out.write("\n\n\n\n");
  out.clear("<clear>", small);
  out.user_types();  // the user's echo may have moved the cursor anywhere
  out.write("\n\n\n\n");
  EXPECT_EQ(out.text(), "a\n\n\n\n\n\n\n\n<clear>\n\n\n\n");
}

TEST(HeldLineFeeds, HeldOnesGoOnceTheUserHasTyped) {
  Output out = Output::to_text();
  out.clear("<clear>", small);
  out.write("a\nb\nc\n\n");
  out.typed("1\n");  // a line editor ended its line
  out.write("\n");
  EXPECT_EQ(out.text(), "<clear>a\nb\nc\n\n\n");
}

}  // namespace
