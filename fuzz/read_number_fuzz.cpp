// The number reader against strtod: the same extent, the same value, the same range errors.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/input/readers.hpp"
#include "reader_check.hpp"

namespace {

// Decimal notation only: hexadecimal, inf and nan, which strtod also knows, are not numbers here.
bool begins_number(const std::string& text) {
  return fuzz::begins_with_alphabet("0123456789.eE+-", text, std::strtod);
}

// What the collected text converts to. A trailing exponent mark, or a mark and its sign, stands
// for nothing; the number before it is meant. A value that overflows or underflows to zero is a
// range error; a subnormal one is still a value.
std::optional<double> converted(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  const bool range_error = errno == ERANGE && (value == 0 || std::isinf(value));
  if (end == text.c_str() || range_error) return std::nullopt;
  const std::string_view unread(end);
  fuzz::require(
      unread.empty() ||
          ((unread[0] == 'e' || unread[0] == 'E') &&
           (unread.size() == 1 || (unread.size() == 2 && (unread[1] == '+' || unread[1] == '-')))),
      "the collected text is a number and at most a dangling exponent mark");
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::check_number_reader(data, size, console::read_number,
                            std::numeric_limits<double>::quiet_NaN(), begins_number, converted);
  return 0;
}
