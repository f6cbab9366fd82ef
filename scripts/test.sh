#!/usr/bin/env bash
# Installs what the tests need when missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# The test libraries, the package's tools, the Windows cross build with wine to run it, and the
# sanitizer, fuzzer and memcheck runtimes.
install_missing "${build_packages[@]}" libgtest-dev libvterm-dev \
  librsvg2-bin dpkg-dev lintian desktop-file-utils groff-base mandoc man-db \
  "${windows_packages[@]}" "${wine_packages[@]}" \
  clang libclang-rt-14-dev valgrind
cmake --preset windows && cmake --build --preset windows
cmake --preset dev -DLICZYDLAK_WINE_TESTS=ON
cmake --build --preset dev
ctest --preset dev
bash scripts/robustness.sh
