"""What a screenshot of the window shows: whether two are alike, whether any cell is left in the
terminal's own background, and the colour of the cursor. Screenshots are PPM (P6) bytes."""

import collections
import os
import subprocess


class Picture:
    def __init__(self, ppm):
        # The header is "P6 W H 255" with any whitespace between, then the pixels.
        fields = ppm.split(maxsplit=4)
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not a PPM screenshot of a byte a channel")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = ppm[len(ppm) - 3 * self.width * self.height:]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.pixels[i:i + 3]

    def commonest(self, points=None):
        if points is None:
            points = ((x, y) for y in range(self.height) for x in range(self.width))
        return collections.Counter(self.at(x, y) for x, y in points).most_common(1)[0][0]


def hex_colour(pixel):
    return "#" + pixel.hex()


def colour_name(pixel):
    """The hue a person would name, for messages and for telling blue from red, by the channel
    that leads: an emulator that tints every colour (cool-retro-term) keeps which one leads."""
    r, g, b = pixel
    if max(r, g, b) - min(r, g, b) < 40:
        return "white" if min(r, g, b) > 200 else "black" if max(r, g, b) < 60 else "grey"
    if b >= g and b >= r + 24:
        return "blue"
    if r >= g and r >= b + 24:
        return "red"
    if g >= max(r, b):
        return "green"
    return "mixed"


def save(ppm, file):
    subprocess.run(["convert", "ppm:-", file], input=ppm, check=True)


# Some emulators let a glyph's last column of pixels run into the next cell, kept or painted over
# as the cells are drawn in one order or another: a few pixels, where a wrong character, colour
# or cursor differs by dozens.
OVERHANG = 4


def compare(folder, expected, actual, judge_sizes):
    """Whether two screenshots are alike; else both stay in `folder`, with their difference.
    `judge_sizes` is called with the two sizes when they differ, so that the caller can tell."""
    if expected == actual:
        return True
    e, a = Picture(expected), Picture(actual)
    if (e.width, e.height) != (a.width, a.height):
        judge_sizes((e.width, e.height), (a.width, a.height))
    differing = sum(1 for i in range(0, len(e.pixels), 3) if e.pixels[i:i + 3] != a.pixels[i:i + 3])
    if differing <= OVERHANG:
        return True
    os.makedirs(folder, exist_ok=True)
    save(expected, os.path.join(folder, "expected.png"))
    save(actual, os.path.join(folder, "actual.png"))
    subprocess.run(["compare", os.path.join(folder, "expected.png"), os.path.join(folder, "actual.png"),
                    os.path.join(folder, "difference.png")], capture_output=True)
    return False


# The widest text the calculator writes on a black background: its signature, in cells.
SIGNATURE = len("by Pirmon54")


def own_background_area(ppm, background, cell, columns):
    """The rows of pixels of the first block of a cell's size that is all in the terminal's own
    background; None where there is none. A window's own margins and the part of a cell left over
    at its edges are thinner than a cell, so only cells count. Where the terminal's own background
    is black, the signature's cells are in it too: there the block must be wider than the
    signature (or as wide as the window)."""
    picture = Picture(ppm)
    wide = min(SIGNATURE + 1, columns) if colour_name(background) == "black" else 1
    cw, ch = cell[0] * wide, cell[1]
    width = picture.width
    tall = [0] * width  # for how many rows in a row that run has been a cell wide
    found = None
    for y in range(picture.height):
        row = picture.pixels[3 * width * y:3 * width * (y + 1)]
        run = 0  # the length of the background run that ends at x, in this row
        for x in range(width):
            run = run + 1 if row[3 * x:3 * x + 3] == background else 0
            tall[x] = tall[x] + 1 if run >= cw else 0
            if tall[x] >= ch and found is None:
                found = (y - ch + 1, x - cw + 1)
        if found:
            top, left = found
            bottom = y
            while bottom + 1 < picture.height and picture.at(left, bottom + 1) == background:
                bottom += 1
            return top, bottom
    return None


def cursor_colour(shown, hidden):
    """The commonest colour of the pixels that differ once the cursor is hidden, and where they
    lie (left, top, right, bottom); None where nothing differs."""
    a, b = Picture(shown), Picture(hidden)
    if (a.width, a.height) != (b.width, b.height) or a.pixels == b.pixels:
        return None
    points = [(x, y) for y in range(a.height) for x in range(a.width) if a.at(x, y) != b.at(x, y)]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return a.commonest(points), (min(xs), min(ys), max(xs), max(ys))
