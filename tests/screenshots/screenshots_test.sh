#!/usr/bin/env bash
# Draws the pictures afresh and compares them byte for byte with the committed ones.
# Arguments: the program that draws them, the folder of the committed pictures, a scratch folder.
set -euo pipefail
take=$1 committed=$2 fresh=$3

rm -rf "$fresh"
"$take" "$fresh"
status=0
for name in $(ls "$fresh" "$committed" | grep '\.svg$' | sort -u); do
  if [ ! -f "$committed/$name" ]; then
    echo "FAIL: docs/screenshots/$name is missing"
  elif [ ! -f "$fresh/$name" ]; then
    echo "FAIL: docs/screenshots/$name shows no screen the program draws any more"
  elif ! cmp -s "$committed/$name" "$fresh/$name"; then
    echo "FAIL: docs/screenshots/$name is not the screen the program shows now:"
    diff -u "$committed/$name" "$fresh/$name" | head -n 20 || true
  else
    continue
  fi
  status=1
done
[ "$status" -eq 0 ] || echo "Draw them again with scripts/screenshots.sh and commit them."
exit "$status"
