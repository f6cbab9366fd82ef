#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"

namespace {

using console::Output;

// Writes what the screen asks of the console into the text, so that order with the text shows.
class Recording final : public console::Terminal {
 public:
  void attribute(Output& out, unsigned attr) override {
    out.write("<" + std::to_string(attr) + ">");
  }
  void clear(Output& out, unsigned fill) override {
    out.write("<clear " + std::to_string(fill) + ">");
  }
  void pause(Output& out, unsigned ms) override { out.write("<pause " + std::to_string(ms) + ">"); }
  void key_wait(Output& out) override { out.write("<key>"); }
};

struct Screen : testing::Test {
  console::Input in = console::Input::from_text("x\n");
  Output out = Output::to_text();
  Recording terminal;
  console::Io io{in, out, terminal};
  console::Screen screen{out, terminal, io};
};

TEST_F(Screen, AttributeIsSixteenTimesBackgroundPlusForegroundUnmasked) {
  screen.textcolor(4);       // 16 * 0 + 4, the background still at its start value 0
  screen.textbackground(7);  // 116: red on light grey
  screen.clrscr();
  screen.textcolor(26);  // 138: the foreground spills into the background half
  screen.clrscr();       // a clear fills with the same attribute
  screen.textcolor(1);   // 113, without any new background
  EXPECT_EQ(out.text(), "<4><116><clear 116><138><clear 138><113>");
}

TEST_F(Screen, AttributeKeepsTheLowSixteenBits) {
  screen.textbackground(4096);
  screen.textcolor(-1);
  EXPECT_EQ(out.text(), "<7><65535>");
}

TEST_F(Screen, ErrorScreenOrder) {
  screen.textcolor(1);
  screen.textbackground(7);
  screen.error_screen("msg", console::Wait::key);
  screen.error_screen("enter", console::Wait::enter);
  EXPECT_EQ(out.text(),
            "<1><113><clear 113><124>msg<113><key><clear 113><clear 113><124>enter<113>"
            "<clear 113>");
  EXPECT_EQ(in.get(), '\n');  // the Enter wait took exactly one character
}

}  // namespace
