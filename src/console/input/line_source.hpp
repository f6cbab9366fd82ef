#pragma once

#include <memory>
#include <string>

#include "console/output/output.hpp"

namespace console {

// Supplies the typed lines when the platform's console does not collect them itself: a line editor
// with its own echo, editing and recall, which hands each line over whole at Enter.
class LineSource {
 public:
  enum class Line { read, ended, unavailable };

  virtual ~LineSource() = default;
  // Appends one typed line with its line feed to `line` (read), or tells that the input has
  // ended, or that no line can be edited here, so that standard input is to be read plainly.
  virtual Line read_line(std::string& line) = 0;
};

// Makes the line editor for standard input, when standard input and output are a terminal that can
// move the cursor; none otherwise (a pipe, a file, a dumb terminal, a console that edits lines
// itself). It draws the line through `out`.
std::unique_ptr<LineSource> platform_line_source(Output& out);

}  // namespace console
