#!/usr/bin/env bash
# tests/packaging/distribution_packages_test.sh [FOLDER]
# The packages that distributions build of the calculator, made as their packagers make them, in
# FOLDER (build/distribution): the source tarball twice, from this tree and from a fresh clone in
# another time zone and umask, byte for byte the same and holding every tracked file; the Debian
# source and binary packages built from it with dpkg-buildpackage, which runs the tests, while
# dpkg-depcheck notes every package the build used, each of which debian/control must name, with
# the network unreachable (unshare -n) and no node_modules, so that the tests that need what a
# build machine lacks report themselves skipped, and only those; lintian on the upload; the
# autopkgtest with the null runner (it installs the package on this machine); the files that the
# release's package always held; and the source and binary RPMs built from the tarball by
# rpmbuild, which runs the tests too, checked by rpmlint and holding the same files.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(realpath -m "${1:-build/distribution}")
# A distribution's build machine has no xterm.js harness: its tests skip there, as they should.
unset LICZYDLAK_NO_SKIPS
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}
step() { echo "== $*"; }

step "The source tarball, twice"
tarball=$(bash scripts/source_tarball.sh "$work/first")
name=$(basename "$tarball" .tar.gz)
version=${name#liczydlak-}
git clone -q --no-checkout --no-hardlinks . "$work/clone"
git -C "$work/clone" checkout -q --detach "$(git rev-parse HEAD)"
(umask 077 && TZ=Pacific/Kiritimati bash "$work/clone/scripts/source_tarball.sh" "$work/second") \
  >/dev/null
cmp "$tarball" "$work/second/$name.tar.gz" || fail "the tarballs of two clones differ"
tracked=$(git ls-files | git check-attr --stdin export-ignore |
  sed -n 's/: export-ignore: unspecified$//p' | sort)
packed=$(tar -tzf "$tarball" | sed -n "s|^$name/\(.*[^/]\)$|\1|p" | sort)
[ "$packed" = "$tracked" ] ||
  fail "the tarball does not hold the tracked files: $(diff <(echo "$tracked") <(echo "$packed"))"
echo "$(sha256sum "$tarball" | cut -d ' ' -f 1)  $name.tar.gz, from both"

step "The Debian packages, built from the tarball"
deb_dir=$work/debian
used=$work/used-packages
# The build runs under strace: dpkg-depcheck lists the packages of every file it opened or ran,
# beyond build-essential and what that depends on. The tests of job control skip under it.
if ! dpkg-depcheck -b -m -o "$used" unshare -n bash scripts/debian_build.sh "$tarball" \
  "$deb_dir" >"$work/debian.log" 2>&1; then
  grep -E -A3 '^[0-9]+: .*(Failure|FAILED|SKIPPED:)|\*\*\*Failed|tests failed|rror' \
    "$work/debian.log" | tail -n 60
  fail "dpkg-buildpackage"
fi
grep -E '^[0-9]+% tests passed' "$work/debian.log"
skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*(Skipped)$/\1/p' "$work/debian.log")
echo "skipped offline: $(wc -l <<<"$skipped") tests"
sed 's/^/  /' <<<"$skipped"
# Each with its reason, once: the first line of what each kind of test said.
grep -E -A1 ': Skipped$' "$work/debian.log" | grep -v -E ': Skipped$|^--$' |
  sed 's/^[0-9]*: //' | cat - <(grep -o 'SKIPPED: .*' "$work/debian.log") | sort -u |
  sed 's/^/  why: /'
# A tool of the build dependencies that a test found missing is a dependency left undeclared.
# Tests that a distribution's build machine does not run (wine, real terminal emulators) are
# switched on by a setting, not missing a tool.
unexpected=$(grep -o 'SKIPPED: needs .*' "$work/debian.log" |
  grep -v -E 'needs -DLICZYDLAK_(WINE|REAL_TERMINAL)_TESTS' || true)
[ -z "$unexpected" ] || fail "skipped for want of a build dependency: $unexpected"
undeclared=$(python3 tests/packaging/undeclared_packages.py "$deb_dir/$name/debian/control" "$used")
[ -z "$undeclared" ] ||
  fail "the build used packages that debian/control does not name:" $undeclared

deb=$deb_dir/liczydlak_$version-1_$(dpkg --print-architecture).deb
changes=${deb%.deb}.changes
[ -f "$deb" ] && [ -f "${deb%_*}.dsc" ] || fail "no source or binary package: $(ls "$deb_dir")"

step "lintian --pedantic"
# Every tag counts, but those overridden in debian/ with their reasons, which are shown too.
lintian=(lintian --allow-root --pedantic --display-info --display-experimental)
"${lintian[@]}" --show-overrides "$changes" | grep '^O:' || true
"${lintian[@]}" --fail-on error,warning,info,pedantic,experimental "$changes" || fail "lintian"

step "The files of the package"
root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/liczydlak usr/share/man/man1/liczydlak.1.gz \
  usr/share/applications/liczydlak.desktop usr/share/icons/hicolor/scalable/apps/liczydlak.svg \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/liczydlak.png \
  usr/share/doc/liczydlak/copyright usr/share/doc/liczydlak/changelog.gz \
  usr/share/metainfo/org.example.liczydlak.metainfo.xml; do
  [ -s "$root/$file" ] || fail "missing $file"
done
# Found by dpkg-shlibdeps in the executable, not written by hand.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libtinfo6' <<<"$depends" || fail "Depends lacks the terminfo library: $depends"
grep -q 'libedit2' <<<"$depends" || fail "Depends lacks the line editor's library: $depends"
# The listing as a software centre finds it: named by its id, its desktop entry beside it.
appstreamcli validate-tree --pedantic --no-net "$root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
MANWIDTH=80 man -l "$root/usr/share/man/man1/liczydlak.1.gz" 2>&1 | grep -q "liczydlak $version" ||
  fail "man -l does not show the page"

step "autopkgtest, null runner"
was_installed=$(dpkg-query -W -f='${Status}' liczydlak 2>/dev/null | grep -c 'ok installed' || true)
autopkgtest --output-dir "$work/autopkgtest" "$changes" -- null >"$work/autopkgtest.log" 2>&1 ||
  { tail -n 40 "$work/autopkgtest.log"; fail "autopkgtest"; }
grep -E '^(ok|FAIL) |^dialogues +[A-Z]+' "$work/autopkgtest.log"
[ "$was_installed" -eq 1 ] || dpkg --purge liczydlak >/dev/null

step "The RPMs, built from the tarball"
rpm_top=$work/rpm
mkdir -p "$rpm_top/SOURCES"
cp "$tarball" "$rpm_top/SOURCES/"
# Debian's rpm database knows none of the Fedora packages that BuildRequires names: --nodeps.
rpmbuild -ba --nodeps --define "_topdir $rpm_top" --define "_smp_mflags -j2" \
  packaging/rpm/liczydlak.spec >"$work/rpmbuild.log" 2>&1 ||
  { tail -n 60 "$work/rpmbuild.log"; fail "rpmbuild"; }
grep -E '^[0-9]+% tests passed' "$work/rpmbuild.log"
rpm=$(ls "$rpm_top"/RPMS/*/liczydlak-"$version"-1.*.rpm)
srpm=$(ls "$rpm_top"/SRPMS/liczydlak-"$version"-1.src.rpm)
rpmlint -c packaging/rpm/rpmlint.toml packaging/rpm/liczydlak.spec "$srpm" "$rpm" ||
  fail "rpmlint"
# The same files as the Debian package, but for Debian's own changelog and lintian overrides, and
# rpm's build-id links.
in_deb=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' |
  grep -v -e changelog.Debian -e /usr/share/lintian/ | sort)
in_rpm=$(rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm" |
  awk '$1 !~ /^d/ && $2 !~ /^\/usr\/lib\/.build-id/ { print $2 }' | sort)
[ "$in_deb" = "$in_rpm" ] ||
  fail "the RPM and the Debian package hold other files: $(diff <(echo "$in_deb") <(echo "$in_rpm"))"
echo "distribution packages of $version checked"
