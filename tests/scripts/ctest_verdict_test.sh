#!/usr/bin/env bash
# ctest's verdict for each case is its program's own: a case that fails is Failed whatever its
# output holds (here the skip markers of a child copy it prints), and a case is Skipped only when
# it skipped itself. Builds a program of three cases with the suite's discovery and reads what
# ctest says of each.
set -euo pipefail
repo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if ! { cmake -S "$repo/tests/scripts/ctest_verdict" -B "$work" "${generator[@]}" \
         -DKORVANE_TESTS_DIR="$repo/tests" && cmake --build "$work"; } >"$work/build.log" 2>&1; then
  echo "FAILED: the program of three cases did not build:"; cat "$work/build.log"
  exit 1
fi
status=0
(cd "$work" && ctest --timeout 120 >"$work/ctest.log" 2>&1) || status=$?
verdict() { grep -E "Verdicts\.$1 .*\*\*\*|Verdicts\.$1 .*Passed" "$work/ctest.log" || true; }
failed=0
expect() {
  local line
  line=$(verdict "$1")
  if ! grep -q "$2" <<<"$line"; then
    echo "FAILED: ctest should report Verdicts.$1 as $2; it said: ${line:-nothing}"
    failed=1
  fi
}
expect Passes "Passed"
expect SkipsItself "Skipped"
expect FailsWithAChildsSkips "Failed"
if [ "$status" -eq 0 ]; then
  echo "FAILED: ctest passed a run with a failing case"; failed=1
fi
if [ "$failed" -ne 0 ]; then cat "$work/ctest.log"; exit 1; fi
echo "ctest reports each case as its program does: passed, skipped by itself, failed"
