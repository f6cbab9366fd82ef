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
import signal
import subprocess
import sys
import time

from run_support import CannotJudge, Failed, processes_marked
from scenarios import SCENARIOS, edit_moment, fresh_steps, tried_steps
from terminal_run import HERE, Run
from verdicts import Verdicts, fresh_twice, judge_scenario
import wayland_display
import x_display

SKIP = 77


def read_emulators():
    """The rows of emulators.tsv: name, packages, display, command, what it keeps from the
    calculator or cannot show, and a note for its users."""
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
                                left_out=list(left_out), compared=what is not None, columns=columns))
        stopped_now = False
        if not title:
            moment(f"the first screen at {start[0]}x{start[1]}", None, shot, main_menu=True)
        for step in steps:  # a title resize was made by begin()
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
                moment(step[1], step[2], shot, main_menu="main menu" in step[1],
                       left_out=step[3] if len(step) > 3 else ())
        return dict(term=run.term, background=run.background, own_cursor=run.own_cursor,
                    cell=run.whole_cell(), moments=moments)
    finally:
        run.end()


def write_result(output, name, emulator, verdicts, term=None, skipped=None):
    result = dict(name=name, package=emulator["packages"][0],
                  version=installed_version(emulator["packages"][0]), term=term,
                  date=datetime.date.today().isoformat(), skipped=skipped,
                  behaviours=verdicts.by_behaviour)
    os.makedirs(output, exist_ok=True)
    with open(os.path.join(output, "result.json"), "w") as f:
        json.dump(result, f, indent=1)


def scenario_behaviours(scenario):
    return sorted({step[2] for step in scenario["steps"] if step[0] == "check"}
                  | {step[3] for step in scenario["steps"] if step[0] == "edit"})


def run_all(arguments, emulator, output, scenarios):
    """Each scenario tried and fresh, and the first one fresh again, at once on displays of
    their own; the records of the runs, and what kept each of the others from being judged."""
    first = next(iter(scenarios))
    runs = [(s, kind) for s in scenarios for kind in ("tried", "fresh")] + [(first, "again")]
    records, problems = {}, {}
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        futures = {pool.submit(session, arguments.name, emulator, arguments.program,
                               os.path.join(output, "runs", f"{s}-{kind}"), scenarios[s],
                               "fresh" if kind == "again" else kind): (s, kind) for s, kind in runs}
        for future in concurrent.futures.as_completed(futures):
            try:
                records[futures[future]] = future.result()
            except (CannotJudge, Failed) as problem:
                problems[futures[future]] = problem
    return records, problems


def judge(verdicts, output, name, emulator, scenarios, records, problems):
    """Each scenario's windows, where both of its runs could be judged."""
    for s, scenario in scenarios.items():
        problem = problems.get((s, "tried")) or problems.get((s, "fresh"))
        try:
            if problem:
                raise problem
            judge_scenario(verdicts, output, name, s, records[(s, "tried")], records[(s, "fresh")],
                           colours="colours" not in emulator["keeps"])
        except Failed as failure:
            verdicts.add(scenario_behaviours(scenario)[0], False, f"{s}: {failure}")
        except CannotJudge as reason:
            for behaviour in scenario_behaviours(scenario):
                verdicts.add(behaviour, None, f"{s}: {reason}")


def end_everything(output):
    """Told to end (a test's time is up): everything its runs started ends with it."""
    for pid in processes_marked(os.path.join(output, "runs"), under=True):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    os._exit(1)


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
    name, emulator = arguments.name, emulators[arguments.name]
    output = os.path.abspath(arguments.output)
    arguments.program = os.path.abspath(arguments.program)  # run by a shell in another folder too
    shutil.rmtree(output, ignore_errors=True)
    signal.signal(signal.SIGTERM, lambda *_: end_everything(output))
    verdicts = Verdicts(name)
    def skip(reason, term=None):
        print(f"SKIP {name}: {reason}")
        write_result(output, name, emulator, verdicts, term, skipped=reason)
        return SKIP
    display = wayland_display if emulator["display"] == "wayland" else x_display
    missing = [p for p in emulator["packages"] + display.TOOLS if not installed_version(p)]
    if missing:
        return skip(f"not installed: {' '.join(missing)} (scripts/test.sh installs them)")
    started = time.monotonic()
    records, problems = run_all(arguments, emulator, output, SCENARIOS)
    took = f"{time.monotonic() - started:.0f} s"
    term = next(iter(records.values()))["term"] if records else None
    first = next(iter(SCENARIOS))
    try:
        for kind in ("fresh", "again"):
            if (first, kind) in problems:
                raise problems[(first, kind)]
        fresh_twice(output, records[(first, "fresh")], records[(first, "again")])
    except CannotJudge as reason:
        return skip(str(reason), term)
    except Failed:
        pass  # told with its scenario
    if "colours" in emulator["keeps"]:
        verdicts.add("colours", None, f"{name}'s colours are not judged")
    judge(verdicts, output, name, emulator, SCENARIOS, records, problems)
    write_result(output, name, emulator, verdicts, term)
    print(f"{name}: {took}")
    return 1 if verdicts.failed() else 0


if __name__ == "__main__":
    sys.exit(main())
