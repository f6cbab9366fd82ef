#!/usr/bin/env python3
"""Runs the calculator in a real terminal emulator as a person would (keys, the keypad, resizes,
Ctrl-Z and fg) and judges each moment's window against a fresh run's, and the window itself.

    real_terminal.py --program EXE --output DIR NAME

NAME is a row of emulators.tsv. Each run has a display of its own (Xvfb, or a headless Wayland
compositor), a home of its own (home/ beside this script) and real key events. Each scenario of
scenarios.py runs tried (with its resizes, stop and editing keys) and fresh (at its final size,
with plain keys), and at each of its moments the two windows must be alike. Every window is also
judged by itself: no cell in the terminal's own background, and at the main menu the cursor in the
menu's blue (or the terminal's own cursor colour, where it keeps it). DIR/result.json tells what
held, for scripts/terminals_table.py. Exit status: 0 when everything held, 1 when something did
not (the screenshots stay in DIR), 77 when the emulator cannot be judged here: not installed,
does not start, never keeps still, or two fresh runs differ.
"""

import argparse
import concurrent.futures
import datetime
import json
import os
import shutil
import subprocess
import sys
import time

from run_support import CannotJudge, Failed
from scenarios import SCENARIOS, edit_moment, fresh_steps, tried_steps
from terminal_run import HERE, Run
import wayland_display
from window_checks import colour_name, compare, hex_colour, own_background_area, save
import x_display

SKIP = 77
BEHAVIOURS = ["keys", "keypad", "resizes", "colours", "cursor", "stop"]


def read_emulators():
    """The rows of emulators.tsv: name, packages, display, command, what it keeps for itself."""
    emulators = {}
    with open(os.path.join(HERE, "emulators.tsv"), encoding="utf-8") as table:
        for row in table:
            if row.startswith("#") or not row.strip():
                continue
            name, packages, display, command, keeps, note = row.rstrip("\n").split("\t")
            emulators[name] = dict(packages=packages.split(), display=display, command=command,
                                   keeps=[] if keeps == "-" else keeps.split(), note=note)
    return emulators


def installed_version(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}", package],
                            capture_output=True, text=True).stdout
    return status.split("\t")[1] if "install ok installed" in status else None


def session(name, emulator, program, folder, scenario, kind):
    """The moments of one run of a scenario, each with its window's screenshot."""
    run = Run(name, emulator, program, folder)
    tried = kind == "tried"
    steps = (tried_steps(scenario["steps"], emulator["keeps"]) if tried
             else fresh_steps(scenario["steps"]))
    try:
        run.start()
        start = scenario["start"] if tried else scenario["final"]
        resizes = [step[1][-1] for step in steps if step[0] in ("resize", "title resize")]
        title = next((step[1] for step in steps if step[0] == "title resize"), None)
        shot = run.begin(start, [start] + resizes, title)
        moments = []
        def moment(name, what, shot, main_menu=False, left_out=()):
            # The cursor's colour is known at the main menu where the first screen scrolled the
            # window, as it does in any window smaller than 80x24: its row came in with a scroll,
            # in the menu's colour. In 80x24 it stands on a blank of the first clear.
            columns, rows = run.cells()
            main_menu = main_menu and (columns < 80 or rows < 24)
            cursor = run.cursor(shot) if main_menu else None
            moments.append(dict(moment=name, what=what, shot=shot, main_menu=main_menu, cursor=cursor,
                                left_out=list(left_out), compared=what is not None))
        stopped_now = False
        if not title:
            moment(f"the first screen at {start[0]}x{start[1]}", None, shot, main_menu=True)
        for step in steps:
            if step[0] == "type":
                run.type(step[1])
            elif step[0] == "edit":
                shot = run.type(step[1])
                moment(edit_moment(step), step[3], shot, left_out=step[4] if len(step) > 4 else ())
            elif step[0] == "resize" and stopped_now:
                run.resize(step[1])  # the shell has the terminal, and the calculator draws nothing
            elif step[0] == "resize":
                run.resize(step[1])
                shot = run.settled(f"the resize to {step[1][-1][0]}x{step[1][-1][1]}")
            elif step[0] == "stop":
                run.stop()
                stopped_now = True
            elif step[0] == "fg":
                shot = run.fg()
                stopped_now = False
            elif step[0] == "check":
                shot = run.settled(step[1])
                moment(step[1], step[2], shot, main_menu="main menu" in step[1])
        return dict(term=run.term, background=run.background, own_cursor=run.own_cursor,
                    cell=run.whole_cell(), moments=moments)
    finally:
        run.end()


class Verdicts:
    """What held for each behaviour, as lines for the log and for result.json."""

    def __init__(self, name):
        self.name = name
        self.by_behaviour = {b: [] for b in BEHAVIOURS}

    def add(self, behaviour, held, text):
        self.by_behaviour[behaviour].append(dict(held=held, text=text))
        word = {True: "ok  ", False: "FAIL", None: "not "}[held]
        print(f"{word} {self.name} {behaviour}: {text}")

    def failed(self):
        return any(v["held"] is False for vs in self.by_behaviour.values() for v in vs)


def judge_alone(verdicts, output, label, record, m):
    """The window by itself: no cell in the terminal's own background; the cursor at the main
    menu in the menu's blue, or in the terminal's own cursor colour."""
    area = own_background_area(m["shot"], record["background"], record["cell"])
    where = f"{label}, {m['moment']}"
    if area:
        file = os.path.join(output, "alone", f"{label}-{len(os.listdir(os.path.join(output, 'alone')))}.png")
        save(m["shot"], file)
        verdicts.add("colours", False, f"{where}: the pixel rows {area[0]} to {area[1]} are in the "
                     f"terminal's own background ({hex_colour(record['background'])}), not the "
                     f"window's grey: {file}")
    else:
        verdicts.add("colours", True, f"{where}: every cell in the window's colours")
    if not m["main_menu"]:
        return
    if m["cursor"] is None:
        verdicts.add("cursor", None, f"{where}: the cursor could not be seen (hiding it changed nothing)")
        return
    colour, box = m["cursor"]
    own = record["own_cursor"] and record["own_cursor"][0]
    if colour_name(colour) == "blue":
        verdicts.add("cursor", True, f"{where}: the cursor is blue ({hex_colour(colour)}), as the menu's text")
    elif own and colour == own:
        verdicts.add("cursor", True, f"{where}: the cursor keeps the terminal's own colour ({hex_colour(colour)})")
    else:
        file = os.path.join(output, "alone", f"{label}-cursor.png")
        save(m["shot"], file)
        verdicts.add("cursor", False, f"{where}: the cursor at {box} is {colour_name(colour)} "
                     f"({hex_colour(colour)}), not blue as the menu's text: {file}")


def judge(name, output, records, kept):
    first = next(iter(SCENARIOS))
    fresh, again = records[(first, "fresh")]["moments"][-1], records[(first, "again")]["moments"][-1]
    def differing_sizes(a, b):
        raise CannotJudge(f"the windows came out {a} and {b} pixels")
    if not compare(os.path.join(output, "fresh-twice"), fresh["shot"], again["shot"], differing_sizes):
        raise CannotJudge("two fresh runs at the same size differ, so its windows cannot be "
                          f"compared (screenshots in {output}/fresh-twice)")
    verdicts = Verdicts(name)
    os.makedirs(os.path.join(output, "alone"), exist_ok=True)
    for s in SCENARIOS:
        tried, fresh = records[(s, "tried")], records[(s, "fresh")]
        for kind, record in (("tried", tried), ("fresh", fresh)):
            for m in record["moments"]:
                judge_alone(verdicts, output, f"{s}-{kind}", record, m)
        pairs = zip([m for m in tried["moments"] if m["compared"]],
                    [m for m in fresh["moments"] if m["compared"]])
        for i, (t, f) in enumerate(pairs):
            if t["left_out"]:
                verdicts.add(t["what"], None, f"{s}, {t['moment']}: typed plainly, as {name} keeps "
                             f"{' and '.join(t['left_out'])} for itself")
                continue
            folder = os.path.join(output, s, str(i))
            if compare(folder, f["shot"], t["shot"], differing_sizes):
                verdicts.add(t["what"], True, f"{s}, {t['moment']}: the window is the fresh run's")
            else:
                verdicts.add(t["what"], False, f"{s}, {t['moment']}: the window differs from a fresh "
                             f"run's: {folder}/expected.png (fresh), actual.png (tried), difference.png")
    return verdicts


def write_result(output, name, emulator, verdicts=None, term=None, skipped=None):
    result = dict(name=name, package=emulator["packages"][0],
                  version=installed_version(emulator["packages"][0]), term=term,
                  date=datetime.date.today().isoformat(), skipped=skipped,
                  behaviours=verdicts.by_behaviour if verdicts else {})
    os.makedirs(output, exist_ok=True)
    with open(os.path.join(output, "result.json"), "w") as f:
        json.dump(result, f, indent=1)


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
    output = os.path.abspath(arguments.output)
    shutil.rmtree(output, ignore_errors=True)
    def skip(reason):
        print(f"SKIP {arguments.name}: {reason}")
        write_result(output, arguments.name, emulator, skipped=reason)
        return SKIP
    display = wayland_display if emulator["display"] == "wayland" else x_display
    missing = [p for p in emulator["packages"] + display.TOOLS if not installed_version(p)]
    if missing:
        return skip(f"not installed: {' '.join(missing)} (scripts/test.sh installs them)")
    # Each scenario tried and fresh; the first also fresh twice, which must match for the
    # emulator to be judged at all.
    runs = [(s, kind) for s in SCENARIOS for kind in ("tried", "fresh")] + [(next(iter(SCENARIOS)), "again")]
    started = time.monotonic()
    records, problems = {}, []
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        futures = {pool.submit(session, arguments.name, emulator, arguments.program,
                               os.path.join(output, "runs", f"{s}-{kind}"), SCENARIOS[s],
                               "fresh" if kind == "again" else kind): (s, kind) for s, kind in runs}
        for future in concurrent.futures.as_completed(futures):
            try:
                records[futures[future]] = future.result()
            except (CannotJudge, Failed) as problem:
                problems.append((futures[future], problem))
    took = f"{time.monotonic() - started:.0f} s"
    failed = [(run, p) for run, p in problems if isinstance(p, Failed)]
    for (s, kind), problem in failed:
        print(f"FAIL {arguments.name} {s} ({kind}): {problem}")
    if failed:
        write_result(output, arguments.name, emulator, skipped=None, verdicts=None)
        return 1
    if problems:
        (s, kind), problem = problems[0]
        return skip(f"{problem} (in the {kind} run of '{s}')")
    try:
        verdicts = judge(arguments.name, output, records, emulator["keeps"])
    except CannotJudge as problem:
        return skip(str(problem))
    write_result(output, arguments.name, emulator, verdicts, term=records[next(iter(records))]["term"])
    print(f"{arguments.name}: {took}")
    return 1 if verdicts.failed() else 0


if __name__ == "__main__":
    sys.exit(main())
