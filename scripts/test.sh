#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the C++ suites (with a real
# Secret Service and X server), the back end's suites built for Windows under
# Wine, then the document's unit and browser tests.
# Ends with one line that adds up both runners.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
# A throw-away session bus with an unlocked keyring: a non-empty password
# creates the login keyring without any prompt.
dbus-run-session -- sh -c '
  echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  ctest --test-dir build --output-on-failure -j2 --timeout 600
' 2>&1 | tee "$logs/ctest.txt" || status=1

# The back end built for Windows, its suites run under Wine (label "windows").
{ scripts/build-windows.sh && ctest --test-dir build-win -L windows --output-on-failure -j2 --timeout 600; } \
  2>&1 | tee "$logs/windows.txt" || status=1

# Each fuzz target briefly, from its committed seeds.
scripts/fuzz.sh 5 2>&1 | tee "$logs/fuzz.txt" || status=1

if [ -f ui/package.json ]; then
  (cd ui && NO_COLOR=1 npm test) 2>&1 | tee "$logs/ui.txt" || status=1
fi

passed=0
failed=0
# Adds a ctest run's closing counts.
count_ctest() {
  local line f n
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1) || return 0
  f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  n=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + n - f)); failed=$((failed + f))
}
count_ctest "$logs/ctest.txt"
count_ctest "$logs/windows.txt"
if [ -f "$logs/ui.txt" ] && line=$(grep -E '^ *Tests +[0-9]' "$logs/ui.txt" | tail -n 1); then
  p=$(grep -oE '[0-9]+ passed' <<<"$line" | grep -oE '[0-9]+' || echo 0)
  f=$(grep -oE '[0-9]+ failed' <<<"$line" | grep -oE '[0-9]+' || echo 0)
  passed=$((passed + p)); failed=$((failed + f))
fi
[ "$failed" -eq 0 ] || status=1
echo "total: $passed passed, $failed failed"
exit $status
