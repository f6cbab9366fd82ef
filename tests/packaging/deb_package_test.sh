#!/usr/bin/env bash
# Builds the Debian package the way a user would, has lintian read it, unpacks it into a scratch
# root and runs the calculator found there on scripted sessions: each must end with status 0 and
# write exactly what the calculator under test writes.
# Arguments: source directory, scratch directory, version, the calculator under test.
set -euo pipefail
source_dir=$1 work=$2 version=$3 built=$4

rm -rf "$work"
mkdir -p "$work"
build=$work/build
cmake -S "$source_dir" --preset package -B "$build" >"$work/configure.log"
cmake --build "$build" -j2 >"$work/build.log"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log")

deb=$work/out/liczydlak_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no package named $(basename "$deb")"; ls "$work/out"; exit 1; }

fail() {
  echo "FAIL: $*"
  exit 1
}

lintian --allow-root --fail-on error,warning "$deb" || fail "lintian"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
for field in Section Maintainer Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "empty $field"
done
# Found by dpkg-shlibdeps in the executable, not written by hand.
dpkg-deb -f "$deb" Depends | grep -q 'libtinfo6' || fail "Depends lacks the terminfo library"
dpkg-deb -f "$deb" Depends | grep -q 'libedit2' || fail "Depends lacks the line editor's library"
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" || fail "apt-get"

root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/liczydlak usr/share/man/man1/liczydlak.1.gz \
  usr/share/applications/liczydlak.desktop usr/share/icons/hicolor/scalable/apps/liczydlak.svg \
  usr/share/icons/hicolor/48x48/apps/liczydlak.png usr/share/doc/liczydlak/copyright \
  usr/share/metainfo/org.example.liczydlak.metainfo.xml; do
  [ -s "$root/$file" ] || fail "missing $file"
done
# The listing as a software centre finds it: named by its id, its desktop entry beside it.
appstreamcli validate-tree --pedantic --no-net "$root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
zcat "$root/usr/share/doc/liczydlak/changelog.gz" | head -n 1 | grep -qF "($version)" ||
  fail "changelog does not start at $version"
MANWIDTH=80 man -l "$root/usr/share/man/man1/liczydlak.1.gz" 2>&1 | grep -q "liczydlak $version" ||
  fail "man -l does not show the page"

# No controlling terminal (setsid): the key wait at the division-by-zero screen returns at once.
session() {
  printf '%b' "$2" | setsid -w timeout 10 "$1"
}
while IFS='|' read -r input expected; do
  installed=$(session "$root/usr/bin/liczydlak" "$input") || fail "status $? for '$input'"
  reference=$(session "$built" "$input")
  [ "$installed" = "$reference" ] || fail "output differs for '$input'"
  grep -qF -- "$expected" <<<"$installed" || fail "no '$expected' for '$input'"
done <<'SESSIONS'
1\n2\n3\n\n7\n8\nT\n|Suma wynosi 5.000000
4\n1\n0\n8\nT\n|Cos mi sie wydaje ze przez 0 sie nie da...
7\n5\n\n1\n0.5\n0\nT\n|Wynik to 120.500000
SESSIONS
echo "package $(basename "$deb") checked"
