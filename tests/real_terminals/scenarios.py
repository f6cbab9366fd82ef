"""What a person does in each run: keys typed, resizes, a stop and fg, and the moments at which
the window is judged. Each scenario runs twice: tried, with its resizes, stop and editing keys,
and fresh, started at its final size with the plain keys that give the same dialogue."""

DIGITS = "1234567890"


class Key(str):
    """A key pressed by its name (xdotool's: Home, ctrl+Left, KP_1), not typed as text."""


def keys(*names):
    return [Key(name) for name in names]


# Steps, each a tuple whose first item says what it is:
#   ("type", tokens)                 text (a final "\n" is Return) and Keys, each waited for
#   ("edit", tokens, plain, what)    the tokens when tried, the plain text when fresh; then a check
#   ("resize", sizes)                the window made each size in turn with no pause (a drag)
#   ("title resize", sizes)          the same while the title's banner builds up
#   ("stop",) ("fg",)                Ctrl-Z, and fg typed at the shell that then has the terminal
#   ("check", moment, what)          the window then is judged, against the fresh run's
# `what` names the behaviour a check tells of, as the table of terminals lists them.
def typed(*lines):
    return [("type", [line]) for line in lines]


def drag(start, end, steps):
    (c0, r0), (c1, r1) = start, end
    return [(c0 + (c1 - c0) * i // steps, r0 + (r1 - r0) * i // steps) for i in range(1, steps + 1)]


RESULT_MENU = typed("1\n", "5\n", "7\n", "\n")

# The editing keys, each line checked by the window the dialogue then shows: an emulator that
# sends other bytes for a key gives another number. They follow the stop, at the first entry
# with 123 on it. History when the Up and F8 lines come: 1, 123, 1245, 1, 687, 1, 79812534, 2,
# 1245, 1, 9876543210.
EDITING = [
    ("type", ["\n"]),
    ("edit", ["24", Key("Home"), "1", Key("End"), "5\n"], "1245\n", "keys"),
    ("edit", keys("KP_Enter"), "\n", "keypad"),
    ("edit", keys("KP_1", "KP_Enter"), "1\n", "keypad"),
    ("edit", ["6890", *keys("Left", "Left"), "7", *keys("Right", "Delete", "BackSpace"), "\n"], "687\n", "keys"),
    ("type", ["1\n"]),
    # A word ends at a space (a dot is part of a word, as in a file's name).
    ("edit", ["12 34", *keys("ctrl+Left", "BackSpace"), "5", Key("Home"), "79 ",
              *keys("Home", "ctrl+Right", "Delete"), "8\n"], "79812534\n", "keys"),
    ("type", ["2\n"]),
    ("edit", ["12", Key("F8"), "\n"], "1245\n", "keys"),
    ("type", ["1\n"]),
    ("edit", keys(*(f"KP_{d}" for d in "9876543210"), "KP_Enter"), "9876543210\n", "keypad"),
    ("edit", [*keys("Up", "Up"), "\n"], "1\n", "keys"),
    ("edit", [*keys("Up", "Up"), "\n"], "9876543210\n", "keys"),
]

SCENARIOS = {
    # Narrower, back, narrower again, each resize waited for, at the first entry with 60 digits.
    "narrower": dict(start=(80, 24), final=(48, 24), steps=[
        *typed("1\n", DIGITS * 6),
        ("resize", [(48, 24)]), ("resize", [(80, 24)]), ("resize", [(48, 24)]),
        ("check", "after the resizes at the first entry", "resizes")]),
    # One drag with no pause at the result menu: narrower and lower, then wider again.
    "drag": dict(start=(80, 24), final=(62, 21), steps=[
        *RESULT_MENU, *typed("1\n", DIGITS * 3),
        ("resize", drag((80, 24), (34, 18), 8) + drag((34, 18), (62, 21), 6)),
        ("check", "after a drag at the result menu's entry", "resizes")]),
    # A window shorter than the first screen: resized while the banner builds up, at the key wait
    # after a division by zero and at the exit question, each time away and back.
    "waits": dict(start=(80, 24), final=(71, 16), steps=[
        ("title resize", [(71, 16)]),
        ("check", "at the main menu after a resize during the title", "resizes"),
        *typed("4\n", "5\n", "0\n"),
        ("resize", [(50, 22)]), ("resize", [(71, 16)]),
        ("check", "at the key wait after a division by zero, resized", "resizes"),
        *typed("k", "8\n"),
        ("resize", [(60, 14)]), ("resize", [(71, 16)]),
        ("check", "at the exit question, resized", "resizes")]),
    # Ctrl-Z at an entry with digits typed, a resize while stopped, fg at the shell; then the
    # editing keys and the keypad typed for real.
    "stop": dict(start=(50, 22), final=(80, 18), steps=[
        *typed("1\n", "123"),
        ("stop",), ("resize", [(80, 18)]), ("fg",),
        ("check", "after Ctrl-Z, a resize while stopped and fg", "stop"),
        *EDITING]),
    # The result menu in a window of 12 by 4, from one of 60 by 14.
    "tiny": dict(start=(60, 14), final=(12, 4), steps=[
        *RESULT_MENU,
        ("resize", [(12, 4)]),
        ("check", "at the result menu resized to 12x4", "resizes")]),
}


def fresh_steps(steps):
    """The steps of the fresh run: the same dialogue, with no resize, stop or editing key."""
    fresh = []
    for step in steps:
        if step[0] == "edit":
            fresh.append(("edit", [step[2]], step[2], step[3]))
        elif step[0] in ("type", "check"):
            fresh.append(step)
    return fresh


def tried_steps(steps, kept):
    """The steps of the tried run, where an edit that needs a key the emulator keeps for itself
    is typed plainly, and a stop where it keeps Ctrl-Z is left out (its resize made at the
    entry), each check of theirs telling that it was not measured."""
    tried = []
    for step in steps:
        if step[0] == "edit" and any(token in kept for token in step[1] if isinstance(token, Key)):
            left_out = sorted({t for t in step[1] if isinstance(t, Key) and t in kept})
            tried.append(("edit", [step[2]], step[2], step[3], left_out, step[1]))
        elif step[0] in ("stop", "fg") and "ctrl+z" in kept:
            continue
        elif step[0] == "check" and step[2] == "stop" and "ctrl+z" in kept:
            tried.append((*step, ["ctrl+z"]))
        else:
            tried.append(step)
    return tried


def edit_moment(step):
    """The moment after an edit, named by its keys (those it was to have, where it was typed
    plainly)."""
    tokens = step[5] if len(step) > 5 else step[1]
    shown = " ".join(token if isinstance(token, Key) else repr(token) for token in tokens)
    return f"after {shown}"
