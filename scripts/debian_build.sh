#!/usr/bin/env bash
# scripts/debian_build.sh TARBALL FOLDER [dpkg-buildpackage options]
# Builds the Debian packages from a source tarball as a packager does: the tarball becomes the
# .orig.tar.gz in FOLDER, is unpacked beside it, and dpkg-buildpackage builds there, unsigned.
# The packages land in FOLDER. DEB_BUILD_OPTIONS=nocheck leaves the tests out.
set -euo pipefail
tarball=$1 folder=$2
shift 2
name=$(basename "$tarball" .tar.gz)     # liczydlak-1.0.2.5
version=${name#liczydlak-}
rm -rf "$folder"
mkdir -p "$folder"
cp "$tarball" "$folder/liczydlak_$version.orig.tar.gz"
tar -xzf "$tarball" -C "$folder"
cd "$folder/$name"
DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=2} dpkg-buildpackage -us -uc "$@"
