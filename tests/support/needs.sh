#!/usr/bin/env bash
# tests/support/needs.sh WHAT... -- COMMAND...
# Runs COMMAND when everything it needs is at hand: each WHAT is a program on PATH, a path that
# exists, or (-DNAME=VALUE) a CMake setting this build was not configured with. Otherwise the test
# reports itself skipped, with what is missing, through status 77 (SKIP_RETURN_CODE) -- unless
# LICZYDLAK_NO_SKIPS is set, as the README's test command sets it once it has installed
# everything: there a skip would hide a missing install, so it fails.
missing=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  case $1 in
    -D*) missing+=("$1") ;;
    */*) [ -e "$1" ] || missing+=("$1") ;;
    *) command -v "$1" >/dev/null || missing+=("$1") ;;
  esac
  shift
done
shift
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: needs ${missing[*]}"
  if [ -n "${LICZYDLAK_NO_SKIPS:-}" ]; then
    echo "FAIL: LICZYDLAK_NO_SKIPS is set, so everything should have been installed"
    exit 1
  fi
  exit 77
fi
exec "$@"
