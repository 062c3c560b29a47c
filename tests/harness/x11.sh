#!/usr/bin/env bash
# The X display of one ctest run: an Xvfb server on a free display number, shared by every test
# that needs a display. "demarrer DIR" starts it and notes its number and process id in DIR,
# "arreter DIR" stops it, "lancer DIR COMMAND..." runs COMMAND with DISPLAY set to it (or unchanged
# when no server runs, as while ctest lists the test cases).
set -euo pipefail

action=$1
etat=$2
shift 2

arreter() {
  if [ -s "$etat/pid" ]; then
    pid=$(cat "$etat/pid")
    # Only the server that this script started: the number may since belong to another process.
    if tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q '^Xvfb '; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
  rm -f "$etat/pid" "$etat/display" "$etat/display.tmp"
}

case "$action" in
  demarrer)
    mkdir -p "$etat"
    arreter
    # -noreset: without it the server forgets the layout and the monitors that a test sets as soon
    # as its last client leaves.
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 \
      3>"$etat/display.tmp" </dev/null >"$etat/xvfb.log" 2>&1 &
    echo $! > "$etat/pid"
    for _ in $(seq 100); do
      [ -s "$etat/display.tmp" ] && break
      if ! kill -0 "$(cat "$etat/pid")" 2>/dev/null; then
        cat "$etat/xvfb.log" >&2
        exit 1
      fi
      sleep 0.1
    done
    [ -s "$etat/display.tmp" ] || { echo "Xvfb ne répond pas" >&2; exit 1; }
    tr -d '\n' < "$etat/display.tmp" > "$etat/display"
    rm -f "$etat/display.tmp"
    echo "DISPLAY=:$(cat "$etat/display")"
    ;;
  arreter)
    arreter
    ;;
  lancer)
    if [ -s "$etat/display" ]; then
      export DISPLAY=":$(cat "$etat/display")"
    fi
    exec "$@"
    ;;
  *)
    echo "usage: $0 demarrer|arreter|lancer DIR [COMMAND...]" >&2
    exit 2
    ;;
esac
