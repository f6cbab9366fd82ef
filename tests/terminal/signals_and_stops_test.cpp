// Signals and stops at a real terminal: a signal that ends the run, wherever it waits, and Ctrl-C
// give the shell its terminal modes back; signals the shell ignored stay ignored; a stop (Ctrl-Z,
// SIGTSTP) gives the shell its modes, and once continued the run goes on where it stopped, with
// its window drawn again. A resize's signal interrupts a write, which goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "pipe_run.hpp"
#include "process_checks.hpp"
#include "skips.hpp"
#include "terminal_session.hpp"
#include "tmux_session.hpp"

namespace {

using namespace support;

// The start of the title's first row.
constexpr const char* title_top = "X    XXX  XXXX";

bool line_modes(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

// What a shell writes while the program is stopped, and then as it is brought back with fg.
constexpr const char* shells_job_lines = "\r\n[1]+  Stopped    liczydlak\r\n$ fg\r\nliczydlak\r\n";

// Continues the stopped program once the shell has written its lines below the entry on `row`,
// and waits until the program has drawn its window again: the entry as `shown`, and the shell's
// lines gone.
bool continued_and_drawn_again(TerminalSession& t, int row, const std::string& shown) {
  t.shell_writes(shells_job_lines);
  t.signal(SIGCONT);
  return t.wait_until(
      [&] { return t.row(row) == shown && t.screen().find("Stopped") == std::string::npos; });
}

TEST(SignalsAndStops, SignalDuringTheKeyWaitRestoresTheModes) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    TerminalSession t;
    const termios& before = t.shell_modes();
    ASSERT_TRUE(reach_main_menu(t));
    ASSERT_TRUE(reach_key_wait_after_division_by_zero(t));
    t.signal(sig);
    EXPECT_EQ(t.wait_exit(), 128 + sig) << "signal " << sig;
    EXPECT_TRUE(same_modes(t.modes(), before)) << "signal " << sig;
  }
}

TEST(SignalsAndStops, StopAndContinueDuringTheKeyWait) {
  SKIP_UNDER_A_TRACER();
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(reach_main_menu(t));
  ASSERT_TRUE(reach_key_wait_after_division_by_zero(t));
  t.signal(SIGTSTP);
  // A working shell meanwhile; continued only once stopped, as a shell's fg does: a SIGCONT that
  // came before the stop would leave the program stopped.
  ASSERT_TRUE(
      t.wait_for_process([&] { return line_modes(t.modes()) && process_state(t.pid()) == 'T'; }));
  t.signal(SIGCONT);
  ASSERT_TRUE(
      t.wait_for_process([&] { return reads_key_by_key(t); }));  // the wait is taken up again
  t.type("k");
  EXPECT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  t.type("8\n");
  EXPECT_EQ(answer_exit_question_yes(t), 0);
  EXPECT_TRUE(same_modes(t.modes(), before));
}

TEST(SignalsAndStops, SignalDuringTheOtherWaitsLeavesTheModesAsTheyWere) {
  struct {
    const char* wait;
    const char* keys;   // typed once the main menu shows
    const char* shown;  // on the screen once the wait has begun
  } const waits[] = {
      {"title pause", nullptr, title_top},
      {"choice entry", "", "8. Wyjscie"},
      {"number entry", "1\n", "Podaj pierwszy skladnik:"},
      {"Enter wait", "1\n2\n3\n", "nacisnij ENTER"},
      {"answer entry", "8\n", "Czy chcesz wylaczyc program? (T/N)"},
  };
  for (const auto& w : waits) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      TerminalSession t;
      const termios& before = t.shell_modes();
      if (w.keys != nullptr) {
        ASSERT_TRUE(reach_main_menu(t));
        t.type(w.keys);
      }
      ASSERT_TRUE(t.wait_for(w.shown)) << w.wait;
      t.signal(sig);
      EXPECT_EQ(t.wait_exit(), 128 + sig) << w.wait << ", signal " << sig;
      EXPECT_TRUE(same_modes(t.modes(), before)) << w.wait << ", signal " << sig;
      if (w.keys == nullptr) {
        EXPECT_EQ(t.screen().find("by Pirmon54"), std::string::npos);  // it came during the title
      }
    }
  }
}

// Each line gives the shell's modes back at its end, so that what reads the terminal next (the
// key wait, the next line) keeps the shell's modes, not the program's, for the shell; a shell that
// does not set its own again after a job (dash) would be left without its echo.
TEST(SignalsAndStops, CtrlCAfterTheKeyWaitLeavesTheShellsModes) {
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(reach_main_menu(t));
  ASSERT_TRUE(reach_key_wait_after_division_by_zero(t));
  t.type("\n");
  ASSERT_TRUE(t.wait_for_row(0, "Jakie dzialanie chcesz wykonac ?"));
  ASSERT_TRUE(t.wait_for_process([&] { return reads_key_by_key(t); }));  // the menu's entry
  t.type("\x03");
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(line_modes(t.modes())) << "the shell is left without its line or its echo";
  EXPECT_TRUE(same_modes(t.modes(), before));
}

TEST(SignalsAndStops, StopAndContinueDuringANumberEntry) {
  SKIP_UNDER_A_TRACER();
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(start_addition(t));
  t.type("\x1a");  // the suspend key
  ASSERT_TRUE(t.wait_for_process([&] { return process_state(t.pid()) == 'T'; }));
  EXPECT_TRUE(same_modes(t.modes(), before));  // the shell gets the terminal as it was
  t.signal(SIGCONT);
  t.type("2\n3\n");  // the entry reads on where it stopped
  EXPECT_TRUE(t.wait_for("Suma wynosi 5.000000"));
}

// A terminal that has stopped reading (a stalled link) holds up a long paste's output; a resize
// meanwhile interrupts the write, which then goes on. The second resize comes once the first has
// been taken and the program waits in a write again: that write has written nothing yet, so the
// signal interrupts it before it wrote a byte.
TEST(SignalsAndStops, AWriteInterruptedByASignalGoesOn) {
  TerminalSession t;
  ASSERT_TRUE(reach_main_menu(t));
  std::string paste;
  for (int i = 0; i < 1000; ++i) paste += "9\n\n";  // an invalid choice and Enter, again and again
  t.type(paste + whole_session);
  for (int resize = 0; resize < 2; ++resize) {
    ASSERT_TRUE(look_until([&] { return waits_in_write(t.pid()); }, 10))
        << "the output did not stall";
    kill(t.pid(), SIGWINCH);
    ASSERT_TRUE(look_until([&] { return !signal_pending(t.pid(), SIGWINCH); }, 10));
  }
  EXPECT_EQ(t.wait_exit(), 0) << "a write interrupted by a resize ended the run\n" << t.screen();
}

TEST(SignalsAndStops, CtrlCWhileEditingEndsTheRunAndGivesTheModesBack) {
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(start_addition(t));
  t.type("12\x03");
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(same_modes(t.modes(), before));
}

TEST(SignalsAndStops, SignalsTheShellIgnoredStayIgnored) {
  TerminalSession t({}, 30, 80, "trap '' INT QUIT TSTP; exec \"$0\"");
  ASSERT_TRUE(start_addition(t));
  std::string line = "Podaj pierwszy skladnik: ";
  // Each key once the digit before it is read: the terminal drops what is unread at a signal key.
  for (const char* keys : {"1\x03", "2\x1c", "3\x1a"}) {  // Ctrl-C, Ctrl-\\, Ctrl-Z
    t.type(std::string(1, keys[0]));
    line += keys[0];
    ASSERT_TRUE(t.wait_for_row(1, line));
    t.type(keys + 1);
  }
  t.type("\n0\n");
  EXPECT_TRUE(t.wait_for("Suma wynosi 123.000000")) << t.screen();
}

TEST(SignalsAndStops, CtrlZStopsAndContinuingShowsThePartTypedLine) {
  SKIP_UNDER_A_TRACER();
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(start_addition(t));
  t.type("12");
  ASSERT_TRUE(t.wait_for_row(1, "Podaj pierwszy skladnik: 12"));
  t.type("\x1a");
  ASSERT_TRUE(t.wait_for_process([&] { return process_state(t.pid()) == 'T'; }));
  EXPECT_TRUE(same_modes(t.modes(), before));
  // Shown again at once, in place and once.
  ASSERT_TRUE(continued_and_drawn_again(t, 1, "Podaj pierwszy skladnik: 12")) << t.screen();
  t.type("3\n0\n");
  ASSERT_TRUE(t.wait_for("Suma wynosi 123.000000"));
  EXPECT_EQ(t.row(1), "Podaj pierwszy skladnik: 123") << t.screen();
}

TEST(SignalsAndStops, ASecondCtrlZAtTheSameEntryGivesTheTerminalBackToo) {
  SKIP_UNDER_A_TRACER();
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(start_addition(t));
  for (const char* stop : {"the first Ctrl-Z", "the second Ctrl-Z"}) {
    SCOPED_TRACE(stop);
    t.type("\x1a");
    ASSERT_TRUE(t.wait_for_process([&] { return process_state(t.pid()) == 'T'; }));
    EXPECT_TRUE(same_modes(t.modes(), before)) << "the shell got the terminal without its modes";
    ASSERT_TRUE(continued_and_drawn_again(t, 1, "Podaj pierwszy skladnik:")) << t.screen();
  }
  t.type("2\n3\n");
  EXPECT_TRUE(t.wait_for("Suma wynosi 5.000000"));
}

// A Ctrl-Z typed as the program is continued, again and again: each stop gives the shell its
// modes, however near the continue it comes.
TEST(SignalsAndStops, ACtrlZTypedAsTheRunIsContinuedStopsItWithTheShellsModes) {
  SKIP_UNDER_A_TRACER();
  TerminalSession t;
  const termios& before = t.shell_modes();
  ASSERT_TRUE(start_addition(t));
  t.type("\x1a");
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(t.wait_for_process([&] { return process_state(t.pid()) == 'T'; }));
    ASSERT_TRUE(same_modes(t.modes(), before)) << "the shell got the terminal without its modes";
    t.signal(SIGCONT);
    t.type("\x1a");
  }
}

// A window that runs the program with no job-control shell (tmux's own command for its pane, ssh
// with a command) has no one to continue it: the stop is dropped, and the program must go on
// reading key by key, not in the shell's modes it gave the terminal for the stop.
TEST(SignalsAndStops, ACtrlZWhereNoShellCouldContinueTheProgramLeavesItReadingKeys) {
  TmuxSession t(24, 80);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("8. Wyjscie") != std::string::npos; }));
  t.type("1\r12");
  ASSERT_TRUE(t.wait_until([&] { return t.screen().find("skladnik: 12") != std::string::npos; }));
  t.type("\x1a");
  t.type("3");
  EXPECT_TRUE(t.wait_until([&] {
    return t.screen().find("skladnik: 123") != std::string::npos && !line_modes(t.modes());
  })) << "the terminal left in the shell's modes";
  t.type("\r0\r");
  EXPECT_TRUE(
      t.wait_until([&] { return t.screen().find("Suma wynosi 123.000000") != std::string::npos; }));
}

// Ctrl-Z during the title: the shell has its modes while the program is stopped, and once it is
// continued the window is drawn again, the title goes on and the entries read keys as ever.
TEST(SignalsAndStops, AStopDuringTheTitleGivesTheShellItsModes) {
  SKIP_UNDER_A_TRACER();
  TerminalSession t;
  ASSERT_TRUE(t.wait_for_row(0, title_top));
  t.type("\x1a");
  EXPECT_TRUE(t.wait_for_process([&] {
    return process_state(t.pid()) == 'T' && same_modes(t.modes(), t.shell_modes());
  })) << "stopped during the title, the program left the terminal in its own modes";
  t.shell_writes(shells_job_lines);
  t.signal(SIGCONT);
  ASSERT_TRUE(reach_main_menu(t)) << t.screen();
  // The window is what it would be with no stop: the shell's lines are gone, the title whole.
  TerminalSession fresh;
  ASSERT_TRUE(reach_main_menu(fresh));
  EXPECT_EQ(t.screen(), fresh.screen());
  EXPECT_EQ(t.cursor_row(), fresh.cursor_row());
  t.type("8");
  EXPECT_TRUE(t.wait_for_row(24, "8")) << t.screen();
  t.type("\r");
  EXPECT_EQ(answer_exit_question_yes(t, "\r"), 0);
  EXPECT_TRUE(same_modes(t.modes(), t.shell_modes()));
}

}  // namespace
