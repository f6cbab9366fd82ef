#pragma once

#include <string>
#include <string_view>

#include "console/window/window_layout.hpp"
#include "console/window/window_text.hpp"

namespace console {

// Holds what the program believes the window shows: everything since its last clear, and its
// cells laid out at the size it was last drawn at, with the cursor, the line feeds held back at
// its last row and the colours of each row's blanks. The program's text goes through it on its
// way out; the line drawing and the whole redraw read it and tell it what they drew.
class ShownWindow {
 public:
  explicit ShownWindow(CellWidth width) : width_(width) {}

  // Begins a screen: a clear of a window of `size`, no rows where its size is not known, whose
  // rows that a scroll brings in get `fill`.
  void clear(Window size, ScrolledRowFill fill);
  // Returns what the terminal gets of the program's `text`.
  std::string text(std::string_view text);
  // Returns what goes before a colour change to `control`.
  std::string colour(std::string_view control);
  // Returns the line feed of a line the user ended with Enter, where the line drawing left the
  // cursor at its end.
  std::string typed(std::string_view line);
  // Forgets where the cursor stands: the terminal's own echo of what the user types moves it.
  void lose_cursor() { followed_ = false; }

  const WindowText& record() const { return record_; }
  // Gives the cells as drawn last, with the line being edited, if any, in them.
  const WindowLayout& drawn() const { return layout_; }
  // Gives the size last drawn at: no rows where it is not known.
  Window size() const { return followed_ || drawn_ ? layout_.window : Window{}; }
  // Lays the record out at `size` with the edited `line`, the window's top at least `top`.
  WindowLayout laid_out(Window size, const EditedLine* line, int top = 0) const {
    return lay_out(record_, size, width_, line, top);
  }
  // Takes the cells as drawn last out, for a drawing that goes on from them.
  WindowLayout take_drawn() { return std::move(layout_); }
  // Takes `layout` as drawn, by the line drawing or a whole redraw: the window shows it from now
  // on.
  void drawn(WindowLayout layout);

 private:
  CellWidth width_;
  WindowText record_;
  WindowLayout layout_;
  ScrolledRowFill fill_ = nullptr;
  bool followed_ = false;  // the cursor's place is known, and the cells with it
  bool drawn_ = false;     // the program has drawn the window whole, or the line, since the clear
};

}  // namespace console
