#pragma once

#include <string>
#include <string_view>

#include "console/input/input.hpp"
#include "console/output/output.hpp"
#include "console/terminal.hpp"

namespace console {

// Tells how a choice entry ended.
enum class Choice { stored, refused, input_ended };

// Gives the dialogue the entries by which numbers, choices and answers are read, the waits, and the
// writing of numbers. An entry whose input has ended returns false (or Choice::input_ended): the
// run is over.
class Io {
 public:
  Io(Input& in, Output& out, Terminal& terminal);

  void write(std::string_view text) { out_.write(text); }

  // Writes the prompt and reads a number; a line that holds none is dropped and the same prompt
  // asks again.
  bool number_entry(std::string_view prompt, double& target);
  // Reads a choice; on a refusal the rest of the line is dropped, and what follows is the menu's to
  // decide.
  Choice choice_entry(int& target);
  bool answer_entry(std::string& target);

  // Writes the label, then the value with six decimals; no line break.
  void result_line(std::string_view label, double value);
  // Writes a line feed. It is not flushed on its own: every wait flushes first, so the line goes
  // out with the rest of its screen in one write.
  void end_of_line() { out_.write("\n"); }

  // Takes one character of standard input, waiting for a line only when none is buffered.
  void enter_wait() { in_.get(); }
  // Waits for one key press at the console, apart from standard input.
  void key_wait() { terminal_.key_wait(out_); }

 private:
  Input& in_;
  Output& out_;
  Terminal& terminal_;
};

}  // namespace console
