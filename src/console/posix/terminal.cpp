// Implements the console on a POSIX terminal: colours and clears as terminfo escape sequences in
// the output text, pauses with nanosleep, and the key wait read from the controlling terminal in
// modes of its own, so that the standard input buffer is left alone.
#include "console/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <cwchar>
#include <string>
#include <utility>

#include "console/descriptors.hpp"
#include "console/posix/keys.hpp"
#include "console/posix/line_drawing.hpp"
#include "console/posix/own_modes.hpp"
#include "console/posix/painter.hpp"
#include "console/posix/terminal_record.hpp"
#include "console/posix/window_size.hpp"

namespace console {

namespace {

// Turns a palette colour into ECMA-48's number: the palette numbers blue at bit 0 and red at bit 2,
// ECMA-48 the other way round.
unsigned ecma_colour(unsigned colour) {
  return ((colour & 1u) << 2) | (colour & 2u) | ((colour & 4u) >> 2) | (colour & 8u);
}

// The cursor's colour is given by name, not by palette index: the sixteen colours as xterm's
// palette has them, in ECMA-48's numbering.
constexpr const char* colour_names[] = {
    "rgb:00/00/00", "rgb:cd/00/00", "rgb:00/cd/00", "rgb:cd/cd/00", "rgb:00/00/ee", "rgb:cd/00/cd",
    "rgb:00/cd/cd", "rgb:e5/e5/e5", "rgb:7f/7f/7f", "rgb:ff/00/00", "rgb:00/ff/00", "rgb:ff/ff/00",
    "rgb:5c/5c/ff", "rgb:ff/00/ff", "rgb:00/ff/ff", "rgb:ff/ff/ff"};

// Gives, where the entry can set the cursor's colour (Cs) and give the terminal its own back (Cr),
// for each foreground what sets the cursor to it. Some terminals draw the cursor in the colour of
// the text in its cell, which in an erased cell is their default foreground: often the very grey of
// the program's background. Kept for the whole run, as the signal handlers give it back.
const std::array<TerminalSetting, 16>& cursor_colours() {
  static const std::array<TerminalSetting, 16> colours = [] {
    std::array<TerminalSetting, 16> settings;
    const Terminfo& entry = terminal_record().entry;
    if (entry.set_cursor.empty() || entry.reset_cursor.empty()) return settings;
    for (std::size_t c = 0; c < settings.size(); ++c) {
      settings[c] = {with_parameter(entry.set_cursor, colour_names[c]), entry.reset_cursor};
    }
    return settings;
  }();
  return colours;
}

class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(bool on_terminal) : on_terminal_(on_terminal), record_(terminal_record()) {
    if (on_terminal_) normal_keys_ = record_.entry.rmkx;
  }

  // Sets the attribute where the program colours. It is called for every colour change of a
  // scripted run too, where it must cost no more than the test: the building of the sequence stays
  // out of line.
  void attribute(Output& out, unsigned attr) override {
    if (record_.colours) out.colour(colour_change(attr));
  }

  // Gives the terminal its own cursor back with the run's last output, in the same write.
  void end(Output& out) override {
    if (cursor_ == nullptr) return;
    out.draw(cursor_->give_back);
    setting_in_force(nullptr);
  }

  // Clears the window: with the fill colours current, the terminal blanks the window in them, or
  // the blanks are painted in them. The cursor's place is known from there on only after a real
  // clear. The first clear begins the program's screen: there the cursor keys and the keypad are
  // put in the normal mode, which a full-screen program killed before it could reset them leaves in
  // the other.
  void clear(Output& out, unsigned) override {
    if (!on_terminal_) return;
    const Window window = record_.entry.clear.empty() ? Window{} : window_size();
    out.clear(std::exchange(normal_keys_, {}) + painter().clear(window), window,
              [](Window shown, int column) { return painter().scrolled_row(shown, column); });
  }

  // Pauses for `milliseconds`. A stop or a resize meanwhile has the window drawn again at once; the
  // pause goes on.
  void pause(Output& out, unsigned milliseconds) override {
    if (!on_terminal_) return;
    out.flush();
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
      redraw_after_signal(out);
    }
  }

  // Waits for a key, only where its message shows: with standard output in a file, a wait at the
  // terminal would look like a hang.
  void key_wait(Output& out) override {
    out.flush();
    if (!isatty(STDOUT_FILENO)) return;
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;  // no controlling terminal: nobody to press a key
    {
      OwnModes modes(tty);
      // Draws now a resize that came before the program listened for one here, since the screen was
      // drawn: its signal may have gone by unheard.
      if (draw_window_again_if_resized(out, painter(), window_to_draw())) out.flush();
      PressedKey key;
      read_key(tty, key, [&out] { redraw_after_signal(out); });
    }
    ::close(tty);
  }

 private:
  [[gnu::noinline]] std::string colour_change(unsigned attr) {
    const unsigned foreground = ecma_colour(attr & 15u);
    std::string sequence;
    // Starts each change from sgr0, so that no text after a bright one stays bold, whichever change
    // the line editor draws a row again from.
    const Terminfo& entry = record_.entry;
    if (record_.bold_for_bright) {
      sequence = entry.sgr0;
      if ((foreground & 8u) != 0) sequence += entry.bold;
    }
    const unsigned palette = record_.palette;
    sequence +=
        with_parameter(entry.setaf, static_cast<int>(foreground & palette)) +
        with_parameter(entry.setab, static_cast<int>(ecma_colour((attr >> 4) & 15u) & palette));
    return sequence + cursor_in(foreground);
  }

  // Sets the cursor in the colour of the text, as the Windows console draws it.
  std::string cursor_in(unsigned colour) {
    const TerminalSetting& wanted = cursor_colours()[colour];
    if (wanted.make.empty() || &wanted == cursor_) return {};
    cursor_ = &wanted;
    setting_in_force(cursor_);
    return wanted.make;
  }

  // Draws the window again whole where a signal asks for it.
  static void redraw_after_signal(Output& out) {
    if (!OwnModes::window_to_draw_again()) return;
    draw_window_again(out, painter(), window_to_draw());
    out.flush();
  }

  bool on_terminal_;
  const TerminalRecord& record_;
  std::string normal_keys_;                  // until the first clear
  const TerminalSetting* cursor_ = nullptr;  // the cursor's colour, once set
};

}  // namespace

bool input_ready(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) != 0;  // an error also means read() will not block
}

void wait_writable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  ::poll(&p, 1, -1);
}

bool reader_went_away(int error) {
  return error == EPIPE;
}

// Tells a hang-up from a disk's error by asking the terminal: a terminal that hung up fails every
// write and every question about it with EIO; a disk's I/O error leaves its file no terminal.
void end_if_terminal_hung_up(int error) {
  termios modes{};
  if (error == EIO && tcgetattr(STDOUT_FILENO, &modes) != 0 && errno == EIO) end_as_hang_up();
}

std::unique_ptr<Terminal> platform_terminal() {
  return std::make_unique<PosixTerminal>(set_up_output_terminal());
}

int platform_cell_width(wchar_t c) {
  return wcwidth(c);
}

}  // namespace console
