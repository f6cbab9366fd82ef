#include "console/input/readers.hpp"

#include <charconv>
#include <string_view>
#include <system_error>

namespace console {

namespace {

bool is_space(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_sign(int c) {
  return c == '+' || c == '-';
}

// Takes the steps shared by every read: refuses on a stream that is not good, skips whitespace
// (line feeds included, so empty lines are passed over). False when no character of the value can
// follow.
bool start(Input& in) {
  if (!in.good()) {
    in.set_fail();
    return false;
  }
  while (is_space(in.peek())) in.get();
  if (in.peek() == Input::end) {
    in.set_eof();
    in.set_fail();
    return false;
  }
  return true;
}

// Takes the next character into `text` when `fits` says so.
template <typename Fits>
bool take_if(Input& in, std::string& text, Fits fits) {
  const int c = in.peek();
  if (c == Input::end) {
    in.set_eof();
    return false;
  }
  if (!fits(c)) return false;
  text.push_back(static_cast<char>(in.get()));
  return true;
}

// Collects an optional sign, digits with at most one point, and an exponent once a digit has been
// seen.
std::string collect_number(Input& in) {
  std::string text;
  take_if(in, text, is_sign);
  bool point = false;
  bool digit = false;
  while (take_if(in, text, [&](int c) { return is_digit(c) || (c == '.' && !point); })) {
    if (text.back() == '.') {
      point = true;
    } else {
      digit = true;
    }
  }
  if (digit && take_if(in, text, [](int c) { return c == 'e' || c == 'E'; })) {
    take_if(in, text, is_sign);
    while (take_if(in, text, is_digit)) {
    }
  }
  return text;
}

// Strips a leading '+' and a dangling exponent mark or its sign, which the conversion does not
// take: the mark and its sign stand for nothing, and the number before the mark is meant.
std::string_view convertible(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  while (!text.empty() && (is_sign(text.back()) || text.back() == 'e' || text.back() == 'E')) {
    text.remove_suffix(1);
  }
  return text;
}

template <typename T>
bool convert(Input& in, std::string_view text, T& target) {
  T value{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) {
    in.set_fail();
    return false;
  }
  target = value;
  return true;
}

void discard(Input& in) {
  if (!in.good()) {
    in.set_fail();
  } else if (in.get() == Input::end) {
    in.set_eof();
  }
}

}  // namespace

bool read_number(Input& in, double& target) {
  bool stored = false;
  if (start(in)) stored = convert(in, convertible(collect_number(in)), target);
  discard(in);
  return stored;
}

bool read_whole_number(Input& in, int& target) {
  bool stored = false;
  if (start(in)) {
    std::string text;
    take_if(in, text, is_sign);
    while (take_if(in, text, is_digit)) {
    }
    stored = convert(in, convertible(text), target);
  }
  discard(in);
  return stored;
}

bool read_word(Input& in, std::string& target) {
  bool stored = false;
  if (start(in)) {
    target.clear();
    for (int c = in.peek(); c != Input::end && !is_space(c); c = in.peek()) {
      target.push_back(static_cast<char>(in.get()));
    }
    if (in.peek() == Input::end) in.set_eof();
    stored = true;
  }
  discard(in);
  return stored;
}

void drop_line(Input& in) {
  for (int c = in.get(); c != Input::end && c != '\n'; c = in.get()) {
  }
}

}  // namespace console
