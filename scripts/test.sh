#!/usr/bin/env bash
# Installs what the tests need when missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# The test libraries and terminfo entries of terminals beyond the base set (16 colours, and the
# emulators whose recorded keys are replayed), the packaging tools, the Windows cross build with
# wine to run it, the real terminal emulators, and the sanitizer, fuzzer and memcheck runtimes.
install_missing "${build_packages[@]}" "${test_library_packages[@]}" ncurses-term kitty-terminfo \
  librsvg2-bin desktop-file-utils appstream groff-base mandoc man-db \
  "${real_terminal_packages[@]}" \
  "${windows_packages[@]}" "${wine_packages[@]}" unzip \
  "${distribution_packages[@]}" clang libclang-rt-14-dev valgrind
install_debian_build_deps
install_xterm_harness
# The build most CMake projects document: the default generator and no preset, once with the
# icons rendered and once as without rsvg-convert (an empty path skips the search for it).
plain_build() {
  rm -rf build/plain
  cmake -S . -B build/plain "$@" >/dev/null
  cmake --build build/plain -j2 >/dev/null
}
plain_build
plain_build -DRSVG_CONVERT=
cmake --preset windows && cmake --build --preset windows
cpack --preset zip >/dev/null && cpack --preset installer >/dev/null
cmake --preset windows-tests >/dev/null && cmake --build --preset windows-tests
cmake --preset dev -DLICZYDLAK_WINE_TESTS=ON -DLICZYDLAK_REAL_TERMINAL_TESTS=ON
cmake --build --preset dev
# Everything is installed now: a test that would report itself skipped for want of what it needs
# fails instead.
LICZYDLAK_NO_SKIPS=1 ctest --preset dev
# The packages of the distributions, built from the source tarball with the network unreachable.
bash tests/packaging/distribution_packages_test.sh
bash scripts/reproducible.sh
bash scripts/robustness.sh
