#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "virtual_screen.hpp"

namespace support {

// When a byte of the output was written, as far as the reader can tell: after `not_before`, as
// the terminal had nothing to read until then, and by `by`, when it had been read.
struct Arrival {
  std::chrono::steady_clock::time_point not_before;
  std::chrono::steady_clock::time_point by;
};

// The calculator running in a real pseudo-terminal whose output is read by libvterm, as a
// person at the terminal would see it. Every wait is bounded.
//
// A wait on the screen answers the last keys typed (or the last signal or resize): it judges
// the screen only once the program has drawn something after them, so a screen that already
// held before the keys cannot pass it.
class TerminalSession {
 public:
  // A `command_line` runs the calculator through sh -c, with its path as $0, as a user's shell
  // runs a line that redirects it or changes its signals: exec "$0" <in >out.
  explicit TerminalSession(const std::vector<std::string>& environment = {}, int rows = 30,
                           int columns = 80, const std::string& command_line = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads output until the screen shows `text` somewhere (or on `row`), at most `seconds`.
  bool wait_for(std::string_view text, double seconds = 10);
  bool wait_for_row(int row, std::string_view text, double seconds = 10);
  // Reads output until `done`, a condition on what was drawn, holds, at most `seconds`.
  bool wait_until(const std::function<bool()>& done, double seconds = 10);
  // Reads output until `done`, a condition on the process or on the modes it set rather than on
  // the screen, holds, at most `seconds`; it needs nothing drawn after the keys.
  bool wait_for_process(const std::function<bool()>& done, double seconds = 10);
  // Reads output until the process has ended; its exit status, or 128 + signal, or -1 on time-out.
  int wait_exit(double seconds = 10);
  // How the process ended, as the wait status its shell got, once wait_exit has seen the end
  // (-1 before): WIFSIGNALED tells a signal's end from an exit with 128 + the signal's number.
  int wait_status() const { return wait_status_; }

  void type(std::string_view keys);
  // A key of libvterm's (a VTermKey) as the terminal sends it in the modes it is in now.
  void press(int key);
  // Types the parts `apart` one after the other, as a slow link delivers a key's bytes; returns
  // the longest time that actually passed between two parts.
  std::chrono::milliseconds type_apart(std::initializer_list<std::string_view> parts,
                                       std::chrono::milliseconds apart);
  void signal(int sig);
  // Text that the shell writes on the terminal while it has it (the program stopped, say).
  void shell_writes(std::string_view text);
  // Closes the terminal, as closing its window does. The stand-in shell traps the hang-up signal,
  // which the terminal sends it alone, so the program is not told.
  void hang_up();
  // A new window size, as when the user resizes the terminal's window; the terminal tells the
  // program's process group with SIGWINCH.
  void resize(int rows, int columns);

  // What the terminal shows.
  const VirtualScreen& seen() const { return seen_; }
  std::string row(int r) const { return seen_.row(r); }
  std::string screen() const { return seen_.screen(); }
  Cell cell(int row, int column) const { return seen_.cell(row, column); }
  // The foreground colour of what is written next, the echo of typed keys included.
  int pen_fg() const { return seen_.pen_fg(); }
  int cursor_row() const { return seen_.cursor_row(); }
  int cursor_column() const { return seen_.cursor_column(); }
  int rows() const { return seen_.rows(); }
  int columns() const { return seen_.columns(); }

  // The terminal's current modes, as the program left them.
  termios modes() const;
  // Its modes as the shell had set them before the program started, which it takes at once.
  const termios& shell_modes() const { return shell_modes_; }
  // Typed input that nobody has read, as the shell would read it once the program has ended.
  std::string unread_input() const;
  // Every byte the program has written so far.
  const std::string& raw() const { return raw_; }
  // When the byte at `offset` of raw() arrived.
  Arrival arrival(std::size_t offset) const;
  pid_t pid() const { return pid_; }

 private:
  bool read_some(int timeout_ms);
  bool read_until(const std::function<bool()>& done, double seconds);
  // Reads what is already there, so that only output after this point answers what comes next.
  void answer_from_here();

  int master_ = -1;
  int slave_ = -1;
  pid_t shell_ = -1;  // stands in for the user's shell
  pid_t pid_ = -1;    // the calculator
  int exit_status_ = -1;
  int wait_status_ = -1;
  int job_pipe_ = -1;  // from the shell: the job's process id, then its wait status
  termios shell_modes_{};
  VirtualScreen seen_;
  std::string raw_;
  std::size_t answered_from_ = 0;  // the size of raw_ when the last keys went in
  std::chrono::steady_clock::time_point quiet_until_;      // nothing to read before this
  std::vector<std::pair<std::size_t, Arrival>> arrivals_;  // where each read ended, and when
};

// A step of a test that draws the window again: the window made `columns` wide, where that is
// more than 0, or else `keys` typed.
void resize_or_type(TerminalSession& t, int columns, std::string_view keys);

// Waits for the main menu, drawn whole after the title, at most `seconds`.
bool reach_main_menu(TerminalSession& t, double seconds = 10);

// From the start: the main menu, then an addition, and waits for its first prompt.
bool start_addition(TerminalSession& t);

// Answers the exit question, which the keys typed last have asked, with T and `enter`: the run's
// exit status, or -1 when the question did not show on its row or the run did not end.
int answer_exit_question_yes(TerminalSession& t, std::string_view enter = "\n");

// Whether the program reads the terminal key by key, without its line discipline: once a screen
// shows, only the key wait does so (the line editor of the entries does too, while an entry reads).
bool reads_key_by_key(const TerminalSession& t);

// Types `keys`, which end in a division by zero, and waits for its message and for the key wait
// after it; false when either does not come.
bool reach_key_wait_after_division_by_zero(TerminalSession& t, std::string_view keys = "4\n1\n0\n");

// A run typed at a shell in the terminal as `liczydlak <answers >out`: its exit status (-1 when
// it did not end within `seconds`) and what it wrote into the file.
struct RunBetweenFiles {
  int exit_status = -1;
  std::string output;
};
RunBetweenFiles run_between_files(const std::string& answers, double seconds = 10);

}  // namespace support
