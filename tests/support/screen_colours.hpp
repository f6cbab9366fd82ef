#pragma once

#include <gtest/gtest.h>

#include <string>

#include "terminal_session.hpp"

namespace support {

// Terminal palette indices (ECMA-48 numbering) of the calculator's colours.
constexpr int black = 0;
constexpr int red = 1;
constexpr int green = 2;
constexpr int blue = 4;
constexpr int light_grey = 7;
constexpr int dark_grey = 8;
constexpr int light_red = 9;
constexpr int light_green = 10;

inline void expect_colours(const TerminalSession& t, int row, int column, int fg, int bg) {
  const Cell cell = t.cell(row, column);
  EXPECT_EQ(cell.fg, fg) << "row " << row << " column " << column;
  EXPECT_EQ(cell.bg, bg) << "row " << row << " column " << column;
}

// Terminals of eight colours show the bright ones as bold text in the base colour.
inline void expect_look(const TerminalSession& t, int row, int column, int fg, int bg, bool bold) {
  expect_colours(t, row, column, fg, bg);
  EXPECT_EQ(t.cell(row, column).bold, bold) << "row " << row << " column " << column;
}

// The first cell whose background is not the light grey of the clear, or "" when there is none;
// the signature's band is dark grey.
inline std::string cell_not_grey(const TerminalSession& t) {
  for (int r = 0; r < t.rows(); ++r) {
    const std::size_t signature = t.row(r).find("by Pirmon54");
    for (int c = 0; c < t.columns(); ++c) {
      const auto column = static_cast<std::size_t>(c);
      if (signature != std::string::npos && column >= signature && column < signature + 11) {
        continue;
      }
      if (t.cell(r, c).bg != light_grey) {
        return "row " + std::to_string(r) + " column " + std::to_string(c);
      }
    }
  }
  return "";
}

}  // namespace support
