#pragma once

#include <cwchar>
#include <string>
#include <string_view>

namespace console {

// `bytes` as characters of the locale's character set (UTF-8 for the line editor): a byte that
// does not begin a whole character becomes U+FFFD, so that nothing typed vanishes.
inline std::wstring decoded(std::string_view bytes) {
  std::wstring text;
  std::mbstate_t state{};
  for (std::size_t i = 0; i < bytes.size();) {
    wchar_t c = 0;
    std::size_t n = std::mbrtowc(&c, bytes.data() + i, bytes.size() - i, &state);
    if (n == 0) {
      n = 1;
    } else if (n > bytes.size() - i) {  // not a character, or not a whole one
      c = L'\uFFFD';
      n = 1;
      state = {};
    }
    text.push_back(c);
    i += n;
  }
  return text;
}

}  // namespace console
