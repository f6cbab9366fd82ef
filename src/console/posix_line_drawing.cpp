#include "console/posix_line_drawing.hpp"

#include <algorithm>
#include <utility>

#include "console/posix_window_painter.hpp"

namespace console {

WindowLayout LineDrawing::layout(const EditedLine& line, int top) const {
  return lay_out(out_.window_text(), window_, &line, top);
}

// A window whose size changed while nobody listened for it (between two lines) is drawn whole.
void LineDrawing::start() {
  const WindowText& text = out_.window_text();
  if (text.clears() != clears_) {
    clears_ = text.clears();
    window_ = text.window().rows > 0 ? text.window() : window_to_draw();
    top_ = 0;
  }
  const EditedLine empty;
  if (window_to_draw() != window_) {
    whole(empty);
    return;
  }
  took(empty, layout(empty, top_));
}

// Typing at the end of the line lays out only what was typed: a long paste takes no longer than
// its characters.
void LineDrawing::draw(const EditedLine& line) {
  const bool typed_at_end = cursor_in_text_ == text_.size() && line.cursor == line.text.size() &&
                            line.text.size() > text_.size() && line.text.starts_with(text_);
  WindowLayout now;
  if (typed_at_end) {
    now = std::move(last_);
    extend_line(now, line.text.substr(text_.size()), top_);
  } else {
    now = layout(line, top_);
  }
  const WindowPainter& painter = window_painter();
  if (line.text == text_ && now.top == top_) {
    if (now.cursor != cursor_) out_.echo(painter.cursor(now, out_.window_text().colour_now()));
  } else if (appended(line, now)) {
    // Typing at the end of a row: the characters alone, as the terminal echoes them.
    for (const Cell& cell : now.row(cursor_.row)) {
      if (&cell - now.row(cursor_.row).data() >= cursor_.column) out_.echo(cell.glyph);
    }
  } else {
    // The rows from the line's first in the window down to the lowest it has filled, scrolled up
    // first as far as it has grown below the window's last row. Where the window shows rows
    // further up than before, around the cursor in a line taller than it, it is drawn whole.
    std::string drawn = painter.scroll(now, now.top - top_);
    const bool higher = now.top < top_;
    const int from = higher ? 0 : std::max(now.line_row - now.top, 0);
    const int to = higher ? now.window.rows : std::max(lowest_, now.lowest) - now.top + 1;
    drawn += painter.rows(now, from, to, out_.window_text().colour_now());
    out_.echo(drawn);
  }
  took(line, std::move(now));
}

void LineDrawing::whole(const EditedLine& line) {
  window_ = window_to_draw();
  WindowLayout now = layout(line, 0);
  out_.echo(window_painter().rows(now, 0, now.window.rows, out_.window_text().colour_now()));
  took(line, std::move(now));
}

void LineDrawing::finish(const EditedLine& line, const std::string& typed) {
  draw({line.text, line.text.size()});
  const Place at = last_.cursor_drawn();
  out_.typed(typed, window_, at.row - top_, at.column);
}

// Whether the line grew at its end, where the cursor stood and stands again, on the same row.
bool LineDrawing::appended(const EditedLine& line, const WindowLayout& now) const {
  return now.top == top_ && cursor_in_text_ == text_.size() && line.cursor == line.text.size() &&
         line.text.starts_with(text_) && now.cursor.row == cursor_.row &&
         now.cursor.column > cursor_.column && now.cursor.column < now.window.columns;
}

void LineDrawing::took(const EditedLine& line, WindowLayout now) {
  top_ = now.top;
  lowest_ = now.lowest;
  cursor_ = now.cursor;
  text_ = line.text;
  cursor_in_text_ = line.cursor;
  last_ = std::move(now);
}

}  // namespace console
