#pragma once

#include <cstddef>
#include <string>

#include "console/output.hpp"
#include "console/window_layout.hpp"

namespace console {

// The line being edited, drawn by the program itself rather than by the line editor, from what the
// window has shown since its last clear: after a key only the rows of the line that changed, after
// a stop, a resize or Ctrl-L the whole window. So the cursor stands where the text puts it however
// tall the line, every erase is in the colours of the clear, and after a resize the window is what
// a fresh run at that size shows, whatever the terminal did with its rows.
class LineDrawing {
 public:
  explicit LineDrawing(Output& out) : out_(out) {}

  // A new line: its prompt is on the screen as the program wrote it, the cursor after it.
  void start();
  // The line as it stands after a key.
  void draw(const EditedLine& line);
  // The whole window again, at the size it has now.
  void whole(const EditedLine& line);
  // The line ended with Enter: the cursor goes to its end and on to the next row, and the line
  // (`typed`, as the editor hands it over) becomes part of the window's text.
  void finish(const EditedLine& line, const std::string& typed);

 private:
  WindowLayout layout(const EditedLine& line, int top) const;
  bool appended(const EditedLine& line, const WindowLayout& now) const;
  void took(const EditedLine& line, WindowLayout now);

  Output& out_;
  std::size_t clears_ = static_cast<std::size_t>(-1);  // of the screen last drawn on
  Window window_;
  int top_ = 0;
  int lowest_ = 0;
  Place cursor_;
  std::wstring text_;
  std::size_t cursor_in_text_ = 0;
  WindowLayout last_;  // the layout drawn last, which typing at the end goes on from
};

}  // namespace console
