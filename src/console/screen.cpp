/*
 * Combines the two remembered colour numbers into one attribute, sent to the terminal with each
 * colour change and clear.
 */
#include "console/screen.hpp"

namespace console {

unsigned Screen::attribute() const {
  // Unsigned arithmetic keeps negative numbers well defined: -1 on 0 gives 0xffff.
  return (16u * static_cast<unsigned>(background_) + static_cast<unsigned>(foreground_)) & 0xffffu;
}

void Screen::textcolor(int colour) {
  foreground_ = colour;
  terminal_.attribute(out_, attribute());
}

void Screen::textbackground(int colour) {
  background_ = colour;
  terminal_.attribute(out_, attribute());
}

void Screen::clrscr() {
  terminal_.clear(out_, attribute());
}

void Screen::error_screen(std::string_view message, Wait wait) {
  clrscr();
  textcolor(12);
  out_.write(message);
  // Colour 1 outlasts the call, whatever foreground the caller had set.
  textcolor(1);
  if (wait == Wait::enter) {
    io_.enter_wait();
  } else {
    io_.key_wait();
  }
  clrscr();
}

}  // namespace console
