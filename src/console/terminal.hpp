#pragma once

#include <memory>

#include "console/output/output.hpp"

namespace console {

// Carries out the screen's operations on a platform's console: the attribute of text written from
// now on (bits 0-3 the foreground colour, bits 4-7 the background, in the blue-green-red-bright
// numbering), blanking the visible window, the title pauses and the key wait. Text itself always
// goes through Output; each operation acts after everything written before it.
class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual void attribute(Output& out, unsigned attr) = 0;
  virtual void clear(Output& out, unsigned fill_attr) = 0;
  virtual void pause(Output& out, unsigned milliseconds) = 0;
  virtual void key_wait(Output& out) = 0;
  // Ends the run: what the terminal is to get back goes with the last output.
  virtual void end(Output&) {}
};

// Stands for no console at all: the text alone, no pauses, and a key wait that returns at once.
class TextOnly final : public Terminal {
 public:
  void attribute(Output&, unsigned) override {}
  void clear(Output&, unsigned) override {}
  void pause(Output&, unsigned) override {}
  void key_wait(Output&) override {}
};

// Sets up the console of the platform this program was built for, on standard output.
std::unique_ptr<Terminal> platform_terminal();
// Gives the cells a character takes on that console.
int platform_cell_width(wchar_t c);

}  // namespace console
