// The parser of the terminal's answer to where its cursor stands, on an arbitrary answer format
// (terminfo's u6, as whatever entry TERM names may hold it) and an arbitrary answer, which stand
// apart at the first NUL of the input. A place parsed holds the numbers of the answer: each, on
// the format's base again, stands in the answer in decimal.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/posix_cursor_report.hpp"

namespace {

void require_in_answer(std::size_t number, const std::string& answer, const char* what) {
  const std::string digits = std::to_string(number);
  for (std::size_t at = answer.find(digits); at != std::string::npos;
       at = answer.find(digits, at + 1)) {
    const bool whole = at + digits.size() == answer.size() || answer[at + digits.size()] < '0' ||
                       answer[at + digits.size()] > '9';
    if (whole) return;
  }
  std::fprintf(stderr, "cursor answer: the %s is not a number of the answer\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string format(input.substr(0, split));
  const std::string answer(split == std::string_view::npos ? "" : input.substr(split + 1));
  const auto place = console::cursor_answer(format, answer);
  if (!place) return 0;
  const std::size_t base = format.find("%i") != std::string::npos ? 1 : 0;
  require_in_answer(place->row + base, answer, "row");
  require_in_answer(place->column + base, answer, "column");
  return 0;
}
