// The line being edited as the line drawing writes it, read back by a terminal's screen in the
// test's own process: after each key only what changed, and the whole window where asked.
#include "console/posix/line_drawing.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/posix/terminal_record.hpp"
#include "console/posix/terminfo.hpp"
#include "screen_text.hpp"
#include "virtual_screen.hpp"

namespace {

using console::EditedLine;
using console::Window;
using support::grid;

// The window's size as the terminal tells it, which the test changes as a resize does.
Window size_now{4, 20};

class LineDrawing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(console::set_up_terminfo("xterm-256color"));
    record_ = console::record_of(console::terminfo(), {}, true);
    size_now = {4, 20};
    out_.clear(painter_.clear(size_now), size_now);
    out_.follow_window();
  }

  // What the terminal shows once it has read everything drawn so far, each line feed made a
  // return and a line feed on the way, as a terminal's line discipline makes it.
  std::string shown() {
    for (const char c : out_.text().substr(fed_))
      seen_.feed(c == '\n' ? "\r\n" : std::string(1, c));
    fed_ = out_.text().size();
    return seen_.grid();
  }
  // What the terminal got since it last looked.
  std::string written_since(std::size_t before) const { return out_.text().substr(before); }

  console::TerminalRecord record_;
  console::Painter painter_{record_};
  console::Output out_ = console::Output::to_text();
  console::LineDrawing drawing_{out_, painter_, [] { return size_now; }};
  support::VirtualScreen seen_{4, 20};
  std::size_t fed_ = 0;
};

TEST_F(LineDrawing, TypingAtARowsEndWritesTheCharacterAlone) {
  out_.write("Podaj: ");
  drawing_.start();
  drawing_.draw({L"1", 1});
  const std::size_t before = out_.text().size();
  drawing_.draw({L"12", 2});
  EXPECT_EQ(written_since(before), "2");
  EXPECT_EQ(shown(), grid(R"(
Podaj: 12^



)"));
}

TEST_F(LineDrawing, ALineGrownPastTheLastRowScrollsTheWindowFirst) {
  out_.write("a\nb\nc\nPodaj: ");
  drawing_.start();
  const std::wstring digits = L"1234567890123456";
  drawing_.draw({digits, digits.size()});
  EXPECT_EQ(shown(), grid(R"(
b
c
Podaj: 1234567890123
456^
)"));
}

TEST_F(LineDrawing, CtrlLDrawsTheWholeWindow) {
  out_.write("Menu\n\nPodaj: ");
  drawing_.start();
  const std::wstring digits = L"123";
  drawing_.draw({digits, 1});
  const std::size_t before = out_.text().size();
  drawing_.whole({digits, 1});
  for (const char* row : {"\x1b[1;1H", "\x1b[2;1H", "\x1b[3;1H", "\x1b[4;1H"}) {
    EXPECT_NE(written_since(before).find(row), std::string::npos) << "no row drawn at " << row + 2;
  }
  EXPECT_EQ(shown(), grid(R"(
Menu

Podaj: 1^23

)"));
}

// The terminal keeps what it had where its window narrowed; the whole window drawn again is what
// a fresh run at the narrower size shows.
TEST_F(LineDrawing, AfterANarrowingTheWholeWindowIsLaidOutAgain) {
  out_.write("Podaj pierwszy: ");
  drawing_.start();
  const std::wstring digits = L"12345";
  drawing_.draw({digits, digits.size()});
  shown();
  size_now = {4, 10};
  seen_.resize(4, 10);
  drawing_.whole({digits, digits.size()});
  EXPECT_EQ(shown(), grid(R"(
Podaj pier
wszy: 1234
5^

)"));
}

}  // namespace
