#include "console/window/shown_window.hpp"

#include <utility>

namespace console {

void ShownWindow::clear(Window size, ScrolledRowFill fill) {
  followed_ = size.rows > 0 && size.columns > 0;
  drawn_ = false;
  fill_ = fill;
  record_.clear(record_.colour_now(), followed_);
  layout_ = laid_out(size, nullptr);
}

std::string ShownWindow::text(std::string_view text) {
  record_.text(text);
  if (!followed_) return std::string(text);
  return lay_out_text(layout_, text, record_.holds_line_feeds(), fill_);
}

std::string ShownWindow::colour(std::string_view control) {
  record_.colour(control);
  if (!followed_) return {};
  return lay_out_colour(layout_, std::string(control), fill_);
}

std::string ShownWindow::typed(std::string_view line) {
  record_.typed(line);
  if (!followed_) return "\n";
  return lay_out_enter(layout_, fill_);
}

void ShownWindow::drawn(WindowLayout layout) {
  layout_ = std::move(layout);
  followed_ = drawn_ = true;
}

}  // namespace console
