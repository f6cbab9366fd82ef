// The whole-number reader against strtol: the same extent, the same value, the 32-bit range.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/input/readers.hpp"
#include "reader_check.hpp"

namespace {

long base_ten(const char* text, char** end) {
  return std::strtol(text, end, 10);
}

bool begins_whole_number(const std::string& text) {
  // A lone sign counts as a beginning, since "-0" converts whole; "+-" does not.
  return fuzz::begins_with_alphabet("0123456789+-", text, base_ten);
}

std::optional<int> converted(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const long value = base_ten(text.c_str(), &end);
  // Where long has 64 bits, 2147483648 raises no ERANGE, so the int bounds must catch it; a lone
  // "-" leaves end at the start.
  if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
    return std::nullopt;
  }
  fuzz::require(*end == '\0', "the collected text is a whole number");
  return static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // 42 is what the target holds beforehand and must still hold when nothing is stored.
  fuzz::check_number_reader(data, size, console::read_whole_number, 42, begins_whole_number,
                            converted);
  return 0;
}
