// The word reader against isspace: a word is every character up to the next whitespace.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/input/readers.hpp"
#include "reader_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::as_text(data, size);
  const std::size_t start = fuzz::after_space(text);
  std::size_t length = 0;
  while (start + length < size && !std::isspace(static_cast<unsigned char>(text[start + length]))) {
    ++length;
  }
  std::optional<std::string> word;
  if (start < size) word = text.substr(start, length);
  fuzz::check_read(text, console::read_word, std::string("(unchanged)"), start, length, word);
  return 0;
}
