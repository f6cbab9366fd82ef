#!/usr/bin/env bash
# scripts/source_tarball.sh DIST
# Writes DIST/liczydlak-VERSION.tar.gz: the tracked tree of the checked-out commit under the one
# folder liczydlak-VERSION, as distributions start from. git archive gives every member the
# commit's time, fixed owners and modes, and the commit's time in cmake/commit_time; gzip -n
# leaves out the name and time of the archive, so any clone at any time writes the same bytes.
set -euo pipefail
dist=$(realpath -m "$1")
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(liczydlak VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
mkdir -p "$dist"
git -c tar.umask=022 archive --format=tar --prefix="liczydlak-$version/" HEAD |
  gzip -9n >"$dist/liczydlak-$version.tar.gz"
echo "$dist/liczydlak-$version.tar.gz"
