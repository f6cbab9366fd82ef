#!/usr/bin/env bash
# Draws the README's pictures (docs/screenshots/) again from the calculator's screens, with the
# test build; installs what that build needs when missing. Commit them with the change they show.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}" "${test_library_packages[@]}"
cmake --preset dev >/dev/null
cmake --build --preset dev --target screenshots
