#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the C++ suites (with a real
# Secret Service and X server), then the document's unit and browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

status=0
# A throw-away session bus with an unlocked keyring: a non-empty password
# creates the login keyring without any prompt.
dbus-run-session -- sh -c '
  echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  ctest --test-dir build --output-on-failure -j2 --timeout 600
' || status=1

if [ -f ui/package.json ]; then
  (cd ui && npm test) || status=1
fi
exit $status
