#!/usr/bin/env bash
# Installs what the tests need when missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}" libgtest-dev libvterm-dev
install_missing librsvg2-bin dpkg-dev lintian desktop-file-utils groff-base mandoc man-db  # the package
install_missing "${windows_packages[@]}" "${wine_packages[@]}"
cmake --preset windows && cmake --build --preset windows
cmake --preset dev -DLICZYDLAK_WINE_TESTS=ON
cmake --build --preset dev
ctest --preset dev
