"""One emulator on a display of its own, running the calculator from an interactive shell once
its window has its size, and everything a person does to it: keys, resizes, Ctrl-Z and fg."""

import fcntl
import os
import shlex
import shutil
import signal
import struct
import tempfile
import termios
import time

import ssh_server
from run_support import (MARKER, CannotJudge, Failed, io_counts, parent, processes_marked, stopped,
                         tail, wait_for, waits_for_input)
from scenarios import Key
from wayland_display import WaylandDisplay
from window_checks import Picture, cursor_colour
from x_display import XDisplay

HERE = os.path.dirname(os.path.abspath(__file__))


class Run:
    def __init__(self, name, emulator, program, folder):
        self.name, self.emulator, self.program = name, emulator, program
        self.folder = folder
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.display = WaylandDisplay() if emulator["display"] == "wayland" else XDisplay()
        self.processes = []
        self.tty = self.runtime = None
        # An emulator that shows its size over the text for a moment after a resize (qterminal,
        # for a second) keeps still only once that is gone.
        self.still_for = 1.5 if "size-shown" in emulator["keeps"] else 0

    # --- starting -------------------------------------------------------------------------
    def start(self):
        self.home = self.path("home")
        shutil.copytree(os.path.join(HERE, "home"), self.home)
        # Sockets go here, and a socket's path is short (alacritty's would not fit in a build's).
        self.runtime = tempfile.mkdtemp(prefix="liczydlak-real-terminal-")
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home, "USER": "root",
            "LOGNAME": "root", "SHELL": "/bin/sh", "LANG": "C.UTF-8", "XDG_RUNTIME_DIR": self.runtime,
            "LIBGL_ALWAYS_SOFTWARE": "1", "NO_AT_BRIDGE": "1", MARKER: self.folder}
        self.write_scripts(self.display.program(self.program, self.folder))
        self.env = self.display.start(self.folder, env)
        self.processes += self.display.processes()
        command = (self.emulator["command"].replace("{run}", shlex.quote(self.path("run.sh")))
                   .replace("{id}", "liczydlak-" + os.path.basename(self.folder))
                   .replace("{sockets}", shlex.quote(self.runtime)))
        if "{ssh_config}" in command:
            server, config = ssh_server.start(self.folder, self.env)
            self.processes.append(server)
            command = command.replace("{ssh_config}", shlex.quote(config))
        self.processes.append(self.display.launch(command, self.path("emulator.log")))
        if not wait_for(self.opened, 30, 0.1):
            raise CannotJudge(f"{self.name} opened no window with a terminal in 30 s: "
                              + tail(self.path("emulator.log")))
        self.pid = int(open(self.path("pid")).read())
        self.display.numlock()
        try:
            for seen in ("syscall", "io"):
                open(f"/proc/{self.pid}/{seen}").read()
        except OSError:
            raise CannotJudge("this machine does not show what a process waits for and has written "
                              "(/proc/PID/syscall and io), by which the runs wait for the calculator")
        self.tty = os.open(open(self.path("tty")).read().strip(), os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        self.term = open(self.path("term")).read().strip()
        # Some emulators size their terminal a moment after it starts.
        wait_for(lambda: self.cells()[0] > 0, 10)
        self.measure_cells()

    def write_scripts(self, program):
        """run.sh, which the emulator runs: an interactive shell with job control, as a person's,
        that starts the calculator as its first job; the calculator waits for the window's size."""
        q = lambda name: shlex.quote(self.path(name))
        self.go = self.path("go")
        os.mkfifo(self.go)
        with open(self.path("calculator.sh"), "w") as f:
            f.write(f"#!/bin/sh\necho $$ > {q('pid.new')}\nmv {q('pid.new')} {q('pid')}\n"
                    f"read go < {q('go')}\nexec {shlex.quote(program)}\n")
        with open(self.path("run.sh"), "w") as f:
            f.write(f"#!/bin/sh\nexport {MARKER}={shlex.quote(self.folder)}\n"
                    f"tty > {q('tty')}\necho \"$TERM\" > {q('term')}\n"
                    f"PS1='$ ' HISTFILE=/dev/null PROMPT_COMMAND={shlex.quote('unset PROMPT_COMMAND; ' + q('calculator.sh'))} "
                    "exec bash --norc --noprofile -i\n")
        for script in ("run.sh", "calculator.sh"):
            os.chmod(self.path(script), 0o755)

    def opened(self):
        launched = self.processes[-1]
        if launched.poll() is not None and not os.path.exists(self.path("pid")):
            raise CannotJudge(f"{self.name} ended at its start (status {launched.returncode}): "
                              + tail(self.path("emulator.log")))
        return os.path.exists(self.path("pid")) and self.display.terminal_window()

    # --- sizes in cells ----------------------------------------------------------------------
    def cells(self):
        rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(self.tty, termios.TIOCGWINSZ, b"\0" * 8))
        return columns, rows

    def measure_cells(self):
        # A cell's size from one large change of the window; the rest is the window's own parts.
        _, _, w0, h0 = self.display.geometry()
        c0, r0 = self.cells()
        w1, h1 = self.size_window((w0 + 1000, h0 + 500), (c0, r0))
        self.cell = (1000 / (w1 - c0), 500 / (h1 - r0))
        self.frame = (w0 - c0 * self.cell[0], h0 - r0 * self.cell[1])
        self.fitted = {}

    def size_window(self, pixels, cells_before):
        """The terminal's cells once the window is `pixels`, which must change both of their
        numbers, and once the emulator keeps still: some take a new size in steps, and some
        make their window a whole number of cells afterwards."""
        if min(pixels) < 1:
            raise CannotJudge(f"{self.name}'s window, with its menus and borders, is larger than the "
                              "cells asked for")
        self.display.size([pixels], 0)
        moved = lambda cells: cells[0] != cells_before[0] and cells[1] != cells_before[1]
        if not wait_for(lambda: moved(self.cells()), 10):
            raise CannotJudge(f"{self.name} kept {self.cells()} cells in a window of {pixels} pixels")
        looks = []
        def still():
            looks.append((self.cells(), self.display.geometry()))
            return len(looks) >= 3 and looks[-1] == looks[-2] == looks[-3]
        if not wait_for(still, 10, 0.1):
            raise CannotJudge(f"{self.name}'s window kept changing its size")
        return looks[-1][0]

    def estimate(self, columns, rows):
        # Half a cell more than the cells need, so that rounding loses no cell.
        pixels = (round(self.frame[0] + (columns + 0.5) * self.cell[0]),
                  round(self.frame[1] + (rows + 0.5) * self.cell[1]))
        if min(pixels) < 1:
            raise CannotJudge(f"{self.name}'s window, with its menus and borders, is larger than "
                              f"{columns}x{rows} cells")
        return pixels

    def fit(self, size):
        """Finds, before the calculator starts, the window that has exactly `size` cells: cells
        need not be whole pixels, so the estimate may be a cell out."""
        pixels = self.estimate(*size)
        for _ in range(5):
            # From a size far off, so that the terminal has a change to tell.
            now = self.cells()
            if abs(now[0] - size[0]) < 4 or abs(now[1] - size[1]) < 3:
                away = (max(now[0], size[0]) + 8, max(now[1], size[1]) + 4)
                now = self.size_window(self.estimate(*away), now)
            got = self.size_window(pixels, now)
            if got == size:
                self.fitted[size] = self.display.geometry()[2:]
                return
            pixels = tuple(round(p + (want - had) * cell)
                           for p, want, had, cell in zip(pixels, size, got, self.cell))
        raise CannotJudge(f"{self.name} gave no window of {size[0]}x{size[1]} cells")

    def pixels(self, columns, rows):
        return self.fitted.get((columns, rows)) or self.estimate(columns, rows)

    def resize(self, sizes):
        """Makes the window each size in turn, with no pause, and waits for the last one."""
        self.display.size([self.pixels(*size) for size in sizes], 0.02)
        if not wait_for(lambda: self.cells() == tuple(sizes[-1]), 10):
            raise CannotJudge(f"{self.name} made its terminal {self.cells()} cells, not {sizes[-1]}")

    def whole_cell(self):
        return tuple(int(c + 0.5) for c in self.cell)

    # --- the calculator ---------------------------------------------------------------------
    def begin(self, size, exact, title_resize=None):
        """Sizes the window, notes the terminal's own background and cursor, starts the
        calculator and waits for its first screen, resized while its title builds up if asked."""
        for each in dict.fromkeys(exact):
            self.fit(each)
        self.resize([size])
        blank = self.settled_window()
        self.background = Picture(blank).commonest()
        self.own_cursor = self.cursor(blank)
        written = io_counts(self.pid)[1]
        with open(self.go, "w") as f:
            f.write("go\n")
        if title_resize:
            if not wait_for(lambda: io_counts(self.pid)[1] > written, 10):
                raise Failed(f"the calculator in {self.name} wrote nothing in 10 s")
            self.resize(title_resize)
            if waits_for_input(self.pid):
                raise CannotJudge(f"the title was over before {self.name}'s window took its new size")
        return self.settled("the first screen")

    def type(self, tokens):
        """Types each token, text or key, waiting until the calculator has read it: a key's
        bytes are the emulator's, at least one."""
        for token in tokens:
            before = io_counts(self.pid)[0]
            if isinstance(token, Key):
                self.display.key(token)
                expected = 1
            else:
                text, enter = (token[:-1], True) if token.endswith("\n") else (token, False)
                if text:
                    self.display.type(text)
                if enter:
                    self.display.key("Return")
                expected = len(text.encode()) + enter
            if not wait_for(lambda: io_counts(self.pid)[0] - before >= expected, 10):
                raise CannotJudge(f"{self.name}: the calculator read only "
                                  f"{io_counts(self.pid)[0] - before} of the {expected} bytes of {token!r}")
        return self.settled(f"the keys {tokens!r}")

    def stop(self):
        """Ctrl-Z, waited for until the calculator is stopped and its shell reads a command."""
        self.display.key("ctrl+z")
        shell = parent(self.pid)
        if not wait_for(lambda: stopped(self.pid) and waits_for_input(shell), 10):
            raise Failed(f"Ctrl-Z did not stop the calculator in {self.name} and give the shell the terminal")

    def fg(self):
        """fg typed at the shell, waited for until the calculator runs again and has drawn."""
        written = io_counts(self.pid)[1]
        self.display.type("fg")
        self.display.key("Return")
        if not wait_for(lambda: not stopped(self.pid) and io_counts(self.pid)[1] > written, 10):
            raise Failed(f"the calculator in {self.name} drew nothing in 10 s after fg")
        return self.settled("fg")

    def alive(self):
        if not os.path.exists(f"/proc/{self.pid}"):
            raise Failed(f"the calculator ended in {self.name}")

    def quiet(self):
        """The calculator waits for input with nothing typed ahead, and writes nothing."""
        self.alive()
        waiting = fcntl.ioctl(self.tty, termios.FIONREAD, b"\0\0\0\0")
        return struct.unpack("i", waiting)[0] == 0 and waits_for_input(self.pid)

    def settled(self, after, seconds=20):
        """Waits until the calculator has drawn and waits, and the window keeps still: three
        screenshots in a row alike, over the time the emulator shows its size after a resize."""
        deadline = time.monotonic() + seconds
        last, same, since, counts = None, 0, None, None
        while time.monotonic() < deadline:
            now = io_counts(self.pid)
            if self.quiet() and now == counts:
                shot = self.shot()
                if shot != last:
                    same, since = 0, time.monotonic()
                else:
                    same += 1
                last = shot
                if same >= 2 and time.monotonic() - since >= self.still_for:
                    return shot
            else:
                last, same = None, 0
            counts = now
            time.sleep(0.15)
        if self.quiet():
            raise CannotJudge(f"{self.name}'s window never kept still after {after} (an animation?)")
        raise Failed(f"the calculator in {self.name} was still busy {seconds} s after {after}")

    def settled_window(self, differing=None, seconds=10):
        """The window once three screenshots in a row agree (and differ from `differing`), over
        the time the emulator shows its size after a resize."""
        looks = []
        def still():
            looks.append((self.shot(), time.monotonic()))
            alike = [t for shot, t in looks if shot == looks[-1][0]]
            return (len(looks) >= 3 and looks[-1][0] == looks[-2][0] == looks[-3][0] != differing
                    and looks[-1][1] - alike[0] >= self.still_for and looks[-1][0])
        shot = wait_for(still, seconds, 0.1)
        if not shot:
            raise CannotJudge(f"{self.name}'s window never kept still")
        return shot

    def cursor(self, shown):
        """The cursor's colour and place in the window `shown`, from the pixels that change while
        it is hidden (civis and cnorm written to the terminal); None where none change."""
        os.write(self.tty, b"\x1b[?25l")
        try:
            hidden = self.settled_window(differing=shown, seconds=3)
        except CannotJudge:
            hidden = None
        os.write(self.tty, b"\x1b[?25h")
        if not wait_for(lambda: self.shot() == shown, 5, 0.1):
            raise CannotJudge(f"{self.name}'s window did not come back once its cursor showed again")
        return hidden and cursor_colour(shown, hidden)

    def shot(self):
        return self.display.shot()

    # --- the end ---------------------------------------------------------------------------
    def path(self, name):
        return os.path.join(self.folder, name)

    def end(self):
        if self.tty is not None:
            os.close(self.tty)
        # Everything the run started, and only that: whatever carries its marker (the servers of
        # tmux, GNU screen and dtach, the services started over D-Bus and the sessions of its ssh
        # server leave its session).
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in processes_marked(self.folder):
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            if wait_for(lambda: not processes_marked(self.folder), 3):
                break
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
