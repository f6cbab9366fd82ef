#!/usr/bin/env bash
# wine_server.sh start|stop SETTINGS
# start: a fresh wine prefix and a wine server of its own for the test run; stop: ends the
# server and every wine process of the prefix. SETTINGS is the shell file that sets the prefix.
# The server and the programs wineboot leaves running get no pipe of the test runner, which
# would otherwise wait for them to close.
set -euo pipefail
. "$2"
case "$1" in
  start)
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # Persistent for a minute after the last wine process, so it survives the gaps between
    # tests but not a run that was cut short.
    timeout 30 wineserver --persistent=60 </dev/null >/dev/null 2>&1
    timeout 180 wine wineboot --init </dev/null >"$WINEPREFIX/wineboot.log" 2>&1
    ;;
  stop)
    timeout 60 wineserver --kill </dev/null >/dev/null 2>&1 || true
    timeout 60 wineserver --wait </dev/null >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: $0 start|stop SETTINGS" >&2
    exit 2
    ;;
esac
