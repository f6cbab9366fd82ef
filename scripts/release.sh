#!/usr/bin/env bash
# scripts/release.sh [DIST]
# Builds every package of the checked-out commit into DIST (dist/ by default), beside their
# SHA-256 sums in SHA256SUMS: the Debian package, and for Windows the portable ZIP and the
# installer. Every time stamp in them is the last commit's (SOURCE_DATE_EPOCH), so that two runs
# give the same bytes, whatever the time zone and umask. The builds go to LICZYDLAK_RELEASE_BUILDS
# (build/release-packages).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}" "${deb_packages[@]}" "${windows_packages[@]}"

git diff --quiet HEAD -- ||
  echo "warning: uncommitted changes are built with the last commit's time" >&2

dist=${1:-dist}
builds=${LICZYDLAK_RELEASE_BUILDS:-build/release-packages}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# The Debian package's members keep the modes the files had when cpack wrote them.
umask 022
rm -rf "$builds" "$dist"
mkdir -p "$dist"

# package: cmake preset; generators: what cpack makes of that build.
release_build() {
  local preset=$1 generators=$2 build=$builds/$1
  cmake --preset "$preset" -B "$build" >/dev/null
  cmake --build "$build" -j2 >/dev/null
  (cd "$build" && cpack -G "$generators" -B "$PWD/packages" >/dev/null)
  find "$build/packages" -maxdepth 1 -type f -exec cp {} "$dist" \;
}
release_build package DEB
release_build windows 'ZIP;NSIS'

(cd "$dist" && sha256sum -- * >SHA256SUMS)
echo "Release packages in $dist:"
(cd "$dist" && ls -l --time-style=+ -- * | awk '{ print "  " $5 "\t" $NF }')
