#!/usr/bin/env bash
# scripts/setup against a package manager whose lock another program holds: it says so and waits
# for the lock, installs once the lock is free, gives up with what holds it when it stays held,
# and stops at once on any other error. Once installed, it fetches the PulseAudio server's
# package into its package cache, unless the cache holds it. apt-get, dpkg-query and sudo are
# fakes on the PATH.
set -uo pipefail
setup="$1/scripts/setup"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Every package is missing.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# apt-get: fails as a held lock makes it fail for the first $LOCKED calls (or with another error
# when $BROKEN is set), then succeeds; it notes each call.
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "$*" >>"$CALLS"
if [ -n "${BROKEN:-}" ]; then echo "E: Unable to locate package nothing" >&2; exit 100; fi
calls=$(wc -l <"$CALLS")
case "$*" in *download*pulseaudio*) : >pulseaudio_1.0-1_amd64.deb ;; esac
if [ "$calls" -le "$LOCKED" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
FAKE
chmod +x "$work/bin/"*

failures=0
check() { # what, condition...
  local what=$1; shift
  if ! "$@"; then echo "FAILED: $what"; failures=$((failures + 1)); fi
}
run() { # locked calls, wait limit, broken: sets status and log
  : >"$work/calls"
  status=0
  PATH="$work/bin:$PATH" CALLS="$work/calls" KORVANE_PACKAGE_CACHE="$work/cache" LOCKED=$1 KORVANE_APT_LOCK_WAIT=$2 KORVANE_APT_LOCK_POLL=1 BROKEN=$3 \
    bash "$setup" >"$work/log" 2>&1 || status=$?
}

# The lock is freed after two tries: setup waits, says why, and installs.
run 2 60 ""
check "waits and installs once the lock is free (status $status)" test "$status" -eq 0
check "says what holds the lock" grep -q "another program is installing packages (held by process 4242 (unattended-upgr))" "$work/log"
check "installs after the wait" grep -q "^install " "$work/calls"
check "fetches the sound server's package into the cache" test -f "$work/cache/pulseaudio_1.0-1_amd64.deb"

# The cache holds the package: setup installs and fetches nothing more.
run 0 60 ""
check "installs with the package cached (status $status)" test "$status" -eq 0
check "does not fetch a cached package" bash -c "! grep -q download '$work/calls'"
rm -rf "$work/cache"

# The lock stays held: setup gives up after its wait and says what holds it.
run 1000 2 ""
check "gives up while the lock stays held" test "$status" -ne 0
check "says it gave up and why" grep -q "still holds the package lock (held by process 4242 (unattended-upgr)) after 2 s" "$work/log"
check "installs nothing while the lock is held" test "$(grep -c '^install ' "$work/calls")" -eq 0

# Another error ends setup at once, without waiting.
run 0 60 1
check "stops on another error" test "$status" -ne 0
check "does not wait on another error" test "$(wc -l <"$work/calls")" -eq 1
check "does not speak of a lock on another error" bash -c "! grep -q 'package lock\|installing packages' '$work/log'"

if [ "$failures" -ne 0 ]; then
  echo "--- last output of scripts/setup:"; cat "$work/log"
  exit 1
fi
echo "scripts/setup waits for the package lock as it should"
