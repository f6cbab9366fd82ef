#!/usr/bin/env bash
# scripts/release.sh [DIST]
# Builds every package of the checked-out commit into DIST (dist/ by default), beside their
# SHA-256 sums in SHA256SUMS: the source tarball, the Debian package built from it by the Debian
# tools, and for Windows the portable ZIP and the installer. Every time stamp in them is the last
# commit's (SOURCE_DATE_EPOCH; the Debian package's, its changelog's), so that two runs give the
# same bytes, whatever the folder, time zone and umask. The builds go to LICZYDLAK_RELEASE_BUILDS
# (build/release-packages).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}" "${windows_packages[@]}"
install_debian_build_deps

git diff --quiet HEAD -- ||
  echo "warning: uncommitted changes are left out of the tarball and built with the last commit's time" >&2

dist=${1:-dist}
builds=${LICZYDLAK_RELEASE_BUILDS:-build/release-packages}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
umask 022
rm -rf "$builds" "$dist"
mkdir -p "$dist" "$builds"

tarball=$(bash scripts/source_tarball.sh "$dist")

# The binary package alone, from the tarball as a distribution builds it; the test command runs
# the tests of the same source, in the same build, so they are not run again here.
(unset SOURCE_DATE_EPOCH
  DEB_BUILD_OPTIONS="nocheck parallel=2" bash scripts/debian_build.sh "$tarball" "$builds/debian" -b >"$builds/debian.log" 2>&1) ||
  { tail -n 40 "$builds/debian.log"; exit 1; }
cp "$builds"/debian/liczydlak_*.deb "$dist"

# The Windows packages: cmake preset, and what cpack makes of that build.
windows=$builds/windows
cmake --preset windows -B "$windows" >/dev/null
cmake --build "$windows" -j2 >/dev/null
(cd "$windows" && cpack -G 'ZIP;NSIS' -B "$PWD/packages" >/dev/null)
find "$windows/packages" -maxdepth 1 -type f -exec cp {} "$dist" \;

(cd "$dist" && sha256sum -- * >SHA256SUMS)
echo "Release packages in $dist:"
(cd "$dist" && ls -l --time-style=+ -- * | awk '{ print "  " $5 "\t" $NF }')
