#include "console/console.hpp"
#include "dialogue.hpp"

int main() {
  auto console = console::Console::standard();
  run_calculator(console.io(), console.screen());
  console.output().flush();
  return 0;
}
