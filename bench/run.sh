#!/usr/bin/env bash
# Measures the calculator against what a user would pick instead and prints a table: start to
# exit, a scripted session through a pipe, write(2) calls per screen on a pseudo-terminal and peak
# memory. Each figure is a median of runs taken in turn with its references, under the same load.
# The figures depend on the machine, so this is a benchmark to read, not a test. A few minutes on
# two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${build_packages[@]}" librsvg2-bin gcc bc strace python3

start_rounds=101
session_rounds=5
computations=100000
seed=1

out=build/bench
calculator=build/release/liczydlak
dynamic=build/package/liczydlak  # the Debian package's build, linked dynamically
mkdir -p "$out"
for preset in release package; do
  cmake --preset $preset >/dev/null
  cmake --build --preset $preset >/dev/null
done
# Static, so that its own small memory is all that can hide under a child's peak.
cc -O2 -Wall -Wextra -static -o "$out/timed_runs" bench/timed_runs.c
echo 'int main(void) { return 0; }' >"$out/trivial.c"
cc -O2 -o "$out/trivial" "$out/trivial.c"
cc -O2 -static -o "$out/trivial_static" "$out/trivial.c"

printf '8\nT\n' >"$out/start.in"
: >"$out/empty.in"
python3 bench/generate_session.py "$computations" "$seed" "$out/session.in" "$out/session.bc"
"$calculator" <"$out/session.in" >"$out/session.out"
bc -lq <"$out/session.bc" >"$out/session.bc.out"
[ "$(wc -l <"$out/session.bc.out")" -eq "$computations" ] || {
  echo "bc did not compute every expression" >&2
  exit 1
}

echo "Timing start to exit ($start_rounds rounds)..." >&2
start=$("$out/timed_runs" "$start_rounds" \
  liczydlak "$out/start.in" "$calculator" -- \
  "liczydlak, dynamic" "$out/start.in" "$dynamic" -- \
  "bc -q" "$out/empty.in" bc -q -- \
  "trivial C" "$out/start.in" "$out/trivial" -- \
  "trivial C, static" "$out/start.in" "$out/trivial_static")  # the floor of time and memory
echo "Timing the scripted session ($session_rounds rounds)..." >&2
session=$("$out/timed_runs" "$session_rounds" \
  liczydlak "$out/session.in" "$calculator" -- \
  cat "$out/session.out" cat -- \
  "bc -lq" "$out/session.bc" bc -lq)
echo "Counting writes on a pseudo-terminal..." >&2
writes=$(python3 bench/screen_writes.py "$calculator" "$out/strace.log")

megabytes() { awk -v b="$(wc -c <"$1")" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }

echo
echo "1. Start to exit: input \"8\\nT\\n\", output through a pipe; median of $start_rounds runs"
awk -F'\t' '
  { printf "   %-20s %8.2f ms %8d KiB peak\n", $1, $2 * 1000, $3; t[$1] = $2 }
  END {
    printf "   goal: no slower than bc -q: %s (%.2fx bc); dynamic: %s (%.2fx bc)\n",
           t["liczydlak"] <= t["bc -q"] ? "met" : "MISSED", t["liczydlak"] / t["bc -q"],
           t["liczydlak, dynamic"] <= t["bc -q"] ? "met" : "MISSED",
           t["liczydlak, dynamic"] / t["bc -q"]
  }
' <<<"$start"

echo
echo "2. Scripted session: $computations computations, $(megabytes "$out/session.in") in," \
  "$(megabytes "$out/session.out") out through a pipe to cat > /dev/null;" \
  "median of $session_rounds runs"
awk -F'\t' -v n="$computations" '
  { t[$1] = $2; m[$1] = $3; names[NR] = $1 }
  END {
    printf "   %-20s %8.3f s %10.0f computations/s %8d KiB peak\n", "liczydlak", t["liczydlak"],
           n / t["liczydlak"], m["liczydlak"]
    printf "   %-20s %8.3f s   the same output bytes; liczydlak takes %.2fx\n", "cat", t["cat"],
           t["liczydlak"] / t["cat"]
    printf "   %-20s %8.3f s %10.0f computations/s %8d KiB peak; liczydlak takes %.2fx\n",
           "bc -lq", t["bc -lq"], n / t["bc -lq"], m["bc -lq"], t["liczydlak"] / t["bc -lq"]
    printf "   goal: within 3x of cat: %s; faster than bc: %s\n",
           t["liczydlak"] <= 3 * t["cat"] ? "met" : "MISSED",
           t["liczydlak"] < t["bc -lq"] ? "met" : "MISSED"
  }
' <<<"$session"

echo
echo "3. write(2) calls before each wait on a pseudo-terminal (strace -f -e trace=write)"
awk -F'\t' '
  BEGIN { printf "   %-40s %6s %7s %s\n", "screen", "waits", "writes", "most before one wait" }
  { printf "   %-40s %6d %7d %d\n", $1, $2, $3, $4; if ($4 > most) most = $4 }
  END { printf "   goal: one write per wait: %s\n", most == 1 ? "met" : "MISSED" }
' <<<"$writes"

echo
echo "4. Peak resident memory"
peak() { awk -F'\t' -v name="$2" '$1 == name { print $3 }' <<<"$1"; }
start_peak=$(peak "$start" liczydlak) start_bc=$(peak "$start" "bc -q")
session_peak=$(peak "$session" liczydlak) session_bc=$(peak "$session" "bc -lq")
echo "   start to exit: liczydlak $start_peak KiB, bc -q $start_bc KiB"
echo "   scripted session: liczydlak $session_peak KiB, bc -lq $session_bc KiB"
verdict=MISSED
[ "$start_peak" -le "$start_bc" ] && [ "$session_peak" -le "$session_bc" ] && verdict=met
echo "   goal: no larger than bc: $verdict"
