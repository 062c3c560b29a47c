#!/usr/bin/env bash
# A JACK server on its dummy driver (no sound card) for the audio tests, under a name of its own so
# that it never meets a real server or another build's; it loses no frame however loaded the
# machine is (see --sync below), so tests may compare recordings frame by frame.
#   jack_serveur.sh demarrer NOM DOSSIER   starts it (its pid and log go to DOSSIER) and waits until
#                                          it answers
#   jack_serveur.sh arreter NOM DOSSIER    stops the server that demarrer started
set -euo pipefail

action=${1:?action}
nom=${2:?nom du serveur}
dossier=${3:?dossier}
pid_fichier="$dossier/$nom.pid"
export JACK_NO_START_SERVER=1

# True while process PID runs (a process that ended but that its new parent has not reaped yet
# no longer runs).
en_vie() {
  local etat
  etat=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$etat" ] && [ "$etat" != Z ] && [ "$etat" != X ]
}

# Ends the server whose pid the file holds, when that process is still this server.
arreter() {
  [ -f "$pid_fichier" ] || return 0
  local pid
  pid=$(cat "$pid_fichier")
  rm -f "$pid_fichier"
  if [ -n "$pid" ] && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q -- "-n $nom "; then
    kill "$pid" 2>/dev/null || true
    local fini=0
    for _ in $(seq 50); do
      if ! en_vie "$pid"; then fini=1; break; fi
      sleep 0.1
    done
    [ "$fini" = 1 ] || kill -9 "$pid" 2>/dev/null || true
  fi
  # Clients still connected when the server ended leave their semaphores behind.
  rm -f /dev/shm/jack_sem.*_"$nom"_* 2>/dev/null || true
}

case "$action" in
  demarrer)
    mkdir -p "$dossier"
    arreter # what a run that was cut short left behind
    # A session of its own and no inherited descriptors: the test runner must not wait for it.
    # Synchronous (--sync): each cycle waits until every client has processed it (up to 0.5 s)
    # instead of starting on time without the late ones. Test clients run without real-time
    # priority, so on a loaded machine one is often late by more than a 5.3 ms cycle; a server
    # keeping time would then drop or repeat its frames. This one, having no sound card to keep
    # pace with, only runs late (and reports an xrun), and every frame reaches every client.
    # The wait is kept short because a client that dies without closing stalls a synchronous
    # server for twenty such waits before it is removed (10 s here; 200 s with a 10 s wait).
    setsid jackd -n "$nom" --no-realtime --sync -t 500 -d dummy -r 48000 -p 256 \
      < /dev/null > "$dossier/$nom.log" 2>&1 &
    echo $! > "$pid_fichier"
    if ! jack_wait -s "$nom" -w -t 10 > /dev/null 2>&1; then
      echo "Le serveur JACK « $nom » ne répond pas :" >&2
      cat "$dossier/$nom.log" >&2
      arreter
      exit 1
    fi
    ;;
  arreter)
    arreter
    ;;
  *)
    echo "usage : $0 demarrer|arreter NOM DOSSIER" >&2
    exit 2
    ;;
esac
