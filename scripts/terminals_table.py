#!/usr/bin/env python3
"""Writes docs/terminals.md, the table of terminals for users, from the results that the
real-terminal tests wrote (a result.json for each emulator), so that it says only what was
measured, and when.

    scripts/terminals_table.py [RESULTS]    # RESULTS: build/dev/tests/real_terminals by default
"""

import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EMULATORS = os.path.join(ROOT, "tests", "real_terminals", "emulators.tsv")
TABLE = os.path.join(ROOT, "docs", "terminals.md")
COLUMNS = [("keys", "editing keys"), ("keypad", "keypad"), ("resizes", "window after resizes"),
           ("colours", "colours"), ("cursor", "cursor's colour"), ("stop", "Ctrl-Z and fg")]
INTRODUCTION = """# Terminals

Where the calculator was tried, and what held there. Each row is one run of the real-terminal
tests (`tests/real_terminals`, `ctest --preset dev -L real_terminal`): the emulator's Debian
package at the version shown, opened under a virtual X server (foot: a headless Wayland
compositor), with real key events, resizes and screenshots. `scripts/terminals_table.py` writes
this page from that run's results; nothing here is written by hand but the notes of
`tests/real_terminals/emulators.tsv`.

- **editing keys**: Home, End, Left, Right, Ctrl-Left, Ctrl-Right, Delete, BackSpace, F8 and Up,
  typed at the entries; the numbers the dialogue then shows are those of the same lines typed
  plainly.
- **keypad**: its digits and Enter with NumLock on.
- **window after resizes**: resized at an entry (narrower, and in a drag), during the title, at
  the key wait after a division by zero, at the exit question and down to 12x4: each time the
  window is what a fresh run at that size shows.
- **colours**: no cell of any window in the terminal's own background, in windows shorter and
  narrower than the first screen too.
- **cursor's colour**: at the main menu, the cursor in the menu's blue, or in the terminal's own
  cursor colour where the terminal keeps it.
- **Ctrl-Z and fg**: stopped at an entry, resized while stopped, continued with `fg` at the shell:
  the window is a fresh run's.

"yes" held at every moment measured; "no" did not (the notes say where); "not measured" could
not be tried there (the notes say why); "in part": some moments could not be tried. A note names
the run (a scenario of `tests/real_terminals/scenarios.py`, tried with its resizes, stop and keys,
or fresh) and the moment.

"""


def emulator_rows():
    rows = []
    with open(EMULATORS, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            rows.append((fields[0], fields[5]))
    return rows


def cell(verdicts):
    if not verdicts:
        return "not measured"
    if any(v["held"] is False for v in verdicts):
        return "no"
    if all(v["held"] is None for v in verdicts):
        return "not measured"
    words = "yes"
    if any("own colour" in v["text"] for v in verdicts if v["held"]):
        words = "yes (its own colour)"
    return words + (", in part" if any(v["held"] is None for v in verdicts) else "")


def in_words(text):
    """A reason as a user reads it: no file of the machine the run was made on."""
    return re.sub(r"(/[\w.+-]+){2,}", "(a file of that run)", text)


def row_and_notes(name, note, result):
    notes = [] if note == "-" else [note]
    if result is None:
        return [name, "", "", *["not run"] * len(COLUMNS), ""], notes + ["Not run: no result was found."]
    version = f"{result['package']} {result['version']}" if result["version"] else result["package"]
    if result["skipped"]:
        notes.append(f"Not measured here: {in_words(result['skipped'])}")
        return [name, version, "", *["not measured"] * len(COLUMNS), result["date"]], notes
    behaviours = result["behaviours"]
    if not behaviours:
        notes.append("The run failed before its windows could be judged: see its log.")
    for key, title in COLUMNS:
        notes += [f"{title}, {'did not hold' if v['held'] is False else 'not measured'}: {in_words(v['text'])}"
                  for v in behaviours.get(key, []) if v["held"] is not True]
    cells = [cell(behaviours.get(key, [])) for key, _ in COLUMNS]
    return [name, version, f"`{result['term']}`", *cells, result["date"]], notes


def main():
    results_folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "dev", "tests",
                                                                         "real_terminals")
    lines = [INTRODUCTION, "| terminal | version tried | TERM | "
             + " | ".join(title for _, title in COLUMNS) + " | measured |",
             "|" + "---|" * (len(COLUMNS) + 4)]
    all_notes = []
    for name, note in emulator_rows():
        try:
            with open(os.path.join(results_folder, name, "result.json"), encoding="utf-8") as f:
                result = json.load(f)
        except FileNotFoundError:
            result = None
        row, notes = row_and_notes(name, note, result)
        lines.append("| " + " | ".join(row) + " |")
        if notes:
            notes = list(dict.fromkeys(notes))
            all_notes.append(f"- **{name}**: " + " ".join(n if n.endswith(".") else n + "." for n in notes))
    lines += ["", "## Notes", ""] + all_notes
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
