#!/usr/bin/env bash
# Builds the release twice, in two folders one after the other, the second in another time zone
# and with another umask, and compares the packages and the Windows executable byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
root=build/reproducible

twice() {
  local name=$1 zone=$2 mask=$3
  (umask "$mask" && TZ=$zone LICZYDLAK_RELEASE_BUILDS=$root/$name/builds \
    bash scripts/release.sh "$root/$name/dist" >/dev/null)
}
rm -rf "$root"
twice first UTC 022
twice second Pacific/Kiritimati 002

differ=0
for file in "$root"/first/dist/* "$root/first/builds/windows/liczydlak.exe"; do
  other=$root/second/${file#"$root/first/"}
  if cmp -s "$file" "$other"; then
    echo "same bytes: $(basename "$file")"
  else
    echo "DIFFERENT: $(basename "$file")"
    cmp -l "$file" "$other" | head -n 20 || true
    differ=1
  fi
done
exit "$differ"
