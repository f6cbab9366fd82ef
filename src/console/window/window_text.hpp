#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Measures the visible window of a terminal or console, in cells; no rows where its size is not
// known.
struct Window {
  int rows = 0;
  int columns = 0;
  bool operator==(const Window&) const = default;
};

// Keeps everything shown in the window since its last clear, in order: the program's text, the
// colour controls in force for each part of it, and the lines the user typed there, which the line
// editor echoed. Every screen starts with a clear and all after it is the program's own, so the
// window can be drawn again whole from this, at any size, whatever the terminal did to its rows.
class WindowText {
 public:
  enum class Kind { colour, text, typed };
  struct Part {
    Kind kind;
    std::string bytes;
  };

  // Begins a screen cleared in the colours of `fill`, the control in force for it. Where the
  // program knows from the clear on where the cursor stands (`followed`), line feeds at the end
  // of its text that would only move the cursor below the window's last row are held back, until
  // the user has typed a line.
  void clear(std::string_view fill, bool followed);
  void colour(std::string_view control);
  void text(std::string_view text);
  // Adds a line the user has finished typing, line feed included.
  void typed(std::string_view line);

  const std::vector<Part>& parts() const { return parts_; }
  const std::string& fill() const { return fill_; }
  // Gives the control in force now: the colour of what the user types.
  const std::string& colour_now() const { return colour_; }
  bool holds_line_feeds() const { return followed_ && !typed_any_; }
  // Counts the clears, so that a new screen can be told from the one drawn before.
  std::size_t clears() const { return clears_; }

 private:
  void add(Kind kind, std::string_view bytes);

  std::vector<Part> parts_;
  std::string fill_;
  std::string colour_;
  bool followed_ = false;
  bool typed_any_ = false;
  std::size_t clears_ = 0;
};

}  // namespace console
