#!/usr/bin/env bash
# Builds the calculator (installing the build tools when missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/liczydlak
