#!/usr/bin/env bash
# ctest's verdict for each case is the case's own, whatever way its program ends: a case that
# passes is Passed, a case that skips itself Skipped, and a case that fails (whatever its output
# holds, here the skip markers of a child copy it prints), aborts, crashes, runs out of time, ends
# the program before its cases did (with 0, or with the skip code), or whose filter names no case
# is Failed. A case that runs cases in child copies judges each copy so. Whatever way a case ended,
# timed out too, it leaves no file of its runner in the build, and nothing in the temporary folder
# (the cases leave files there, as a program killed by its case does). Builds a program of such cases with
# the suite's discovery and reads what ctest says of each.
set -euo pipefail
repo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if ! { cmake -S "$repo/tests/scripts/ctest_verdict" -B "$work" "${generator[@]}" \
         -DKORVANE_TESTS_DIR="$repo/tests" && cmake --build "$work"; } >"$work/build.log" 2>&1; then
  echo "FAILED: the program of cases did not build:"; cat "$work/build.log"
  exit 1
fi
# The case that runs out of time runs alone, with a short time; the others with a generous one.
status=0
mkdir "$work/tmp"
(cd "$work" && TMPDIR="$work/tmp" ctest -E 'Verdicts\.RunsOutOfTime' --timeout 600 \
  >"$work/ctest.log" 2>&1) || status=$?
(cd "$work" && TMPDIR="$work/tmp" ctest -R 'Verdicts\.RunsOutOfTime' --timeout 5 \
  >>"$work/ctest.log" 2>&1) || true
# A case's line of ctest's progress, e.g. "Test #3: Verdicts.Aborts ....***Exception: ..." or
# "Test #1: Verdicts.Passes ......   Passed".
verdict() { grep -E "Test +#[0-9]+: Verdicts\.$1 " "$work/ctest.log" || true; }
# ctest's list of the cases that failed, at the end of each run.
failedList() { sed -n '/The following tests FAILED:/,$p' "$work/ctest.log"; }
failed=0
expect() {
  local line listed=no
  line=$(verdict "$1")
  failedList | grep -qE " - Verdicts\.$1 " && listed=yes
  if ! grep -qE "$2" <<<"$line" || [ "$listed" != "$3" ]; then
    echo "FAILED: ctest should report Verdicts.$1 as $2 (in the list of failed cases: $3);" \
         "it said: ${line:-nothing} (in the list: $listed)"
    failed=1
  fi
}
expect Passes "Passed" no
expect SkipsItself "Skipped" no
expect JudgesChildCopiesAsCases "Passed" no
expect FailsWithAChildsSkips "Failed" yes
expect NamesNoCase "Failed" yes
expect EndsTheProgram "Failed" yes
expect EndsTheProgramWithTheSkipCode "Failed" yes
expect Aborts "Exception|aborted" yes
expect Crashes "Exception|SegFault" yes
expect RunsOutOfTime "Timeout" yes
if [ "$status" -eq 0 ]; then
  echo "FAILED: ctest passed a run with failing cases"; failed=1
fi
# The program of the case that ran out of time is killed with it.
if [ -s "$work/runs-out-of-time.pid" ]; then
  pid=$(cat "$work/runs-out-of-time.pid")
  # The kill reaches it a moment after ctest gave up, and a killed program stays a zombie until
  # the system reaps it: it lives on only while it still runs after some seconds.
  alive() { kill -0 "$pid" 2>/dev/null && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$pid/stat" 2>/dev/null; }
  for _ in $(seq 50); do alive || break; sleep 0.2; done
  if alive; then
    echo "FAILED: the program of the case that ran out of time lives on"; failed=1
    kill -9 "$pid"
  fi
else
  echo "FAILED: the case that runs out of time never ran"; failed=1
fi
# The runner's mark of a program that ended early is removed once the case has ended, also when
# ctest killed the runner: its watcher removes it a moment after the program has ended.
marks() { find "$work" -maxdepth 1 -name '.korvane-case-*' -printf '%f '; }
for _ in $(seq 50); do [ -z "$(marks)" ] && break; sleep 0.2; done
if [ -n "$(marks)" ]; then
  echo "FAILED: the cases left their runner's files in the build: $(marks)"; failed=1
fi
# The same holds for what the cases left in the temporary folder.
leftovers() { find "$work/tmp" -mindepth 1 -maxdepth 1 -printf '%f ' 2>/dev/null; }
for _ in $(seq 50); do [ -z "$(leftovers)" ] && break; sleep 0.2; done
if [ -n "$(leftovers)" ]; then
  echo "FAILED: the cases left files in the temporary folder: $(leftovers)"; failed=1
fi
chmod -R u+rwx "$work/tmp" 2>/dev/null || true
if [ "$failed" -ne 0 ]; then cat "$work/ctest.log"; exit 1; fi
echo "ctest reports each case as it ended: passed, skipped by itself, failed in each way"
