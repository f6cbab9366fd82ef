#pragma once

#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace support {

// A colour as the terminal holds it: an ECMA-48 palette index (0-15), or -1 for the terminal's
// default colour.
struct Cell {
  std::string text;  // the character, or "" for an empty cell
  int fg = -1;
  int bg = -1;
  bool bold = false;
};

// A terminal's screen in the test's own process (libvterm, speaking xterm's sequences): bytes go
// in, and the rows, cells and cursor come out as a person at the terminal would see them.
class VirtualScreen {
 public:
  VirtualScreen(int rows, int columns);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // Takes what the program writes.
  void feed(std::string_view bytes);
  // Sends what the terminal answers, or sends for a key, to `answer`.
  void answer_with(std::function<void(std::string_view)> answer) { answer_ = std::move(answer); }
  void resize(int rows, int columns);
  // Sends a key of libvterm's (a VTermKey) as the terminal does in the modes it is in now.
  void press(int key);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // A row without the blanks that end it; the screen's rows each ended by a line feed.
  std::string row(int r) const;
  std::string screen() const;
  Cell cell(int row, int column) const;
  int cursor_row() const;
  int cursor_column() const;
  // The foreground colour of what is written next.
  int pen_fg() const;
  // The screen as a literal grid: each row without its trailing blanks, the cursor marked by ^
  // before the cell it stands on, every row ended by a line feed.
  std::string grid() const;
  // The foreground of each cell of `row` as a letter, for the rows where colours matter: the
  // eight colours krgybmcw (black, red, green, yellow, blue, magenta, cyan, white), capitals for
  // the bright ones, and . for the terminal's own, without the cells in its own that end the row.
  std::string foreground_letters(int row) const;

 private:
  int rows_;
  int columns_;
  VTerm* vt_ = nullptr;
  VTermScreen* vscreen_ = nullptr;
  std::function<void(std::string_view)> answer_;
};

}  // namespace support
