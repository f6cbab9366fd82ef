#pragma once

#include <memory>
#include <string>

#include "console/input.hpp"
#include "console/io.hpp"
#include "console/output.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace console {

// Everything the dialogue talks to, wired together.
class Console {
 public:
  // Standard input and output with the platform's console.
  static Console standard();
  // A run on a fixed input text, with the text alone as output: for tests and fuzzers.
  static Console in_memory(std::string input);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Io& io() { return io_; }
  Screen& screen() { return screen_; }
  Output& output() { return out_; }

 private:
  Console(Input in, Output out, std::unique_ptr<Terminal> terminal)
      : in_(std::move(in)),
        out_(std::move(out)),
        terminal_(std::move(terminal)),
        io_(in_, out_, *terminal_),
        screen_(out_, *terminal_, io_) {}

  Input in_;
  Output out_;
  std::unique_ptr<Terminal> terminal_;
  Io io_;
  Screen screen_;
};

}  // namespace console
