#!/usr/bin/env bash
# fuzz/make-seeds writes the committed seeds again: run into a copy of fuzz/seeds, it writes
# every file as committed and no other. The PNG seeds follow the script's own rule (written from
# the PNG conformance suite when it finds it, kept as committed otherwise), so the check holds
# with and without the suite. A seed left behind by a change of the demo or of the script fails
# here: run fuzz/make-seeds and commit what it writes.
set -euo pipefail
repo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$repo/fuzz/seeds" "$work/seeds"
if ! bash "$repo/fuzz/make-seeds" "$work/seeds" >"$work/log" 2>&1; then
  echo "FAILED: fuzz/make-seeds did not run:"; cat "$work/log"
  exit 1
fi
if ! diff -r "$repo/fuzz/seeds" "$work/seeds" >"$work/diff"; then
  echo "FAILED: the committed seeds differ from what fuzz/make-seeds writes (run it and commit"
  echo "what it writes):"
  grep -a -v '^[<>-]' "$work/diff" | head -40
  exit 1
fi
echo "the committed seeds are what fuzz/make-seeds writes"
