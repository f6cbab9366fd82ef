#!/usr/bin/env bash
# Installs what the tests need when missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}" libgtest-dev libvterm-dev
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
bash scripts/robustness.sh
