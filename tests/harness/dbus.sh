#!/usr/bin/env bash
# Runs COMMAND... on a D-Bus session bus of its own, which ends with it, so that no test reaches the
# user's session or another test's services.
set -uo pipefail

infos=$(mktemp)
trap 'rm -f "$infos"' EXIT
# The daemon's complaints (it cannot raise its file limit without privileges) are not the test's.
if ! dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$infos" 4>"$infos.pid" 2>/dev/null; then
  echo "dbus-daemon ne démarre pas" >&2
  exit 1
fi
pid=$(cat "$infos.pid")
trap 'kill "$pid" 2>/dev/null; rm -f "$infos" "$infos.pid"' EXIT
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$infos")
export DBUS_SESSION_BUS_ADDRESS
"$@"
