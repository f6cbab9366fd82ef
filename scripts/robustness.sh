#!/usr/bin/env bash
# The calculator under the tools that find memory errors, undefined behaviour and crashes: every
# test under AddressSanitizer and UndefinedBehaviorSanitizer, the scripted transcripts under
# valgrind's memcheck, and each libFuzzer target for a bounded time on top of its seed corpus.
# Needs the dev build (scripts/test.sh makes it first). FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing clang libclang-rt-14-dev valgrind

echo "== The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

echo "== The scripted transcripts under memcheck"
# The ten-megabyte line takes minutes under memcheck; it runs under the sanitizers above.
logs=build/memcheck
mkdir -p "$logs"
# Valgrind reports on a descriptor of its own, which every run inherits: the calculator's standard
# error is for the tests to read, and a log file could take the place of a closed standard output.
: >"$logs/tests.log"
: >"$logs/memcheck.log"
for tests in dialogue_tests terminal_tests; do
  if ! LICZYDLAK_TEST_WRAPPER="valgrind --log-fd=9 --error-exitcode=99 --leak-check=full \
--errors-for-leak-kinds=definite,indirect,possible" "build/dev/tests/$tests" \
    --gtest_filter='-TerminalScreen.*:HostileInput.TenMegabyteLineOfDigitsAtANumberEntry' \
    >>"$logs/tests.log" 2>&1 9>>"$logs/memcheck.log"; then
    grep -E -A3 'Failure|FAILED' "$logs/tests.log" | tail -n 40
    grep -E -B2 -A20 'ERROR SUMMARY: [1-9]' "$logs/memcheck.log" | head -n 80
    exit 1
  fi
done
runs=$(grep -c 'ERROR SUMMARY' "$logs/memcheck.log")
echo "memcheck: $runs runs of the calculator, every one with $(grep -h 'ERROR SUMMARY' \
  "$logs/memcheck.log" | sed 's/^==[0-9]*== //' | sort -u)"

echo "== Fuzzing, ${FUZZ_SECONDS:-60} s per target"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# Every target the fuzz folder holds. The key reader knows the keys of the entry that TERM names.
for source in fuzz/*_fuzz.cpp; do
  target=$(basename "$source" _fuzz.cpp)
  grown=build/fuzz/grown/$target  # new inputs go here; the committed corpus is only read
  log=build/fuzz/$target.log
  rm -rf "$grown"
  mkdir -p "$grown" build/fuzz/findings
  options=(-max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -print_final_stats=1
    -artifact_prefix="build/fuzz/findings/$target-")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  if ! TERM=xterm-256color "build/fuzz/fuzz_$target" "${options[@]}" "$grown" "fuzz/corpus/$target" \
    >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target found a fault; the input is in build/fuzz/findings/"
    exit 1
  fi
  echo "fuzz_$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log")"
done
