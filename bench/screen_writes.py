#!/usr/bin/env python3
"""Counts the write(2) calls of the calculator before each of its waits on a pseudo-terminal.

Usage: screen_writes.py CALCULATOR STRACE_LOG

The calculator runs under strace on a new pseudo-terminal. A scripted user answers each wait
only once its screen has arrived (bounded by a timeout), so every read blocks as it would at a
keyboard. The log is then cut at every wait (the first read of standard input for a new line, a
read of the terminal at the key wait, a pause) and the writes to standard output before each wait
are counted. The line editor reads a line key by key: the writes before each further key of a
line (its echo) are counted apart. Prints one line per kind of screen: name, waits, writes in
all, most writes before one wait.
"""

import os
import pty
import re
import select
import sys
import time

TIMEOUT = 10.0
MAIN_MENU = "8. Wyjscie\n\n\n\n"
RESULT_MENU = "0. Zakoncz\n\n"
ENTER_WAIT = "nacisnij ENTER"
TWO_PROMPTS = {
    1: ("Podaj pierwszy skladnik: ", "Podaj drugi skladnik: "),
    2: ("Podaj odjemna: ", "Podaj odjemnik: "),
    3: ("Podaj pierwszy czynnik: ", "Podaj drugi czynnik: "),
    4: ("Podaj dzielna: ", "Podaj dzielnik: "),
    5: ("Podaj liczbe: ", "Podaj wykladnik: "),
    6: ("Podaj liczbe: ", "Podaj wykladnik: "),
}
RESULT_PROMPTS = {
    1: "ktora chcesz dodac: ",
    2: "ktora chcesz odjac: ",
    3: "chcesz pomnozyc: ",
    4: "chcesz podzielic: ",
    5: "wykladnik potegi: ",
    6: "wykladnik pierwiastka: ",
}


def computation(choice, operands):
    """Steps from a main-menu choice to the first showing of the result menu."""
    prompts = TWO_PROMPTS.get(choice, ("Podaj liczbe: ",))
    names = ["computation: first prompt", "computation: second prompt"]
    steps = [(name, prompt, f"{value}\n") for name, prompt, value in zip(names, prompts, operands)]
    return steps + [("computation: result and Enter wait", ENTER_WAIT, "\n")]


def result_operation(option, value):
    return [
        ("result menu", RESULT_MENU, f"{option}\n"),
        ("result menu: operation prompt", RESULT_PROMPTS[option], f"{value}\n"),
    ]


def user_steps():
    """What the user does, as (screen, text that ends the screen, what is typed then)."""
    steps = []
    for choice in range(1, 8):
        name = "main menu (first, under the title)" if choice == 1 else "main menu"
        steps.append((name, MAIN_MENU, f"{choice}\n"))
        steps += computation(choice, [3, 2])
        steps += result_operation(choice if choice <= 6 else 1, 2)
        steps.append(("result menu", RESULT_MENU, "7\n"))
    steps += [
        ("main menu", MAIN_MENU, "9\n"),
        ("invalid-choice screen: Enter wait", "wrocic do menu...", "\n"),
        ("main menu", MAIN_MENU, "4\n"),
        ("computation: first prompt", "Podaj dzielna: ", "1\n"),
        ("computation: second prompt", "Podaj dzielnik: ", "0\n"),
        ("division by zero: key wait", "wrocic do menu...", "x"),
        ("main menu", MAIN_MENU, "1\n"),
    ]
    steps += computation(1, [1, 1])
    steps += result_operation(4, 0)
    steps += [
        ("result division by zero: key wait", "na wyniku...", "x"),
        ("result menu", RESULT_MENU, "0\n"),
        ("exit confirmation", "(T/N)", "T\n"),
    ]
    return steps


def read_until(fd, marker, deadline):
    """Terminal output up to the marker; output after a typed answer starts afresh."""
    seen = ""
    while marker not in seen.replace("\r", ""):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise SystemExit(f"no {marker!r} on the terminal within {TIMEOUT} s")
        seen += os.read(fd, 65536).decode("latin-1")


def drive(calculator, log, steps):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execvp("strace", ["strace", "-f", "-qq", "-o", log, "-s", "8",
                             "-e", "trace=read,write,openat,close,nanosleep,clock_nanosleep",
                             "-e", "signal=none", calculator])
    for _, marker, typed in steps:
        read_until(fd, marker, time.monotonic() + TIMEOUT)
        os.write(fd, typed.encode())
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:  # drain to the end, so the calculator never blocks
        if select.select([fd], [], [], deadline - time.monotonic())[0]:
            try:
                if not os.read(fd, 65536):
                    break
            except OSError:  # the terminal is gone: the calculator has ended
                break
    _, status = os.waitpid(pid, 0)
    if status != 0:
        raise SystemExit(f"the calculator under strace ended with status {status}")


CALL = re.compile(r"^(?:\d+ +)?(\w+)\((.*)")


def writes_before_waits(log):
    """Writes to standard output before each wait, before each further key of a line, and
    those after the last wait."""
    counts, echoes, writes, tty, in_line = [], [], 0, None, False
    with open(log) as f:
        for line in f:
            match = CALL.match(line)
            if not match:
                continue
            call, rest = match.groups()
            first = rest.split(",", 1)[0]
            if call == "write" and first == "1":
                writes += 1
            elif call == "openat" and '"/dev/tty"' in rest:
                tty = rest.rsplit("= ", 1)[-1].strip()
            elif call == "close" and first == tty:
                tty = None
            elif call == "read" and first == "0" and in_line:
                echoes.append(writes)
                writes = 0
            elif call.endswith("nanosleep") or (call == "read" and first in ("0", tty)):
                counts.append(writes)
                writes = 0
            if call == "read" and first == "0":
                in_line = not rest.split('"', 2)[1].endswith(("\\n", "\\r"))  # Enter
    return counts, echoes, writes


def main():
    calculator, log = sys.argv[1:3]
    steps = [("title screen: banner line and pause", None, None)] * 6 + user_steps()
    drive(calculator, log, steps[6:])
    counts, echoes, at_exit = writes_before_waits(log)
    if len(counts) != len(steps):
        raise SystemExit(f"{len(counts)} waits in the log, {len(steps)} expected")
    rows = {}
    for (name, _, _), writes in zip(steps, counts):
        rows.setdefault(name, []).append(writes)
    if echoes:
        rows["a further key of a line: its echo"] = echoes
    rows["exit (the last clear)"] = [at_exit]
    for name, writes in rows.items():
        print(f"{name}\t{len(writes)}\t{sum(writes)}\t{max(writes)}")


if __name__ == "__main__":
    main()
