#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <functional>
#include <string>

namespace console {

// Holds the terminal on `fd` in modes of the program's own while it reads keys itself: no line
// discipline and no echo. The shell gets its modes back at the end, before a signal ends the
// program and while the program is stopped; once it is continued the program's modes are set again.
// Signals that arrive meanwhile interrupt the read in hand, so that the reader can tell. A holder
// made while another lives takes the terminal over from it and hands it back at its end.
class OwnModes {
 public:
  explicit OwnModes(int fd);
  ~OwnModes();
  OwnModes(const OwnModes&) = delete;
  OwnModes& operator=(const OwnModes&) = delete;

  // Tells whether the window is to be drawn again whole, and forgets what the signals told: after
  // a stop the shell has had the terminal, and after a resize its rows are the terminal's idea.
  // During a drag only once the last size has come, which no further resize signalled already
  // follows.
  static bool window_to_draw_again();

  // Holds what the signal handlers reach of the holder of the moment.
  struct Modes {
    int fd = -1;
    termios shells{};
    termios programs{};
  };

 private:
  static constexpr std::size_t handled_signals = 7;

  Modes modes_;                   // no descriptor where there was no terminal to hold
  const Modes* outer_ = nullptr;  // the holder this one took the terminal over from
  std::array<struct sigaction, handled_signals> previous_{};  // the handlers it found
};

// Holds a setting of the terminal on standard output beyond its modes (the cursor's colour): the
// bytes that make it and those that give the terminal its own back.
struct TerminalSetting {
  std::string make;
  std::string give_back;
};
// Records that from now on `setting` is in force (the caller writes it to standard output), or none
// for nullptr; it must live to the end of the run. The terminal gets its own back before a signal
// ends the run, at a stop (and the setting is made again once the program is continued), and at the
// end.
void setting_in_force(const TerminalSetting* setting);

// Ends the run as the hang-up signal does by default, with the shell's modes and the terminal's
// own settings given back as far as a terminal that is gone takes them.
[[noreturn]] void end_as_hang_up();

// Reads one byte from `fd`, waiting as long as it takes, and returns it (0-255), or input_ended at
// the end of the input or on an error. `interrupted` is called before the wait and after every
// signal that ends it, and the wait goes on.
constexpr int input_ended = -1;
constexpr int no_byte = -2;
int read_byte(int fd, const std::function<void()>& interrupted);
// Reads the byte that `fd` holds now, or gives no_byte where it holds none; input_ended as above. A
// stop typed just after a byte came flushes the terminal's input: in the program's modes the read
// then returns with nothing instead of waiting for the next key.
int byte_if_ready(int fd);

}  // namespace console
