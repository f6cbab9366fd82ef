#include "console/posix/own_modes.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace console {

namespace {

// The state kept at file level is what the signal handlers reach, and no more: the modes of the
// holder of the moment, what the signals told, whether a stop is under way, and the setting in
// force. Each is read and written whole.
std::atomic<const OwnModes::Modes*> holder{nullptr};
volatile std::sig_atomic_t was_continued = 0;
volatile std::sig_atomic_t was_resized = 0;
// Set while the stop's default is in force, from a stop until the continue takes it back.
volatile std::sig_atomic_t stopping = 0;
std::atomic<const TerminalSetting*> in_force{nullptr};
static_assert(std::atomic<const OwnModes::Modes*>::is_always_lock_free);
static_assert(std::atomic<const TerminalSetting*>::is_always_lock_free);

// The signals the reader wants to hear of.
constexpr int told_signals[] = {SIGTSTP, SIGCONT, SIGWINCH};

void write_out(const std::string& bytes) {
  if (::write(STDOUT_FILENO, bytes.data(), bytes.size()) < 0) {
    // A terminal that is gone takes nothing; there is nobody to tell.
  }
}

void give_setting_back() {
  if (const TerminalSetting* setting = in_force.load()) write_out(setting->give_back);
}

void make_setting_again() {
  if (const TerminalSetting* setting = in_force.load()) write_out(setting->make);
}

// Installs `handler` for `sig` without SA_RESTART: the read in hand returns with EINTR and its
// reader sees what happened. A stop waits while the continue's handler runs, so that it finds its
// own handler again.
void install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  if (sig == SIGCONT) sigaddset(&action.sa_mask, SIGTSTP);
  sigaction(sig, &action, nullptr);
}

void shells_modes() {
  if (const OwnModes::Modes* modes = holder.load()) tcsetattr(modes->fd, TCSANOW, &modes->shells);
}

void programs_modes() {
  if (const OwnModes::Modes* modes = holder.load()) {
    tcsetattr(modes->fd, TCSANOW, &modes->programs);
  }
}

void on_leaving_signal(int sig) {
  shells_modes();
  give_setting_back();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered once the handler returns: the program ends as the signal would
}

void on_stop_signal(int);

// Makes the terminal the program's own again after a stop: the stop's handler first, since with the
// default in force a Ctrl-Z typed as the program goes on would stop it in its own modes and leave
// the shell a terminal that neither echoes nor edits; then its modes and its setting.
void take_the_terminal_again() {
  if (stopping != 0) {
    install(SIGTSTP, on_stop_signal);
    stopping = 0;
  }
  programs_modes();
  make_setting_again();
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  shells_modes();
  give_setting_back();
  stopping = 1;
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here; SIGCONT's handler takes the terminal again
  // Takes the terminal again where the program is still stopping: the stop was dropped, as it is
  // where no shell could continue the program (a window that runs it without a job-control shell).
  // It goes on as if no key had been typed.
  if (stopping != 0) take_the_terminal_again();
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  take_the_terminal_again();
  was_continued = 1;
  errno = saved_errno;
}

void on_resize(int) {
  was_resized = 1;
}

// Tells whether reads of `fd` are refused: a job in the background that ignores or blocks SIGTTIN
// (`blocked` holds what it blocks) gets nothing from its terminal, and every read fails at once.
// Nothing else would tell, as the terminal's input never shows as ready for it to read.
bool reads_refused(int fd, const sigset_t& blocked) {
  const OwnModes::Modes* modes = holder.load();
  if (modes == nullptr || fd != modes->fd) return false;
  const pid_t foreground = tcgetpgrp(fd);
  if (foreground < 0 || foreground == getpgrp()) return false;
  struct sigaction ttin {};
  sigaction(SIGTTIN, nullptr, &ttin);
  return ttin.sa_handler == SIG_IGN || sigismember(&blocked, SIGTTIN) == 1;
}

bool take(volatile std::sig_atomic_t& flag) {
  const bool set = flag != 0;
  flag = 0;
  return set;
}

// The signals a holder handles, in the order previous_ keeps the handlers it found.
constexpr int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

void (*handler_of(int sig))(int) {
  switch (sig) {
    case SIGTSTP:
      return on_stop_signal;
    case SIGCONT:
      return on_continue;
    case SIGWINCH:
      return on_resize;
    default:
      return on_leaving_signal;
  }
}

}  // namespace

OwnModes::OwnModes(int fd) {
  static_assert(std::size(handled) == handled_signals);
  if (tcgetattr(fd, &modes_.shells) != 0) return;  // not a terminal: nothing to hold
  modes_.fd = fd;
  modes_.programs = modes_.shells;
  modes_.programs.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // Lets a read return at once, with nothing where the terminal has flushed what a wait saw come.
  modes_.programs.c_cc[VMIN] = 0;
  modes_.programs.c_cc[VTIME] = 0;
  // Forgets what signals told before: it is no news for a terminal taken on as it is.
  was_continued = 0;
  was_resized = 0;
  outer_ = holder.exchange(&modes_);  // before the handlers, which reach it
  for (std::size_t i = 0; i < handled_signals; ++i) {
    const int sig = handled[i];
    sigaction(sig, nullptr, &previous_[i]);
    // Leaves a signal that the shell had ignored (nohup, a script's background job, trap '')
    // ignored; a continue and a resize concern the program alone.
    const bool programs_own = sig == SIGCONT || sig == SIGWINCH;
    if (programs_own || previous_[i].sa_handler != SIG_IGN) install(sig, handler_of(sig));
  }
  tcsetattr(fd, TCSANOW, &modes_.programs);  // TCSANOW keeps what was typed ahead
}

OwnModes::~OwnModes() {
  if (modes_.fd < 0) return;
  tcsetattr(modes_.fd, TCSANOW, &modes_.shells);
  for (std::size_t i = 0; i < handled_signals; ++i) sigaction(handled[i], &previous_[i], nullptr);
  holder = outer_;
}

bool OwnModes::window_to_draw_again() {
  const bool continued = take(was_continued);
  const bool resized = take(was_resized);
  sigset_t pending;
  const bool resize_pending = sigpending(&pending) == 0 && sigismember(&pending, SIGWINCH) == 1;
  return (continued || resized) && !resize_pending;
}

void setting_in_force(const TerminalSetting* setting) {
  [[maybe_unused]] static const int given_back_at_exit = std::atexit(give_setting_back);
  in_force = setting;
}

void end_as_hang_up() {
  shells_modes();
  give_setting_back();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // as the shell would report it, should the signal be held off
}

int read_byte(int fd, const std::function<void()>& interrupted) {
  // Lets the signals the reader wants to hear of in only while it waits, so that one that comes
  // just before the wait still ends it.
  sigset_t told;
  sigemptyset(&told);
  for (int sig : told_signals) sigaddset(&told, sig);
  sigset_t waiting;
  for (;;) {
    sigprocmask(SIG_BLOCK, &told, &waiting);
    if (interrupted) interrupted();
    if (reads_refused(fd, waiting)) {
      sigprocmask(SIG_SETMASK, &waiting, nullptr);
      return input_ended;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = ppoll(&p, 1, nullptr, &waiting);
    sigprocmask(SIG_SETMASK, &waiting, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return input_ended;
    if (const int c = byte_if_ready(fd); c != no_byte) return c;
  }
}

int byte_if_ready(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) != 1) return no_byte;
  unsigned char c = 0;
  const ssize_t n = ::read(fd, &c, 1);
  if (n == 1) return c;
  // Gives no_byte where the byte is gone since it came: the terminal flushed it, as it does when a
  // stop is typed. Elsewhere, as at a terminal that hung up, nothing to read is the end.
  if ((n == 0 && (p.revents & POLLHUP) == 0 && isatty(fd)) || (n < 0 && errno == EINTR)) {
    return no_byte;
  }
  return input_ended;
}

}  // namespace console
