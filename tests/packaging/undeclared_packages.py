#!/usr/bin/env python3
"""undeclared_packages.py CONTROL USED

Prints each package of USED (the list dpkg-depcheck wrote of the packages a build used) that the
build may not count on: neither essential, nor build-essential, nor a build dependency that
CONTROL names, nor anything those depend on or recommend, as installed on this machine (a build
machine's base holds the recommendations of build-essential's packages, such as fakeroot)."""
import re
import subprocess
import sys

# Opened because this machine has them, not because the build needs them: the C library reads
# the time zone and locale that are set up, ld loads every plugin in /usr/lib/bfd-plugins (one
# comes with clang's linker tools), and gcc looks in the 32-bit library folders that exist.
INCIDENTAL = {"tzdata", "locales", "llvm-14-linker-tools", "libc6-i386", "lib32gcc-s1",
              "lib32stdc++6"}


def names(field):
    """The package names of a relation field, every alternative of each relation."""
    for relation in filter(None, (r.strip() for r in field.split(","))):
        for alternative in relation.split("|"):
            name = re.sub(r"[\s(<\[].*", "", alternative.strip())
            if name:
                yield name.split(":")[0]


def installed():
    out = subprocess.run(
        ["dpkg-query", "-W", "-f", "${Package}\t${db:Status-Abbrev}\t${Essential}\t${Depends}, "
         "${Pre-Depends}, ${Recommends}\t${Provides}\n"], capture_output=True, text=True, check=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        package, status, essential, depends, provides = line.split("\t")
        if not status.startswith("ii"):
            continue
        packages[package] = (essential == "yes", list(names(depends)))
        for provided in names(provides):
            providers.setdefault(provided, []).append(package)
    return packages, providers


def main(control, used):
    packages, providers = installed()
    text = open(control).read()
    build_depends = re.search(r"^Build-Depends:(.*?)^\S", text, re.S | re.M).group(1)
    wanted = ["build-essential", *names(build_depends)]
    wanted += [p for p, (essential, _) in packages.items() if essential]
    allowed = set()
    while wanted:
        name = wanted.pop()
        for package in [name] * (name in packages) + providers.get(name, []):
            if package not in allowed:
                allowed.add(package)
                wanted += packages[package][1]
    listed = [line.strip().split(":")[0] for line in open(used) if line.startswith("  ")]
    for package in sorted(set(listed) - allowed - INCIDENTAL):
        print(package)


if __name__ == "__main__":
    main(*sys.argv[1:])
