#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/output.hpp"

namespace console {

// The row the dialogue has begun, as the line editor's prompt, so that every redraw shows it as
// the program wrote it: its colour controls included, and the colour of the typed text after it.
struct Prompt {
  std::string text;      // for the editor: controls stand between two `literal` characters
  std::string trailing;  // controls after the last character: the colour of the typed text
  std::size_t width = 0;
  bool ends_blank = false;
};

// The character that encloses controls in the prompt's text.
constexpr char prompt_literal = '\1';

Prompt prompt_for(const Row& row);

// What the editor has drawn, as it goes to the terminal: the prompt's trailing controls after its
// last character, and none of the NUL characters the editor pads its terminal's delays with.
std::string as_drawn(std::string text, const Prompt& prompt);

// What the editor draws of `prompt` and the typed `text` after it in their first `cells` cells,
// as it goes to the terminal; "" where a character would not end there or is not a printable one,
// or the prompt is wider.
std::string drawn_head(const Prompt& prompt, std::wstring_view text, std::size_t cells);

}  // namespace console
