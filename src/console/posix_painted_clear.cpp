#include "console/posix_painted_clear.hpp"

#include <cstdlib>

#include "console/posix_terminal.hpp"

namespace console {

namespace {

// Terminals that fill a clear in the colours of the moment though their entries lack bce, and
// that wrap their lines again on a resize, where written blanks would count as text: tmux, which
// tells its panes so by TMUX whatever entry they name (GNU screen its windows by STY, and each
// passes the other's on when run inside it), and kitty.
bool fills_anyway(std::string_view term) {
  if (term == "tmux" || term.starts_with("tmux-") || term == "xterm-kitty") return true;
  return std::getenv("TMUX") != nullptr && std::getenv("STY") == nullptr;
}

// alacritty draws the cursor in the colours of the text in its cell, whatever colour it is set to,
// and an erased cell's text colour is its default foreground, the very grey of the program's
// background: the cells it would erase are painted, so that the cursor shows on them. Told by TERM
// or by its own variable, where no multiplexer stands between.
bool cursor_in_cell_colours(std::string_view term) {
  if (std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr) return false;
  return term == "alacritty" || term.starts_with("alacritty-") ||
         std::getenv("ALACRITTY_WINDOW_ID") != nullptr;
}

}  // namespace

PaintedClear::PaintedClear(bool coloured, std::string_view term) {
  if (!coloured || fills_anyway(term) || (flag("bce") && !cursor_in_cell_colours(term))) return;
  cup_ = capability("cup");
  paints_ = !cup_.empty();
  // A character in the last column takes the cursor on to the next row, of which the last has
  // none, unless the terminal holds the cursor in that column until the next character (xenl).
  last_cell_scrolls_ = flag("am") && !flag("xenl");
  const std::string smir = capability("smir");
  const std::string rmir = capability("rmir");
  const std::string ich1 = capability("ich1");
  if (!smir.empty() && !rmir.empty()) {
    insert_blank_ = smir + " " + rmir;
  } else if (!ich1.empty()) {
    insert_blank_ = ich1 + " ";  // the blank it inserts is the terminal's own: painted over
  }
}

std::string PaintedClear::at(int row, int column) const {
  return with_parameters(cup_, row, column);
}

// Each row from its start, so that no row runs on into the next, which a terminal that wraps
// its lines again on a resize would join.
std::string PaintedClear::blanks(Window window) const {
  if (!paints_ || window.rows <= 0 || window.columns <= 0) return {};
  const std::string row(static_cast<std::size_t>(window.columns), ' ');
  std::string painted;
  for (int r = 0; r < window.rows; ++r) painted += at(r, 0) + row;
  if (last_cell_scrolls_) {
    painted.pop_back();
    if (!insert_blank_.empty() && window.columns >= 2) {
      painted += at(window.rows - 1, window.columns - 2) + insert_blank_;
    }
  }
  return painted + at(0, 0);
}

const PaintedClear& painted_clear() {
  static const PaintedClear clear(
      output_on_terminal() && colours_wanted() && !capability("setab").empty(), given_term());
  return clear;
}

}  // namespace console
