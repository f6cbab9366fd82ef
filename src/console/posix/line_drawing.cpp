#include "console/posix/line_drawing.hpp"

#include <algorithm>
#include <utility>

namespace console {

void draw_window_again(Output& out, const Painter& painter, Window size, const EditedLine* line) {
  ShownWindow* shown = out.window();
  if (shown == nullptr || !painter.draws()) return;
  WindowLayout layout = shown->laid_out(size, line);
  out.draw(painter.rows(layout, 0, layout.window.rows, shown->record().colour_now()));
  shown->drawn(std::move(layout));
}

bool draw_window_again_if_resized(Output& out, const Painter& painter, Window size,
                                  const EditedLine* line) {
  const ShownWindow* shown = out.window();
  if (shown == nullptr || shown->size().rows == 0 || shown->size() == size) return false;
  draw_window_again(out, painter, size, line);
  return true;
}

void LineDrawing::start() {
  const Window now = size_();
  const Window drawn = shown().size();
  const EditedLine empty;
  if (!draw_window_again_if_resized(out_, painter_, now, &empty)) {
    // Lays the window out at the present size, the cursor's place known from the line on: where no
    // size was known at the clear, the window has been drawn at none yet, and the present one is
    // taken.
    shown().drawn(shown().laid_out(now, &empty, drawn.rows > 0 ? shown().drawn().top : 0));
  }
  remember(empty);
}

// Lays out only what was typed where the user typed at the end of the line: a long paste takes no
// longer than its characters.
void LineDrawing::draw(const EditedLine& line) {
  const WindowLayout& drawn = shown().drawn();
  const int top = drawn.top;
  const int lowest = drawn.lowest;
  const Place cursor = drawn.cursor;
  const bool typed_at_end = cursor_in_text_ == text_.size() && line.cursor == line.text.size() &&
                            line.text.size() > text_.size() && line.text.starts_with(text_);
  WindowLayout now;
  if (typed_at_end) {
    now = shown().take_drawn();
    extend_line(now, line.text.substr(text_.size()), top);
  } else {
    now = shown().laid_out(drawn.window, &line, top);
  }
  const std::string& typing = shown().record().colour_now();
  if (line.text == text_ && now.top == top) {
    if (now.cursor != cursor) out_.draw(painter_.cursor(now, typing));
  } else if (now.top == top && typed_at_end && now.cursor.row == cursor.row &&
             now.cursor.column > cursor.column && now.cursor.column < now.window.columns) {
    // Writes the characters alone where the user typed at the end of a row, as the terminal echoes
    // them.
    const std::vector<Cell>& row = now.row(cursor.row);
    for (std::size_t c = static_cast<std::size_t>(cursor.column); c < row.size(); ++c) {
      out_.draw(row[c].glyph);
    }
  } else {
    // Draws the rows from the line's first in the window down to the lowest it has filled, scrolled
    // up first as far as it has grown below the window's last row. Where the window shows rows
    // further up than before, around the cursor in a line taller than it, it is drawn whole.
    std::string drawing = painter_.scroll(now, now.top - top);
    const bool higher = now.top < top;
    const int from = higher ? 0 : std::max(now.line_row - now.top, 0);
    const int to = higher ? now.window.rows : std::max(lowest, now.lowest) - now.top + 1;
    drawing += painter_.rows(now, from, to, typing);
    out_.draw(drawing);
  }
  shown().drawn(std::move(now));
  remember(line);
}

void LineDrawing::whole(const EditedLine& line) {
  draw_window_again(out_, painter_, size_(), &line);
  remember(line);
}

void LineDrawing::finish(const EditedLine& line, const std::string& typed) {
  draw({line.text, line.text.size()});
  out_.typed(typed);
}

void LineDrawing::remember(const EditedLine& line) {
  text_ = line.text;
  cursor_in_text_ = line.cursor;
}

}  // namespace console
