#pragma once

#include <string>

namespace support {

// A row as a terminal shows it, without the blanks that end it.
inline std::string without_trailing_blanks(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace support
