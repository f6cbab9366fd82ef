#pragma once

// What the reader targets share: the C library's view of where a value starts and ends, and the
// check of one read against what that view expects of it.
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/input/input.hpp"

namespace fuzz {

// A failed expectation ends the run; libFuzzer keeps the input that caused it.
inline void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "reader differs from the oracle: %s\n", what);
  std::abort();
}

inline std::string as_text(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Where the whitespace in front of a value ends, by isspace in the "C" locale.
inline std::size_t after_space(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// The length of the longest stretch from `from` for which `begins` holds. `begins` holds for
// every beginning of a text it holds for, so the boundary is found by halving.
template <typename Begins>
std::size_t extent(const std::string& text, std::size_t from, Begins begins) {
  std::size_t low = 0;                        // begins holds for this length
  std::size_t high = text.size() - from + 1;  // and fails for this one (or lies past the end)
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (begins(text.substr(from, middle))) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

// Whether `text` holds only characters of `alphabet` and `convert` takes the whole of it once a
// 0 is appended: then it is the beginning of a number in that notation.
template <typename Convert>
bool begins_with_alphabet(std::string_view alphabet, const std::string& text, Convert convert) {
  if (text.find_first_not_of(alphabet) != std::string::npos) return false;
  const std::string completed = text + "0";
  char* end = nullptr;
  convert(completed.c_str(), &end);
  return end == completed.c_str() + completed.size();
}

inline bool same(double a, double b) {
  return std::bit_cast<unsigned long long>(a) == std::bit_cast<unsigned long long>(b);
}
inline bool same(int a, int b) {
  return a == b;
}
inline bool same(const std::string& a, const std::string& b) {
  return a == b;
}

// Reads from `text` with `read` and checks the outcome against the oracle: a value starts after
// the whitespace at `start` and takes `length` characters; `value` is what it converts to, if
// anything. A read then takes one more character, unless it stored nothing or met the end.
template <typename T, typename Read>
void check_read(const std::string& text, Read read, const T& initial, std::size_t start,
                std::size_t length, const std::optional<T>& value) {
  const bool ended = start + length == text.size();
  const bool stored = value.has_value();
  const std::size_t taken = start + length + (stored && !ended ? 1 : 0);

  console::Input in = console::Input::from_text(text);
  T target = initial;
  require(read(in, target) == stored, "whether a value was stored");
  require(same(target, stored ? *value : initial), "the value stored");
  require(in.eof() == ended, "the end-of-file flag");
  require(in.good() == (stored && !ended), "the stream state");
  if (!in.good()) {
    T again = initial;
    require(!read(in, again) && same(again, initial), "a read while the stream is not good");
  }
  std::string rest;
  for (int c = in.get(); c != console::Input::end; c = in.get())
    rest.push_back(static_cast<char>(c));
  require(rest == text.substr(taken), "the characters left");
}

// One run of a number reader's target: the value is the longest beginning of the text after its
// whitespace for which `begins` holds, and `converted` says what the C library makes of it.
template <typename T, typename Read, typename Begins, typename Converted>
void check_number_reader(const unsigned char* data, std::size_t size, Read read, const T& initial,
                         Begins begins, Converted converted) {
  const std::string text = as_text(data, size);
  const std::size_t start = after_space(text);
  const std::size_t length = extent(text, start, begins);
  const std::string number = text.substr(start, length);
  require(start + length == size || !begins(number + text[start + length]),
          "the number ends at the first character that cannot continue it");
  check_read(text, read, initial, start, length, converted(number));
}

}  // namespace fuzz
