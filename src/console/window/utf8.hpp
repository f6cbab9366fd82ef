#pragma once

#include <cstddef>
#include <cwchar>
#include <string>
#include <string_view>

namespace console {

// Reads and writes UTF-8 itself, in this one place: the C library's conversions follow the
// locale, whose character set is not UTF-8 everywhere (the Windows runtime has no such locale),
// and the standard library's own are deprecated. Every text of the console layer is UTF-8.

// Gives the length of a UTF-8 character by its first byte.
inline std::size_t utf8_length(unsigned char first) {
  return first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
}

// What stands for a byte or a character that cannot be shown: U+FFFD.
constexpr char32_t replacement_character = U'\uFFFD';

// Holds a character read from the start of some bytes, and how many of them it took.
struct Utf8Character {
  char32_t character = replacement_character;
  std::size_t length = 1;
};

// Reads the character that `bytes` begin with: U+FFFD for one byte where they begin no whole
// character (a stray byte, a character cut short, a longer form than needed, a surrogate).
inline Utf8Character first_character(std::string_view bytes) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = utf8_length(first);
  if (first < 0x80) return {first, 1};
  if ((first & 0xc0) == 0x80 || first > 0xf4 || bytes.size() < length) return {};
  char32_t c = first & (0x7fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xc0) != 0x80) return {};
    c = (c << 6) | (next & 0x3fu);
  }
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return {};
  return {c, length};
}

// Gives how many bytes at the end of `bytes` begin a character that they cut short: 0 where they
// end with a whole one.
inline std::size_t cut_short_at_end(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xc0) == 0x80) continue;  // a continuation: the character began further back
    return c >= 0xc2 && c <= 0xf4 && utf8_length(c) > back ? back : 0;
  }
  return 0;
}

// Writes `c` as UTF-8; U+FFFD for what is no character.
inline std::string as_utf8(char32_t c) {
  if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) c = replacement_character;
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xc0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xe0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    bytes += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    bytes += static_cast<char>(0xf0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    bytes += static_cast<char>(0x80 | (c & 0x3f));
  }
  return bytes;
}

// Reads `bytes` as characters: a byte that begins no whole character becomes U+FFFD, so that
// nothing typed vanishes. A wide character too large for the platform's wchar_t is U+FFFD.
inline std::wstring decoded(std::string_view bytes) {
  std::wstring text;
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Character read = first_character(bytes.substr(i));
    const bool fits = read.character <= static_cast<char32_t>(WCHAR_MAX);
    text.push_back(fits ? static_cast<wchar_t>(read.character) : L'\uFFFD');
    i += read.length;
  }
  return text;
}

}  // namespace console
