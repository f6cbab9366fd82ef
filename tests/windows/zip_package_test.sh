#!/usr/bin/env bash
# zip_package_test.sh ZIP BUILT_EXE UNPACK_DIR
# The portable ZIP: exactly the executable the build made, the guide and the copyright in one
# folder, the texts plain ASCII with CR LF line ends; the executable stripped, a console program,
# needing no DLL beyond the system's. It is unpacked into UNPACK_DIR, where the session test runs
# it.
set -euo pipefail
zip=$1 built_exe=$2 unpack=$3
folder=$(basename "$zip" .zip)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ -f "$zip" ] || fail "no $zip: cpack --preset zip makes it"
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort)
expected=$(printf '%s\n' "$folder/CZYTAJ.txt" "$folder/copyright.txt" "$folder/liczydlak.exe")
[ "$listing" = "$expected" ] || fail "the ZIP holds"$'\n'"$listing"

rm -rf "$unpack"
unzip -q "$zip" -d "$unpack"
cmp "$unpack/$folder/liczydlak.exe" "$built_exe" || fail "the executable differs from the build's"

for text in CZYTAJ.txt copyright.txt; do
  file=$unpack/$folder/$text
  [ -s "$file" ] || fail "$text is empty"
  ! grep -q $'[^\r]$\|^$' "$file" || fail "$text has a line end without CR"
  ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$file" || fail "$text is not plain ASCII"
done

headers=$(x86_64-w64-mingw32-objdump -x "$built_exe")
[ "$(grep -A1 '^SYMBOL TABLE:' <<<"$headers" | tail -n 1)" = "no symbols" ] ||
  fail "the executable is not stripped"
# A console program: started from Explorer or the Start menu, it gets a console window.
grep -q '^Subsystem.*(Windows CUI)' <<<"$headers" || fail "the executable is not a console program"
for dll in $(sed -n 's/^\s*DLL Name: //p' <<<"$headers"); do
  grep -qixF "$dll" <<<$'kernel32.dll\nmsvcrt.dll\nuser32.dll\nadvapi32.dll' ||
    fail "the executable needs $dll"
done
echo "ZIP $(basename "$zip") checked"
