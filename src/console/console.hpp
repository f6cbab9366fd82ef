#pragma once

#include <memory>
#include <string>

#include "console/input/input.hpp"
#include "console/input/line_source.hpp"
#include "console/io.hpp"
#include "console/output/output.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace console {

// Lets a write to standard output whose reader has gone fail, rather than end the process.
void keep_running_when_the_reader_goes();

// Wires together everything the dialogue talks to.
class Console {
 public:
  // Wires standard input and output to the platform's console, with its line editor where the
  // console does not edit lines itself.
  static Console standard();
  // Makes a run on a fixed input text, with the text alone as output: for tests and fuzzers.
  static Console in_memory(std::string input);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Io& io() { return io_; }
  // Writes out the run's last output, with what the terminal gets back at its end.
  void end() {
    terminal_->end(out_);
    out_.flush();
  }
  Screen& screen() { return screen_; }
  Output& output() { return out_; }

 private:
  enum class Lines { plain, edited };

  Console(Input in, Output out, std::unique_ptr<Terminal> terminal, Lines lines)
      : out_(std::move(out)),
        in_(std::move(in)),
        terminal_(std::move(terminal)),
        io_(in_, out_, *terminal_),
        screen_(out_, *terminal_, io_) {
    if (lines == Lines::edited) in_.read_lines_from(platform_line_source(out_));
  }

  Output out_;  // before the input, whose line editor draws through it to the end
  Input in_;
  std::unique_ptr<Terminal> terminal_;
  Io io_;
  Screen screen_;
};

}  // namespace console
