#include "virtual_screen.hpp"

#include <vterm.h>

#include <cstdint>

#include "screen_text.hpp"

namespace support {

namespace {

int palette_index(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

std::string utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xc0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xe0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  }
  return s;
}

// libvterm marks the right half of a wide character (an emoji, say) so; it holds no character.
constexpr uint32_t right_half = static_cast<uint32_t>(-1);

std::string characters(const VTermScreenCell& cell) {
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0 && cell.chars[i] != right_half;
       ++i) {
    text += utf8(cell.chars[i]);
  }
  return text;
}

}  // namespace

VirtualScreen::VirtualScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vscreen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(vscreen_, 1);
  vterm_output_set_callback(
      vt_,
      [](const char* bytes, std::size_t size, void* self) {
        const auto& answer = static_cast<VirtualScreen*>(self)->answer_;
        if (answer) answer({bytes, size});
      },
      this);
}

VirtualScreen::~VirtualScreen() {
  vterm_free(vt_);
}

void VirtualScreen::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VirtualScreen::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
}

void VirtualScreen::press(int key) {
  vterm_keyboard_key(vt_, static_cast<VTermKey>(key), VTERM_MOD_NONE);
}

Cell VirtualScreen::cell(int r, int c) const {
  VTermScreenCell vcell{};
  vterm_screen_get_cell(vscreen_, VTermPos{r, c}, &vcell);
  Cell result;
  result.text = characters(vcell);
  result.fg = palette_index(vcell.fg, true);
  result.bg = palette_index(vcell.bg, false);
  result.bold = vcell.attrs.bold != 0;
  return result;
}

int VirtualScreen::pen_fg() const {
  VTermValue fg{};
  vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_FOREGROUND, &fg);
  return palette_index(fg.color, true);
}

std::string VirtualScreen::row(int r) const {
  std::string text;
  for (int c = 0; c < columns_; ++c) {
    VTermScreenCell vcell{};
    vterm_screen_get_cell(vscreen_, VTermPos{r, c}, &vcell);
    if (vcell.chars[0] == right_half) continue;  // its character stands in the cell before
    const std::string ch = characters(vcell);
    text += ch.empty() ? " " : ch;
  }
  return without_trailing_blanks(text);
}

std::string VirtualScreen::screen() const {
  std::string text;
  for (int r = 0; r < rows_; ++r) text += row(r) + "\n";
  return text;
}

int VirtualScreen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VirtualScreen::cursor_column() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

std::string VirtualScreen::grid() const {
  const VTermPos cursor = [this] {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }();
  std::string text;
  for (int r = 0; r < rows_; ++r) {
    std::string row;
    for (int c = 0; c < columns_; ++c) {
      if (r == cursor.row && c == cursor.col) row += '^';
      VTermScreenCell vcell{};
      vterm_screen_get_cell(vscreen_, VTermPos{r, c}, &vcell);
      if (vcell.chars[0] == right_half) continue;
      const std::string ch = characters(vcell);
      row += ch.empty() ? " " : ch;
    }
    text += without_trailing_blanks(row) + "\n";
  }
  return text;
}

std::string VirtualScreen::foreground_letters(int r) const {
  constexpr const char* letters = "krgybmcwKRGYBMCW";
  std::string text;
  for (int c = 0; c < columns_; ++c) {
    const int fg = cell(r, c).fg;
    text += fg >= 0 && fg < 16 ? letters[fg] : '.';
  }
  text.erase(text.find_last_not_of('.') + 1);
  return text;
}

}  // namespace support
