#include "console/posix_editor_prompt.hpp"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string_view>
#include <utility>
#include <vector>

#include "console/posix_keys.hpp"

namespace console {

namespace {

// Stands in the prompt where controls have to follow its last character; replaced on the way out.
constexpr std::string_view mark = "\x1b_\x1b\\";

}  // namespace

// Controls go in literals before the character they stand before (the colour where the row
// begins before the first one); a literal at the very end would be dropped, so the trailing ones
// are marked. Tabs become blanks up to the next stop, as the editor counts tabs as no width.
Prompt prompt_for(const Row& row) {
  std::vector<std::pair<std::string, std::string>> cells;  // controls before, the character
  std::string pending = row.attribute;
  auto control = row.controls.begin();
  for (std::size_t i = 0; i < row.text.size();) {
    if (control != row.controls.end() && control->first == i) {
      pending.append(row.text, i, control->second);
      i += control->second;
      ++control;
    } else if (row.text[i] == '\t') {
      do {
        cells.emplace_back(std::exchange(pending, {}), " ");
      } while (cells.size() % 8 != 0);
      ++i;
    } else {
      const std::size_t n = utf8_length(static_cast<unsigned char>(row.text[i]));
      cells.emplace_back(std::exchange(pending, {}), row.text.substr(i, n));
      i += n;
    }
  }
  Prompt prompt;
  prompt.width = cells.size();
  if (cells.empty()) return prompt;
  prompt.ends_blank = cells.back().second == " ";
  prompt.trailing = pending;
  if (!prompt.trailing.empty()) cells.back().first += mark;
  for (const auto& [before, character] : cells) {
    if (!before.empty()) prompt.text += prompt_literal + before + prompt_literal;
    prompt.text += character;
  }
  return prompt;
}

// A NUL is never part of what the editor shows (a typed one shows as ^@), and no terminal of
// today needs the delays it pads.
std::string as_drawn(std::string text, const Prompt& prompt) {
  std::erase(text, '\0');
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.erase(at, mark.size());
    if (at < text.size()) at += utf8_length(static_cast<unsigned char>(text[at]));
    at = std::min(at, text.size());
    text.insert(at, prompt.trailing);
    at += prompt.trailing.size();
  }
  return text;
}

std::string drawn_head(const Prompt& prompt, std::wstring_view text, std::size_t cells) {
  if (cells < prompt.width) return {};
  std::string head = prompt.text;
  std::erase(head, prompt_literal);
  head = as_drawn(head, prompt);
  std::size_t width = prompt.width;
  std::mbstate_t state{};
  for (const wchar_t c : text) {
    if (width == cells) break;
    const int w = wcwidth(c);
    if (w <= 0 || width + static_cast<std::size_t>(w) > cells) return {};
    char bytes[MB_LEN_MAX];
    const std::size_t n = std::wcrtomb(bytes, c, &state);
    if (n == static_cast<std::size_t>(-1)) return {};
    head.append(bytes, n);
    width += static_cast<std::size_t>(w);
  }
  return width == cells ? head : std::string();
}

}  // namespace console
