#include "console/output/number_text.hpp"

#include <charconv>

namespace console {

std::string fixed_six(double value) {
  // Sign, 309 integer digits, the point and six decimals fit in 317 characters.
  char text[320];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

}  // namespace console
