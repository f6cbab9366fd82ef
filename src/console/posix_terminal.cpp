// The console on a POSIX terminal: colours and clears as terminfo escape sequences in the output
// text, pauses with nanosleep, and the key wait read from the controlling terminal in
// non-canonical mode, so that the standard input buffer is left alone.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include "console/descriptors.hpp"
#include "console/terminal.hpp"

#define NCURSES_NOMACROS
#include <term.h>

namespace console {

namespace {

// The palette numbers blue at bit 0 and red at bit 2; ECMA-48 the other way round.
unsigned ecma_colour(unsigned colour) {
  return ((colour & 1u) << 2) | (colour & 2u) | ((colour & 4u) >> 2) | (colour & 8u);
}

std::string capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string with_parameter(const std::string& cap, unsigned n) {
  if (cap.empty()) return {};
  return tiparm(cap.c_str(), static_cast<int>(n));
}

// --- The key wait and the signals that may arrive during it ---

int tty_fd = -1;
termios saved_modes;
termios key_modes;
constexpr int leaving_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous[NSIG];

void on_leaving_signal(int sig) {
  tcsetattr(tty_fd, TCSANOW, &saved_modes);
  signal(sig, SIG_DFL);
  raise(sig);  // delivered once the handler returns: the program ends as the signal would
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  tcsetattr(tty_fd, TCSANOW, &saved_modes);
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here; execution goes on below after SIGCONT
  signal(SIGTSTP, on_stop_signal);
  tcsetattr(tty_fd, TCSANOW, &key_modes);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  tcsetattr(tty_fd, TCSANOW, &key_modes);
  errno = saved_errno;
}

void install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, &previous[sig]);
}

void uninstall(int sig) {
  sigaction(sig, &previous[sig], nullptr);
}

// One byte that follows within a moment, as the rest of a key's sequence does.
bool next_byte(unsigned char& c) {
  pollfd p{tty_fd, POLLIN, 0};
  return ::poll(&p, 1, 50) == 1 && ::read(tty_fd, &c, 1) == 1;
}

// Takes the rest of a key that sends several bytes: escape sequences (ESC [ ... final,
// ESC O x, ESC x) and UTF-8 characters.
void rest_of_key(unsigned char first) {
  unsigned char c = 0;
  if (first == 0x1b) {
    if (!next_byte(c)) return;
    if (c == 'O') {
      next_byte(c);
    } else if (c == '[') {
      while (next_byte(c) && !(c >= 0x40 && c <= 0x7e)) {
      }
    }
  } else if (first >= 0xc0) {
    const int more = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : 1;
    for (int i = 0; i < more && next_byte(c); ++i) {
    }
  }
}

void read_one_key() {
  unsigned char c = 0;
  ssize_t n;
  do {
    n = ::read(tty_fd, &c, 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1) rest_of_key(c);
}

class PosixTerminal final : public Terminal {
 public:
  PosixTerminal(bool on_terminal, bool colours)
      : on_terminal_(on_terminal), colours_(colours && on_terminal) {
    if (!on_terminal_) return;
    setaf_ = capability("setaf");
    setab_ = capability("setab");
    clear_ = capability("clear");
    palette_ = tigetnum(const_cast<char*>("colors")) >= 16 ? 15u : 7u;
  }

  void attribute(Output& out, unsigned attr) override {
    if (!colours_) return;
    out.write(with_parameter(setaf_, ecma_colour(attr & 15u) & palette_));
    out.write(with_parameter(setab_, ecma_colour((attr >> 4) & 15u) & palette_));
  }

  // With the fill colours current, the terminal blanks the window in them.
  void clear(Output& out, unsigned) override {
    if (on_terminal_) out.write(clear_);
  }

  void pause(Output& out, unsigned milliseconds) override {
    if (!on_terminal_) return;
    out.flush();
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

  void key_wait(Output& out) override {
    out.flush();
    tty_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_fd < 0) return;  // no controlling terminal: nobody to press a key
    if (tcgetattr(tty_fd, &saved_modes) == 0) {
      key_modes = saved_modes;
      key_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      key_modes.c_cc[VMIN] = 1;
      key_modes.c_cc[VTIME] = 0;
      for (int sig : leaving_signals) install(sig, on_leaving_signal);
      install(SIGTSTP, on_stop_signal);
      install(SIGCONT, on_continue);
      tcsetattr(tty_fd, TCSANOW, &key_modes);  // TCSANOW keeps what was typed ahead
      read_one_key();
      tcsetattr(tty_fd, TCSANOW, &saved_modes);
      for (int sig : leaving_signals) uninstall(sig);
      uninstall(SIGTSTP);
      uninstall(SIGCONT);
    } else {
      read_one_key();
    }
    ::close(tty_fd);
    tty_fd = -1;
  }

 private:
  bool on_terminal_;
  bool colours_;
  std::string setaf_, setab_, clear_;
  unsigned palette_ = 7;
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

std::unique_ptr<Terminal> platform_terminal() {
  const char* term = std::getenv("TERM");
  const char* no_color = std::getenv("NO_COLOR");
  int error = 0;
  const bool on_terminal = isatty(STDOUT_FILENO) && term != nullptr &&
                           std::string(term) != "dumb" &&
                           setupterm(nullptr, STDOUT_FILENO, &error) == 0;
  const bool colours = no_color == nullptr || *no_color == '\0';
  return std::make_unique<PosixTerminal>(on_terminal, colours);
}

}  // namespace console
