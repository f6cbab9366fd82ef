#include "screen_svg.hpp"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace support {

namespace {

// Most monospace fonts advance 0.6 em: at 20 pixels each letter of a word fills its 12-pixel
// cell, also where a renderer places a word's letters by the font alone.
constexpr int cell_width = 12;
constexpr int cell_height = 24;
constexpr int font_size = 20;
constexpr int baseline = 18;  // below the cell's top
constexpr int cursor_height = 4;

// The classic console's shades, in the terminal's ECMA-48 order (red at bit 0, blue at bit 2).
constexpr std::array<const char*, 16> shades = {
    "#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#c0c0c0",
    "#808080", "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff"};
constexpr int black = 0;
constexpr int light_grey = 7;

// A cell whose colour was never set shows the console's own: light grey on black.
std::string shade(int colour, int unset) {
  return shades.at(static_cast<std::size_t>(colour == -1 ? unset : colour));
}

std::string foreground(int colour) {
  return shade(colour, light_grey);
}

std::string background(int colour) {
  return shade(colour, black);
}

bool blank(const Cell& cell) {
  return cell.text.empty() || cell.text == " ";
}

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string rect(int x, int y, int width, int height, const std::string& fill) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" + fill +
         "\"/>\n";
}

// The shade most cells have, painted once under the whole picture; a tie goes to the one first in
// the palette, so that nothing but the cells decides.
std::string window_shade(const TerminalSession& t) {
  std::map<std::string, int> count;
  for (int r = 0; r < t.rows(); ++r) {
    for (int c = 0; c < t.columns(); ++c) ++count[background(t.cell(r, c).bg)];
  }
  std::pair<std::string, int> most{"", 0};
  for (const char* s : shades) {
    if (count[s] > most.second) most = {s, count[s]};
  }
  return most.first;
}

// Runs of one shade in each row, unless it is the window's.
std::string backgrounds(const TerminalSession& t, const std::string& window) {
  std::string out;
  for (int r = 0; r < t.rows(); ++r) {
    for (int start = 0, end = 0; start < t.columns(); start = end) {
      const std::string fill = background(t.cell(r, start).bg);
      for (end = start + 1; end < t.columns() && background(t.cell(r, end).bg) == fill; ++end) {
      }
      if (fill != window) {
        out += rect(start * cell_width, r * cell_height, (end - start) * cell_width, cell_height,
                    fill);
      }
    }
  }
  return out;
}

// Each word (letters side by side in one colour) is placed at its own cell, so a font of another
// width misplaces no more than the letters within a word. Words are grouped by colour, in the
// order the colours first appear.
std::string words(const TerminalSession& t) {
  std::vector<std::pair<std::string, std::string>> by_colour;
  for (int r = 0; r < t.rows(); ++r) {
    for (int start = 0, end = 0; start < t.columns(); start = end) {
      const Cell first = t.cell(r, start);
      end = start + 1;
      if (blank(first)) continue;
      const std::string fill = foreground(first.fg);
      std::string text = first.text;
      for (; end < t.columns(); ++end) {
        const Cell next = t.cell(r, end);
        if (blank(next) || foreground(next.fg) != fill) break;
        text += next.text;
      }
      auto group = by_colour.begin();
      while (group != by_colour.end() && group->first != fill) ++group;
      if (group == by_colour.end()) group = by_colour.insert(group, {fill, ""});
      group->second += "<text x=\"" + std::to_string(start * cell_width) + "\" y=\"" +
                       std::to_string(r * cell_height + baseline) + "\">" + escaped(text) +
                       "</text>\n";
    }
  }
  std::string out;
  for (const auto& [fill, texts] : by_colour) {
    out += "<g fill=\"" + fill + "\">\n" + texts + "</g>\n";
  }
  return out;
}

}  // namespace

std::string screen_svg(const TerminalSession& t, std::string_view title) {
  const std::string window = window_shade(t);
  const int width = t.columns() * cell_width;
  const int height = t.rows() * cell_height;
  const std::string size =
      "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + " viewBox=\"0 0 " +
                    std::to_string(width) + " " + std::to_string(height) +
                    "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" +
                    std::to_string(font_size) + "\">\n";
  svg += "<title>" + escaped(title) + "</title>\n";
  // Edges on whole pixels: no seams between the runs of a scaled picture.
  svg += "<g shape-rendering=\"crispEdges\">\n";
  svg += rect(0, 0, width, height, window);
  svg += backgrounds(t, window);
  svg += "</g>\n";
  svg += words(t);
  // In the colour the next key typed will show in.
  svg += rect(t.cursor_column() * cell_width, (t.cursor_row() + 1) * cell_height - cursor_height,
              cell_width, cursor_height, foreground(t.pen_fg()));
  svg += "</svg>\n";
  return svg;
}

}  // namespace support
