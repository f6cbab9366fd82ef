/*
 * Lets the command line settle the run with an exit status, or else runs the dialogue.
 */
#include "command_line.hpp"
#include "console/console.hpp"
#include "dialogue.hpp"

int main(int argc, char** argv) {
  if (const auto status = answer_command_line(argc, argv)) return *status;
  auto console = console::Console::standard();
  run_calculator(console.io(), console.screen());
  console.end();
  return 0;
}
