#include "console/posix/own_modes.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <optional>

namespace {

// A pseudo-terminal whose far end nobody reads: its modes are what a holder leaves.
class Pty {
 public:
  Pty() { EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  ~Pty() {
    close(slave_);
    close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int fd() const { return slave_; }
  bool echoes() const {
    termios modes{};
    EXPECT_EQ(tcgetattr(slave_, &modes), 0);
    return (modes.c_lflag & ECHO) != 0;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// A holder made while another lives (a key wait during an edited line) takes the terminal over
// and hands it back: each gives back the modes it found, in turn, and the last the shell's.
TEST(OwnModes, AHolderWithinAnotherHandsTheTerminalBackInTurn) {
  Pty pty;
  Pty other;
  ASSERT_TRUE(pty.echoes());
  std::optional<console::OwnModes> outer(std::in_place, pty.fd());
  EXPECT_FALSE(pty.echoes());
  {
    const console::OwnModes inner(other.fd());
    EXPECT_FALSE(other.echoes());
  }
  EXPECT_TRUE(other.echoes()) << "the inner holder's terminal keeps the program's modes";
  EXPECT_FALSE(pty.echoes()) << "the outer holder lost the terminal to the inner one's end";
  outer.reset();
  EXPECT_TRUE(pty.echoes()) << "the shell does not get its modes back";
}

}  // namespace
