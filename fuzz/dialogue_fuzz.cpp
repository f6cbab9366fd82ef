// The whole calculator on arbitrary input bytes, in-process with the terminal parts off. Every run
// must come to its end (the input always ends) with no crash and no sanitizer report; libFuzzer's
// time-out catches a run that never ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "dialogue.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto console =
      console::Console::in_memory(std::string(reinterpret_cast<const char*>(data), size));
  run_calculator(console.io(), console.screen());
  return 0;
}
