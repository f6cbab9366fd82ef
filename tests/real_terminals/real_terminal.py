#!/usr/bin/env python3
"""Resizes a real terminal emulator's window while the calculator waits for a line, and compares
the window, once still, with a fresh run started at the final size after the same keys.

    real_terminal.py --program EXE --output DIR NAME

NAME is a row of emulators.tsv. Each run has an X server of its own (Xvfb), a home of its own
(home/ beside this script) and real key events (xdotool). Exit status: 0 when every window is
the fresh one, 1 when one differs (the screenshots stay in DIR), 77 when the emulator cannot be
judged here: not installed, does not start, never keeps still, or two fresh runs differ.
"""

import argparse
import concurrent.futures
import fcntl
import os
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
DIGITS = "1234567890"
# Every process of a run carries it, so that the run ends all it started and nothing else.
MARKER = "LICZYDLAK_REAL_TERMINAL_RUN"


class CannotJudge(Exception):
    """The emulator, not the calculator, keeps the run from telling anything."""


class Failed(Exception):
    """The calculator did something wrong: it ended, or never stopped drawing."""


# What a person does: keys typed a line at a time (each waited for until the calculator has read
# it and drawn), then resizes, each a list of sizes made with no pause between them (a drag).
FIRST_ENTRY = ["1\n", DIGITS * 6]
RESULT_MENU = ["1\n", "5\n", "7\n", "\n", "1\n", DIGITS * 3]


def drag(start, end, steps):
    (c0, r0), (c1, r1) = start, end
    return [(c0 + (c1 - c0) * i // steps, r0 + (r1 - r0) * i // steps) for i in range(1, steps + 1)]


SCENARIOS = {
    # Narrower, back, narrower again, each resize waited for.
    "narrower": dict(lines=FIRST_ENTRY, start=(80, 24), resizes=[[(48, 24)], [(80, 24)], [(48, 24)]]),
    # One drag with no pause: narrower and lower, then wider again.
    "drag": dict(lines=RESULT_MENU, start=(80, 24),
                 resizes=[drag((80, 24), (34, 18), 8) + drag((34, 18), (62, 21), 6)]),
}


def read_emulators():
    emulators = {}
    with open(os.path.join(HERE, "emulators.tsv"), encoding="utf-8") as table:
        for row in table:
            if row.startswith("#") or not row.strip():
                continue
            name, packages, command = row.rstrip("\n").split("\t")
            emulators[name] = dict(packages=packages.split(), command=command)
    return emulators


def missing_packages(packages):
    missing = []
    for package in packages:
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                                capture_output=True, text=True).stdout
        if "install ok installed" not in status:
            missing.append(package)
    return missing


def wait_for(done, seconds, interval=0.05):
    """The first true value of `done`, looked at every `interval` for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = done()
        if value:
            return value
        time.sleep(interval)
    return None


# Syscalls that wait for input with no time limit, and where their limit stands (Linux x86-64).
def waits_for_input(pid):
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    if not fields or fields[0] == "running" or not fields[0].isdigit():
        return False
    nr, args = int(fields[0]), [int(a, 16) for a in fields[1:7]]
    signed = lambda v: v - (1 << 32) if v & (1 << 31) else v
    return (nr == 0  # read
            or (nr == 7 and signed(args[2] & 0xFFFFFFFF) < 0)  # poll
            or (nr in (23, 270) and args[4] == 0)  # select, pselect6
            or (nr == 271 and args[2] == 0)  # ppoll
            or (nr in (232, 281) and signed(args[3] & 0xFFFFFFFF) < 0))  # epoll_wait, epoll_pwait


def io_counts(pid):
    """The bytes the calculator has read and written so far."""
    try:
        with open(f"/proc/{pid}/io") as f:
            counts = dict(line.split(": ") for line in f.read().splitlines())
    except FileNotFoundError:
        raise Failed("the calculator ended")
    return int(counts["rchar"]), int(counts["wchar"])


class Run:
    """One emulator on an X server of its own, running the calculator once it is sized."""

    def __init__(self, name, emulator, program, folder):
        self.name, self.emulator, self.program = name, emulator, program
        self.folder = folder
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.processes = []
        self.tty = self.runtime = None

    # --- starting -------------------------------------------------------------------------
    def start(self):
        self.home = os.path.join(self.folder, "home")
        shutil.copytree(os.path.join(HERE, "home"), self.home)
        # Sockets go here, and a socket's path is short (alacritty's would not fit in a build's).
        self.runtime = tempfile.mkdtemp(prefix="liczydlak-real-terminal-")
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1200x24",
                                 "-nolisten", "tcp"], pass_fds=[write_end],
                                stdout=subprocess.DEVNULL, stderr=open(self.path("xvfb.log"), "w"))
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as told:
            number = told.readline().strip()
        if not number:
            raise CannotJudge("Xvfb did not start: " + self.tail("xvfb.log"))
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home, "USER": "root",
            "LOGNAME": "root", "SHELL": "/bin/sh", "LANG": "C.UTF-8", "DISPLAY": ":" + number,
            "XDG_RUNTIME_DIR": self.runtime, "LIBGL_ALWAYS_SOFTWARE": "1", "NO_AT_BRIDGE": "1",
            MARKER: self.folder}
        # The calculator starts once the window has its size, so that it opens at that size.
        self.go = self.path("go")
        os.mkfifo(self.go)
        script = self.path("run.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n"
                    f"tty > {shlex.quote(self.path('tty'))}\n"
                    f"echo $$ > {shlex.quote(self.path('pid.new'))}\n"
                    f"mv {shlex.quote(self.path('pid.new'))} {shlex.quote(self.path('pid'))}\n"
                    f"read go < {shlex.quote(self.go)}\n"
                    f"exec {shlex.quote(self.program)}\n")
        os.chmod(script, 0o755)
        command = (self.emulator["command"].replace("{run}", shlex.quote(script))
                   .replace("{id}", "liczydlak-" + os.path.basename(self.folder))
                   .replace("{sockets}", shlex.quote(self.runtime)))
        self.processes.append(subprocess.Popen(
            ["sh", "-c", command], env=self.env, start_new_session=True, stdin=subprocess.DEVNULL,
            stdout=open(self.path("emulator.log"), "w"), stderr=subprocess.STDOUT))
        if not wait_for(self.opened, 30, 0.1):
            raise CannotJudge(f"{self.name} opened no window with a terminal in 30 s: "
                              + self.tail("emulator.log"))
        self.pid = int(open(self.path("pid")).read())
        try:
            for seen in ("syscall", "io"):
                open(f"/proc/{self.pid}/{seen}").read()
        except OSError:
            raise CannotJudge("this machine does not show what a process waits for and has written "
                              "(/proc/PID/syscall and io), by which the runs wait for the calculator")
        self.tty = os.open(open(self.path("tty")).read().strip(), os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        # Some emulators size their terminal a moment after it starts.
        wait_for(lambda: self.cells()[0] > 0, 10)
        self.measure_cells()

    def opened(self):
        if self.processes[-1].poll() is not None and not os.path.exists(self.path("pid")):
            raise CannotJudge(f"{self.name} ended at its start (status {self.processes[-1].returncode}): "
                              + self.tail("emulator.log"))
        if not os.path.exists(self.path("pid")):
            return False
        self.window = self.terminal_window()
        return self.window is not None

    def terminal_window(self):
        found = self.xdotool("search", "--onlyvisible", "--name", "", check=False).split()
        best = None
        for window in found:
            x, y, w, h = self.geometry(window)
            if (w, h) != (1920, 1200) and (best is None or w * h > best[0]):
                best = (w * h, window)
        return best and best[1]

    def geometry(self, window=None):
        shell = self.xdotool("getwindowgeometry", "--shell", window or self.window, check=False)
        values = dict(line.split("=") for line in shell.split())
        return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    # --- sizes in cells ----------------------------------------------------------------------
    def cells(self):
        rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(self.tty, termios.TIOCGWINSZ, b"\0" * 8))
        return columns, rows

    def measure_cells(self):
        # A cell's size from one large change of the window; the rest is the window's own parts.
        _, _, w0, h0 = self.geometry()
        c0, r0 = self.cells()
        w1, h1 = self.size_window((w0 + 1000, h0 + 500), (c0, r0))
        self.cell = (1000 / (w1 - c0), 500 / (h1 - r0))
        self.frame = (w0 - c0 * self.cell[0], h0 - r0 * self.cell[1])
        self.fitted = {}

    def size_window(self, pixels, cells_before):
        """The terminal's cells once the window is `pixels`, which must change both of their
        numbers, and once the emulator keeps still: some take a new size in steps, and some
        make their window a whole number of cells afterwards."""
        self.xdotool("windowsize", self.window, *map(str, pixels))
        moved = lambda cells: cells[0] != cells_before[0] and cells[1] != cells_before[1]
        if not wait_for(lambda: moved(self.cells()), 10):
            raise CannotJudge(f"{self.name} kept {self.cells()} cells in a window of {pixels} pixels")
        looks = []
        def still():
            looks.append((self.cells(), self.geometry()))
            return len(looks) >= 3 and looks[-1] == looks[-2] == looks[-3]
        if not wait_for(still, 10, 0.1):
            raise CannotJudge(f"{self.name}'s window kept changing its size")
        return looks[-1][0]

    def estimate(self, columns, rows):
        # Half a cell more than the cells need, so that rounding loses no cell.
        return (round(self.frame[0] + (columns + 0.5) * self.cell[0]),
                round(self.frame[1] + (rows + 0.5) * self.cell[1]))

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
                self.fitted[size] = self.geometry()[2:]
                return
            pixels = tuple(round(p + (want - had) * cell)
                           for p, want, had, cell in zip(pixels, size, got, self.cell))
        raise CannotJudge(f"{self.name} gave no window of {size[0]}x{size[1]} cells")

    def pixels(self, columns, rows):
        return self.fitted.get((columns, rows)) or self.estimate(columns, rows)

    def resize(self, sizes):
        """Makes the window each size in turn, with no pause, and waits for the last one."""
        command = []
        for columns, rows in sizes:
            w, h = self.pixels(columns, rows)
            command += ["windowsize", self.window, str(w), str(h), "sleep", "0.02"]
        self.xdotool(*command[:-2])
        if not wait_for(lambda: self.cells() == tuple(sizes[-1]), 10):
            raise CannotJudge(f"{self.name} made its terminal {self.cells()} cells, not {sizes[-1]}")

    # --- the calculator ---------------------------------------------------------------------
    def begin(self, size, exact):
        for each in exact:
            self.fit(each)
        self.resize([size])
        with open(self.go, "w") as f:
            f.write("go\n")
        self.settled("the first screen")

    def type(self, line):
        before = io_counts(self.pid)[0]
        text, enter = (line[:-1], True) if line.endswith("\n") else (line, False)
        self.focus()
        if text:
            self.xdotool("type", "--delay", "20", text)
        if enter:
            self.xdotool("key", "Return")
        expected = len(text) + enter
        if not wait_for(lambda: io_counts(self.pid)[0] - before >= expected, 10):
            raise CannotJudge(f"{self.name}: the calculator read only "
                              f"{io_counts(self.pid)[0] - before} of the {expected} bytes typed")
        self.settled(f"the keys {line!r}")

    def alive(self):
        if not os.path.exists(f"/proc/{self.pid}"):
            raise Failed(f"the calculator ended in {self.name}")

    def quiet(self):
        """The calculator waits for input with nothing typed ahead, and writes nothing."""
        self.alive()
        waiting = fcntl.ioctl(self.tty, termios.FIONREAD, b"\0\0\0\0")
        return struct.unpack("i", waiting)[0] == 0 and waits_for_input(self.pid)

    def settled(self, after, seconds=20):
        """Waits until the calculator has drawn and waits, and the window keeps still."""
        deadline = time.monotonic() + seconds
        last, same, counts = None, 0, None
        while time.monotonic() < deadline:
            now = io_counts(self.pid)
            if self.quiet() and now == counts:
                shot = self.shot()
                same = same + 1 if shot == last else 0
                last = shot
                if same == 2:
                    return shot
            else:
                last, same = None, 0
            counts = now
            time.sleep(0.15)
        if self.quiet():
            raise CannotJudge(f"{self.name}'s window never kept still after {after} (an animation?)")
        raise Failed(f"the calculator in {self.name} was still busy {seconds} s after {after}")

    # --- X ---------------------------------------------------------------------------------
    def xdotool(self, *arguments, check=True):
        try:
            done = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                                  timeout=20)
        except subprocess.TimeoutExpired:
            raise CannotJudge(f"xdotool {' '.join(arguments[:2])} did not end in 20 s")
        if check and done.returncode != 0:
            raise CannotJudge(f"xdotool {' '.join(arguments[:2])} failed: {done.stderr.strip()}")
        return done.stdout

    def focus(self):
        self.xdotool("windowfocus", "--sync", self.window, check=False)

    def shot(self):
        x, y, w, h = self.geometry()
        return subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "ppm:-"],
                              env=self.env, capture_output=True, check=True, timeout=20).stdout

    # --- the end ---------------------------------------------------------------------------
    def path(self, name):
        return os.path.join(self.folder, name)

    def tail(self, log):
        try:
            lines = [line for line in open(self.path(log), errors="replace").read().splitlines() if line.strip()]
        except OSError:
            return "(no log)"
        return " / ".join(lines[-3:]) or "(nothing in its log)"

    def stop(self):
        if self.tty is not None:
            os.close(self.tty)
        # Everything the run started, and only that: whatever carries its marker (the servers of
        # tmux, GNU screen and dtach, and the services started over D-Bus, leave its session).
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


def processes_marked(folder):
    wanted = f"{MARKER}={folder}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != os.getpid():
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if wanted in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
    return found


def session(name, emulator, program, folder, scenario, resized):
    """The window's screenshot after the scenario's keys, and its resizes unless a fresh run."""
    run = Run(name, emulator, program, folder)
    try:
        run.start()
        resizes = scenario["resizes"]
        final = resizes[-1][-1]
        if resized:
            run.begin(scenario["start"], [scenario["start"]] + [sizes[-1] for sizes in resizes])
        else:
            run.begin(final, [final])
        for line in scenario["lines"]:
            run.type(line)
        shot = None
        for sizes in resizes if resized else []:
            run.resize(sizes)
            shot = run.settled(f"the resize to {sizes[-1][0]}x{sizes[-1][1]}")
        return shot or run.settled("the last keys")
    finally:
        run.stop()


def save(shot, file):
    subprocess.run(["convert", "ppm:-", file], input=shot, check=True)


def window_size(shot):
    return shot.split(b"\n", 2)[1]  # the PPM header's width and height


def compare(folder, expected, actual):
    """Whether the two screenshots are alike; else both stay in `folder`, with their difference."""
    if expected == actual:
        return True
    if window_size(expected) != window_size(actual):
        raise CannotJudge(f"the windows came out {window_size(expected).decode()} and "
                          f"{window_size(actual).decode()} pixels")
    os.makedirs(folder, exist_ok=True)
    save(expected, os.path.join(folder, "expected.png"))
    save(actual, os.path.join(folder, "actual.png"))
    subprocess.run(["compare", os.path.join(folder, "expected.png"), os.path.join(folder, "actual.png"),
                    os.path.join(folder, "difference.png")], capture_output=True)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--jobs", type=int, default=5, help="runs at once, each on its own display")
    parser.add_argument("name")
    arguments = parser.parse_args()
    emulators = read_emulators()
    if arguments.name not in emulators:
        parser.error(f"unknown emulator {arguments.name}; one of {', '.join(emulators)}")
    emulator = emulators[arguments.name]
    tools = ["xvfb", "xdotool", "imagemagick"]
    missing = missing_packages(emulator["packages"] + tools)
    if missing:
        print(f"SKIP {arguments.name}: not installed: {' '.join(missing)} (scripts/test.sh installs them)")
        return SKIP
    output = os.path.abspath(arguments.output)
    shutil.rmtree(output, ignore_errors=True)
    # Each scenario after its resizes and fresh at its final size; the first also fresh twice,
    # which must match for the emulator to be judged at all.
    runs = [(s, kind) for s in SCENARIOS for kind in ("resized", "fresh")] + [(next(iter(SCENARIOS)), "again")]
    started = time.monotonic()
    shots, problems = {}, []
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        futures = {pool.submit(session, arguments.name, emulator, arguments.program,
                               os.path.join(output, "runs", f"{s}-{kind}"), SCENARIOS[s],
                               kind == "resized"): (s, kind) for s, kind in runs}
        for future in concurrent.futures.as_completed(futures):
            try:
                shots[futures[future]] = future.result()
            except (CannotJudge, Failed) as problem:
                problems.append(problem)
    took = f"{time.monotonic() - started:.0f} s"
    failed = [p for p in problems if isinstance(p, Failed)]
    if failed:
        for problem in failed:
            print(f"FAIL {arguments.name}: {problem}")
        return 1
    if problems:
        print(f"SKIP {arguments.name}: {problems[0]}")
        return SKIP
    try:
        verdict = judge(arguments.name, output, shots)
    except CannotJudge as problem:
        print(f"SKIP {arguments.name}: {problem}")
        return SKIP
    print(f"{arguments.name}: {took}")
    return verdict


def judge(name, output, shots):
    first = next(iter(SCENARIOS))
    if not compare(os.path.join(output, "fresh-twice"), shots[(first, "fresh")], shots[(first, "again")]):
        raise CannotJudge("two fresh runs at the same size differ, so its windows cannot be "
                          f"compared (screenshots in {output}/fresh-twice)")
    verdict = 0
    for s in SCENARIOS:
        folder = os.path.join(output, s)
        if compare(folder, shots[(s, "fresh")], shots[(s, "resized")]):
            print(f"ok   {name} {s}: the window is the fresh run's")
        else:
            print(f"FAIL {name} {s}: the window after the resizes differs from a fresh run's: "
                  f"{folder}/expected.png (fresh), actual.png (resized), difference.png")
            verdict = 1
    return verdict

if __name__ == "__main__":
    sys.exit(main())
