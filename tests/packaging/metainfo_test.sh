#!/usr/bin/env bash
# The software-centre listing: the validator has nothing to say about it, not even a pedantic
# hint, and its newest release is the version built, dated as the changelog's newest entry.
# Arguments: the packaging folder, the version.
set -euo pipefail
packaging=$1 version=$2
metainfo=$packaging/liczydlak.metainfo.xml

fail() {
  echo "FAIL: $*"
  exit 1
}

report=$(appstreamcli validate --pedantic --no-net --explain "$metainfo" 2>&1) ||
  fail "appstreamcli validate: $report"
! grep -q '^[EWIP]:' <<<"$report" || fail "findings of appstreamcli validate: $report"

changelog=$packaging/changelog
# The trailer line of the newest entry: " -- Name <address>  Wed, 16 Dec 2026 03:30:00 +0000".
date=$(date -u -d "$(sed -n '0,/^ -- /s/^ -- .*>  //p' "$changelog")" +%F)
newest=$(grep -m 1 '<release ' "$metainfo")
grep -qF "<release version=\"$version\" date=\"$date\"" <<<"$newest" ||
  fail "the newest release is not $version of $date: $newest"
