#pragma once

#include <string>
#include <string_view>

namespace support {

// A row as a terminal shows it, without the blanks that end it.
inline std::string without_trailing_blanks(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The rows of a screen as one text, without their line feeds: a line that the window's width
// wraps over rows reads whole again.
inline std::string joined_rows(std::string screen) {
  std::erase(screen, '\n');
  return screen;
}

// A screen written in a test as a literal grid: a raw string whose rows begin on the line after
// its opening, each ended by a line feed, as a terminal session's screen() gives them.
inline std::string grid(std::string_view literal) {
  if (literal.starts_with('\n')) literal.remove_prefix(1);
  return std::string(literal);
}

}  // namespace support
