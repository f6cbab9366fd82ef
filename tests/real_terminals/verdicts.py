"""The judgement of a real-terminal run's windows: each moment of a tried run against the same
moment of its fresh run, and every window by itself."""

import os

from run_support import CannotJudge
from window_checks import colour_name, compare, hex_colour, own_background_area, save

BEHAVIOURS = ["keys", "keypad", "resizes", "colours", "cursor", "stop"]


class Verdicts:
    """What held for each behaviour: lines for the log, with the screenshots that show a fault,
    and the same words without them for result.json."""

    def __init__(self, name):
        self.name = name
        self.by_behaviour = {b: [] for b in BEHAVIOURS}

    def add(self, behaviour, held, text, shown_in=""):
        self.by_behaviour[behaviour].append(dict(held=held, text=text))
        word = {True: "ok  ", False: "FAIL", None: "not "}[held]
        print(f"{word} {self.name} {behaviour}: {text}" + (f": {shown_in}" if shown_in else ""))

    def failed(self):
        return any(v["held"] is False for vs in self.by_behaviour.values() for v in vs)


def judge_alone(verdicts, output, label, record, m, colours=True):
    """The window by itself: no cell in the terminal's own background (unless its colours are
    not judged); the cursor at the main menu in the menu's blue, or in the terminal's own cursor
    colour."""
    where = f"{label}, {m['moment']}"
    folder = os.path.join(output, "alone")
    area = colours and own_background_area(m["shot"], record["background"], record["cell"], m["columns"])
    if area:
        os.makedirs(folder, exist_ok=True)
        file = os.path.join(folder, f"{label}-{len(os.listdir(folder))}.png")
        save(m["shot"], file)
        verdicts.add("colours", False, f"{where}: the pixel rows {area[0]} to {area[1]} are in the "
                     f"terminal's own background ({hex_colour(record['background'])}), not the "
                     "window's grey", file)
    elif colours:
        verdicts.add("colours", True, f"{where}: every cell in the window's colours")
    if not m["main_menu"]:
        return
    if m["cursor"] is None and record["own_cursor"]:
        verdicts.add("cursor", False, f"{where}: the cursor is not to be seen (hiding it changes "
                     "nothing), where it was before the calculator started")
        return
    if m["cursor"] is None:
        verdicts.add("cursor", None, f"{where}: the cursor could not be told apart (hiding it changed nothing)")
        return
    colour, box = m["cursor"]
    own = record["own_cursor"] and record["own_cursor"][0]
    if colour_name(colour) == "blue":
        verdicts.add("cursor", True, f"{where}: the cursor is blue ({hex_colour(colour)}), as the menu's text")
    elif own and colour == own:
        verdicts.add("cursor", True, f"{where}: the cursor keeps the terminal's own colour ({hex_colour(colour)})")
    else:
        os.makedirs(folder, exist_ok=True)
        file = os.path.join(folder, f"{label}-cursor.png")
        save(m["shot"], file)
        verdicts.add("cursor", False, f"{where}: the cursor at pixels {box} is {colour_name(colour)} "
                     f"({hex_colour(colour)}), not blue as the menu's text", file)


def differing_sizes(a, b):
    raise CannotJudge(f"the windows came out {a} and {b} pixels")


def judge_scenario(verdicts, output, name, s, tried, fresh, colours):
    for kind, record in (("tried", tried), ("fresh", fresh)):
        for m in record["moments"]:
            judge_alone(verdicts, output, f"{s}-{kind}", record, m, colours)
    pairs = zip([m for m in tried["moments"] if m["compared"]],
                [m for m in fresh["moments"] if m["compared"]])
    for i, (t, f) in enumerate(pairs):
        if t["left_out"]:
            keys = " and ".join(k.replace("ctrl+", "Ctrl-").replace("-z", "-Z") for k in t["left_out"])
            verdicts.add(t["what"], None, f"{s}, {t['moment']}: not tried, as {name} keeps {keys} for itself")
            continue
        folder = os.path.join(output, s, str(i))
        if compare(folder, f["shot"], t["shot"], differing_sizes):
            verdicts.add(t["what"], True, f"{s}, {t['moment']}: the window is the fresh run's")
        else:
            verdicts.add(t["what"], False, f"{s}, {t['moment']}: the window differs from a fresh run's",
                         f"{folder}/expected.png (fresh), actual.png (tried), difference.png")


def fresh_twice(output, fresh, again):
    """Two fresh runs at the same size must be alike for an emulator's windows to be compared."""
    if not compare(os.path.join(output, "fresh-twice"), fresh["moments"][-1]["shot"],
                   again["moments"][-1]["shot"], differing_sizes):
        print(f"two fresh runs differ: {output}/fresh-twice")
        raise CannotJudge("two fresh runs at the same size differ, so its windows cannot be compared")
