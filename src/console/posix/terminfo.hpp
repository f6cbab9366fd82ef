#pragma once

#include <string>
#include <utility>
#include <vector>

namespace console {

// A key's capability: its name and the sequence the terminal sends.
using KeyCapability = std::pair<std::string, std::string>;

// Holds every capability of the terminal's entry that the program uses, read once, when the entry
// is set up, and as it is sent: without its padding ("$<50>", a delay that terminals of old needed,
// which none of today needs and none must show). A string the entry lacks is "", a number -1.
//
// What the program sends besides, which terminfo does not name: text and its line feeds, which
// also scroll the window at its last row, as the terminal's line discipline makes each a return
// and a line feed; BEL, passed on where the line editor rings its bell; and the colour names that
// Cs takes, as xterm's palette has them.
struct Terminfo {
  std::string clear;         // blanks the window, the cursor to the top left
  std::string cup;           // the cursor to a row and column (with_parameters)
  std::string el;            // erases to the end of the row
  std::string setaf;         // the foreground colour (with_parameter)
  std::string setab;         // the background colour (with_parameter)
  std::string bold, sgr0;    // bold text; every attribute off
  std::string rmkx;          // the cursor keys and the keypad in their normal mode
  std::string smir, rmir;    // the insert mode on and off
  std::string ich1;          // inserts a blank
  std::string set_cursor;    // Cs: the cursor's colour, by name (with_parameter)
  std::string reset_cursor;  // Cr: the terminal's own cursor colour back
  bool bce = false;          // an erase fills in the background colour of the moment
  bool am = false;           // text wraps at the last column
  bool xenl = false;         // and the cursor waits there for the next character
  int colors = -1;
  int lines = -1, cols = -1;
  // Every key of the entry, its extended ones included, in the entry's order.
  std::vector<KeyCapability> keys;
};

// Sets up the entry `term` names, or where this machine lacks it, the first of its family's that
// it has (and TERM names that one from then on, since the line editor reads TERM for itself).
// False where there is none.
bool set_up_terminfo(const char* term);

// Gives the entry set up last; all empty before.
const Terminfo& terminfo();

// Sets up the entry of the terminal that standard output is, once, and tells whether it is one
// the program can draw on: TERM is set, is not "dumb", and terminfo describes it or its family.
bool set_up_output_terminal();
// Tells what the set-up found: false before it.
bool output_on_terminal();
// Gives TERM as the program found it, before any entry of its family took the place of its own.
const std::string& given_term();
// Tells whether the user lets the program colour its text (NO_COLOR is not set, or empty).
bool colours_wanted();

// Gives a capability with its parameters filled in, as it is sent; "" for "".
std::string with_parameter(const std::string& capability, int n);
std::string with_parameter(const std::string& capability, const char* text);
std::string with_parameters(const std::string& capability, int first, int second);

}  // namespace console
