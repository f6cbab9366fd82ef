#pragma once

#include <cstddef>
#include <string>

#include "console/output/output.hpp"
#include "console/posix/painter.hpp"
#include "console/window/window_layout.hpp"

namespace console {

// Gives the size to draw the window at, as the terminal tells it now.
using WindowSizeNow = Window (*)();

// Draws the whole window again from what it shows (`out`'s ShownWindow), at `size`, with the line
// being edited, if any; the window shows that from then on. After a stop, a resize or Ctrl-L the
// window is so what a fresh run at that size shows, whatever the terminal did with its rows.
void draw_window_again(Output& out, const Painter& painter, Window size,
                       const EditedLine* line = nullptr);
// Draws the whole window again where `size` is not the size it was last drawn at, as after a
// resize between two waits that nobody heard of; tells whether it did.
bool draw_window_again_if_resized(Output& out, const Painter& painter, Window size,
                                  const EditedLine* line = nullptr);

// Draws the line being edited itself, rather than the line editor, from what the window shows:
// after a key only the rows of the line that changed, after a stop, a resize or Ctrl-L the whole
// window. So the cursor stands where the text puts it however tall the line, and every erase is
// in the colours its row's blanks were made in.
class LineDrawing {
 public:
  LineDrawing(Output& out, const Painter& painter, WindowSizeNow size)
      : out_(out), painter_(painter), size_(size) {}

  // Begins a line: its prompt is on the screen as the program wrote it, the cursor after it. A
  // window whose size changed since it was last drawn (between two lines, say) is drawn whole.
  void start();
  // Draws the line as it stands after a key.
  void draw(const EditedLine& line);
  // Draws the whole window again, at the size it has now.
  void whole(const EditedLine& line);
  // Ends the line with Enter: the cursor goes to its end and on to the next row, and the line
  // (`typed`, as the editor hands it over) becomes part of the window's text.
  void finish(const EditedLine& line, const std::string& typed);

 private:
  ShownWindow& shown() { return *out_.window(); }
  void remember(const EditedLine& line);

  Output& out_;
  const Painter& painter_;
  WindowSizeNow size_;
  std::wstring text_;  // the line as drawn last
  std::size_t cursor_in_text_ = 0;
};

}  // namespace console
