#!/usr/bin/env python3
"""Writes a scripted calculator session and the same computations as a bc program.

Usage: generate_session.py COUNT SEED CALCULATOR_INPUT BC_PROGRAM

Each of the COUNT computations is a main-menu operation with its operands, the Enter that leads
to the result menu, zero to two result-menu operations and option 7 back to the main menu; the
session ends with 8 and T. The bc program prints one line per computation: the same operations
on the same operands. Operands stay where bc can follow (integer exponents, roots of positive
values, no zero divisors), and the draws come from a fixed generator, so a seed always gives the
same files.
"""

import operator
import sys

ARITHMETIC = {1: ("+", operator.add), 2: ("-", operator.sub), 3: ("*", operator.mul),
              4: ("/", operator.truediv)}


class Draws:
    """A 64-bit linear congruential generator: the same sequence on every Python."""

    def __init__(self, seed):
        self.state = seed & (2**64 - 1)

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        return (self.state >> 33) % n

    def between(self, low, high):
        return low + self.below(high - low + 1)


def decimal(hundredths):
    """Text and value of a number given in hundredths, with two decimals."""
    sign = "-" if hundredths < 0 else ""
    whole, part = divmod(abs(hundredths), 100)
    return f"{sign}{whole}.{part:02d}", hundredths / 100


def nonzero(draws, limit):
    while True:
        n = draws.between(-limit, limit)
        if n != 0:
            return decimal(n)


def main_operation(draws):
    """Calculator lines, bc expression and value of one main-menu operation."""
    choice = draws.between(1, 7)
    if choice <= 4:
        a, av = decimal(draws.between(-99999, 99999))
        b, bv = nonzero(draws, 99999) if choice == 4 else decimal(draws.between(-99999, 99999))
        sign, apply = ARITHMETIC[choice]
        value = apply(av, bv)
        return [str(choice), a, b], f"({a}){sign}({b})", value
    if choice == 5:
        a, av = decimal(draws.between(-999, 999))
        e = draws.between(0, 4)
        return ["5", a, str(e)], f"({a})^{e}", av**e
    if choice == 6:
        a, av = decimal(draws.between(1, 99999))
        n = draws.between(2, 5)
        return ["6", a, str(n)], f"e(l({a})/{n})", av ** (1 / n)
    n = draws.between(0, 20)
    value = 1
    for k in range(2, n + 1):
        value *= k
    return ["7", str(n)], f"f({n})", float(value)


def result_operation(draws, expression, value):
    """Calculator lines, bc expression and value after one result-menu operation."""
    option = draws.between(1, 6)
    if option == 6 and value <= 1:
        option = 1  # bc takes logarithms of positive values only
    if option == 5 and abs(value) >= 1e6:
        option = 4  # keeps the numbers short
    if option <= 4:
        n, nv = nonzero(draws, 9999) if option == 4 else decimal(draws.between(-9999, 9999))
        sign, apply = ARITHMETIC[option]
        value = apply(value, nv)
        return [str(option), n], f"({expression}){sign}({n})", value
    if option == 5:
        e = draws.between(0, 2)
        return ["5", str(e)], f"({expression})^{e}", value**e
    n = draws.between(2, 5)
    return ["6", str(n)], f"e(l({expression})/{n})", value ** (1 / n)


def main():
    count, seed, calculator_path, bc_path = int(sys.argv[1]), int(sys.argv[2]), *sys.argv[3:5]
    draws = Draws(seed)
    calculator = []
    # Six decimals, as the calculator shows; f is the factorial.
    bc = ["scale=6", "define f(n) {", "  auto r", "  for (r = 1; n > 1; n--) r *= n",
          "  return (r)", "}"]
    for _ in range(count):
        lines, expression, value = main_operation(draws)
        lines.append("")  # the Enter that leads to the result menu
        for _ in range(draws.between(0, 2)):
            more, expression, value = result_operation(draws, expression, value)
            lines += more
        lines.append("7")
        calculator += lines
        bc.append(expression)
    calculator += ["8", "T"]
    bc.append("quit")
    with open(calculator_path, "w") as f:
        f.write("\n".join(calculator) + "\n")
    with open(bc_path, "w") as f:
        f.write("\n".join(bc) + "\n")


if __name__ == "__main__":
    main()
