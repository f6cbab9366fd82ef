#!/usr/bin/env bash
# installer_cycle.sh install|check|uninstall SETTINGS INSTALLER BUILT_EXE VERSION PUBLISHER
# The installer's whole life in a wine prefix of its own, one step per call:
#   install:   a fresh prefix, a record of its registry keys and files, the silent install;
#   check:     the installed files, the Start-menu shortcut and the Uninstall key's values;
#   uninstall: the silent uninstall, then nothing may be in the prefix that was not there before.
# SETTINGS is the shell file that sets the prefix; BUILT_EXE the executable the build made.
set -euo pipefail
step=$1 settings=$2 installer=$3 built_exe=$4 version=$5 publisher=$6
. "$settings"

install_dir='C:\Program Files\Liczydlak'
program="$install_dir\\liczydlak.exe"
unix_install_dir="$WINEPREFIX/drive_c/Program Files/Liczydlak"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Liczydlak.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Liczydlak'
before=$WINEPREFIX-before.txt

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

milliseconds() { echo $(($(date +%s%N) / 1000000)); }
seconds_since() {
  local took=$(($(milliseconds) - $1))
  printf '%d.%03d' $((took / 1000)) $((took % 1000))
}

# The wine server writes the registry to disk when it ends, which it does a few seconds after its
# last process has: waiting for it also waits for every program of the prefix to end. Then every
# registry key and every file. The user's Temp folder is left out: the uninstaller runs from a copy
# of itself there, which Windows deletes at the next start.
snapshot() (
  timeout 60 wineserver --wait || fail "wine processes still running after 60 s"
  cd "$WINEPREFIX"
  {
    grep -h '^\[' system.reg user.reg | sed 's/\] [0-9]*$/]/'
    find drive_c -path 'drive_c/users/*/Temp' -prune -o -print
  } | LC_ALL=C sort
)

# One value of the Uninstall key, as `reg query` shows it.
registered() {
  timeout 60 wine reg query "$key" /v "$1" </dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}

case "$step" in
  install)
    [ -f "$installer" ] || fail "no $installer: cpack --preset installer makes it"
    rm -rf "$WINEPREFIX" "$before"
    mkdir -p "$WINEPREFIX"
    timeout 180 wine wineboot --init </dev/null >"$WINEPREFIX/wineboot.log" 2>&1 ||
      fail "wineboot: status $?"
    snapshot >"$before"
    start=$(milliseconds)
    timeout 120 wine "$installer" /S </dev/null || fail "installer: status $?"
    echo "installed in $(seconds_since "$start") s"
    ;;
  check)
    for file in liczydlak.exe CZYTAJ.txt copyright.txt odinstaluj.exe; do
      [ -s "$unix_install_dir/$file" ] || fail "missing $install_dir\\$file"
    done
    cmp "$unix_install_dir/liczydlak.exe" "$built_exe" || fail "the installed executable differs"

    [ -s "$shortcut" ] || fail "no Start-menu entry Liczydlak"
    # The link's flags (bit 6: it names an icon), its target (in the link information, one byte a
    # character) and its icon location (two bytes a character): target and icon are the program.
    flags=$(od -An -tu4 -j20 -N4 "$shortcut")
    [ $((flags & 0x40)) -ne 0 ] || fail "the shortcut names no icon"
    [ "$(tr -d '\0' <"$shortcut" | grep -aoF "$program" | wc -l)" -eq 2 ] ||
      fail "the shortcut's target and icon are not $program"

    [ "$(registered DisplayName)" = Liczydlak ] || fail "DisplayName"
    [ "$(registered DisplayVersion)" = "$version" ] || fail "DisplayVersion"
    [ "$(registered DisplayIcon)" = "$program" ] || fail "DisplayIcon"
    [ "$(registered Publisher)" = "$publisher" ] || fail "Publisher"
    [ "$(registered UninstallString)" = "\"$install_dir\\odinstaluj.exe\"" ] ||
      fail "UninstallString"
    echo "installed files, shortcut and Uninstall key checked"
    ;;
  uninstall)
    # As Windows does: the command registered in the Uninstall key, silently.
    uninstaller=$(registered UninstallString | tr -d '"')
    [ -n "$uninstaller" ] || fail "no UninstallString"
    start=$(milliseconds)
    timeout 60 wine "$uninstaller" /S </dev/null || fail "uninstaller: status $?"
    after=$(snapshot)
    echo "uninstalled in $(seconds_since "$start") s," \
      "the wine server's wait after the last process included"
    left=$(LC_ALL=C comm -13 "$before" <(printf '%s\n' "$after"))
    [ -z "$left" ] || fail "left behind after the uninstall:"$'\n'"$left"
    echo "nothing left behind"
    ;;
  *)
    echo "usage: $0 install|check|uninstall SETTINGS INSTALLER BUILT_EXE VERSION PUBLISHER" >&2
    exit 2
    ;;
esac
