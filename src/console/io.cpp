#include "console/io.hpp"

#include "console/input/readers.hpp"
#include "console/output/number_text.hpp"

namespace console {

Io::Io(Input& in, Output& out, Terminal& terminal) : in_(in), out_(out), terminal_(terminal) {
  // Flushes the output before a wait and forgets the cursor's place: what the user types then is
  // the terminal's own echo, where the cursor stands.
  in_.before_waiting([this] {
    out_.flush();
    if (ShownWindow* shown = out_.window()) shown->lose_cursor();
  });
}

bool Io::number_entry(std::string_view prompt, double& target) {
  for (;;) {
    out_.write(prompt);
    if (read_number(in_, target)) return true;
    // Tested before clear(), which wipes this flag too.
    if (in_.eof()) return false;
    in_.clear();
    drop_line(in_);
  }
}

Choice Io::choice_entry(int& target) {
  if (read_whole_number(in_, target)) return Choice::stored;
  if (in_.eof()) return Choice::input_ended;
  in_.clear();
  drop_line(in_);
  return Choice::refused;
}

bool Io::answer_entry(std::string& target) {
  return read_word(in_, target);
}

void Io::result_line(std::string_view label, double value) {
  out_.write(label);
  out_.write(fixed_six(value));
}

}  // namespace console
