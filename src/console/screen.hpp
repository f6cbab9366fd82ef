#pragma once

#include <string_view>

#include "console/io.hpp"
#include "console/output/output.hpp"
#include "console/terminal.hpp"

namespace console {

// Names the wait that ends an error screen.
enum class Wait { enter, key };

// Keeps the stored colour numbers and carries out the screen operations built on them. The
// attribute is the low 16 bits of 16 x background + foreground with neither masked, so a foreground
// above 15 spills into the background half (26 on 7 gives light green on dark grey).
class Screen {
 public:
  Screen(Output& out, Terminal& terminal, Io& io) : out_(out), terminal_(terminal), io_(io) {}

  void textcolor(int colour);
  void textbackground(int colour);
  void clrscr();
  void pause(unsigned milliseconds) { terminal_.pause(out_, milliseconds); }

  // Shows an error screen: clear, the message in light red, back to blue, the wait, clear.
  void error_screen(std::string_view message, Wait wait);

 private:
  unsigned attribute() const;

  Output& out_;
  Terminal& terminal_;
  Io& io_;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace console
