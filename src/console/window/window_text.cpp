#include "console/window/window_text.hpp"

namespace console {

void WindowText::clear(std::string_view fill, bool followed) {
  parts_.clear();
  fill_ = fill;
  colour_ = fill;
  followed_ = followed;
  typed_any_ = false;
  ++clears_;
}

void WindowText::colour(std::string_view control) {
  colour_ = control;
  add(Kind::colour, control);
}

void WindowText::text(std::string_view text) {
  add(Kind::text, text);
}

void WindowText::typed(std::string_view line) {
  typed_any_ = true;
  add(Kind::typed, line);
}

// Adds `bytes` as a part of `kind`; text of one kind that follows text of the same kind joins it: a
// screen stays a few parts.
void WindowText::add(Kind kind, std::string_view bytes) {
  if (bytes.empty()) return;
  if (kind == Kind::text && !parts_.empty() && parts_.back().kind == Kind::text) {
    parts_.back().bytes += bytes;
  } else {
    parts_.push_back({kind, std::string(bytes)});
  }
}

}  // namespace console
