"""What every part of a real-terminal run shares: how it fails, how it waits, and what it reads
of the calculator's process in /proc."""

import os
import time

# Every process of a run carries it, so that the run ends all it started and nothing else.
MARKER = "LICZYDLAK_REAL_TERMINAL_RUN"


class CannotJudge(Exception):
    """The emulator, not the calculator, keeps the run from telling anything."""


class Failed(Exception):
    """The calculator did something wrong: it ended, or never stopped drawing."""


def wait_for(done, seconds, interval=0.05):
    """The first true value of `done`, looked at every `interval` for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = done()
        if value:
            return value
        time.sleep(interval)
    return None


def tail(log):
    try:
        lines = [line for line in open(log, errors="replace").read().splitlines() if line.strip()]
    except OSError:
        return "(no log)"
    return " / ".join(lines[-3:]) or "(nothing in its log)"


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
    except (FileNotFoundError, ProcessLookupError):
        raise Failed("the calculator ended")
    return int(counts["rchar"]), int(counts["wchar"])


def stopped(pid):
    """Whether the process is stopped by a signal (Ctrl-Z)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "T"
    except (FileNotFoundError, ProcessLookupError):
        raise Failed("the calculator ended")


def parent(pid):
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[1])


def processes_marked(folder, under=False):
    """The processes that carry the marker of the run in `folder` (or, `under`, of any run in a
    folder below it)."""
    wanted = f"{MARKER}={folder}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != os.getpid():
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    variables = f.read().split(b"\0")
            except OSError:
                continue
            if wanted in variables or under and any(v.startswith(wanted + b"/") for v in variables):
                found.append(int(entry))
    return found
