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

# libjack keeps a registry of at most eight servers (/dev/shm/jack-shm-registry) and frees a
# server's entry only when that server ends cleanly or when a server of the same name starts. A
# test server that had to be killed, or a run cut short, leaves its entry behind; eight such entries
# and no server starts any more ("Too many servers already active"). This frees the entries of our
# own test servers (named tambrel-...) whose process is gone, and touches no other entry. An entry
# is a 4-byte pid followed by the server's prefix "jack-UID:NAME:" in 260 bytes, after a 24-byte
# header that opens with the magic "KCAJ".
liberer_registre() {
  local registre=/dev/shm/jack-shm-registry
  [ -w "$registre" ] || return 0
  [ "$(head -c 4 "$registre" 2>/dev/null)" = KCAJ ] || return 0
  local i debut pid prefixe
  for i in 0 1 2 3 4 5 6 7; do
    debut=$((24 + 264 * i))
    pid=$(od -An -t d4 -j "$debut" -N 4 "$registre" 2>/dev/null | tr -d ' ')
    [ -n "$pid" ] && [ "$pid" != 0 ] || continue
    prefixe=$(dd if="$registre" bs=1 skip=$((debut + 4)) count=64 2>/dev/null | tr '\0' '\n' | head -n 1)
    case "$prefixe" in
      "jack-$(id -u):tambrel-"*) ;;
      *) continue ;;
    esac
    en_vie "$pid" && continue
    dd if=/dev/zero of="$registre" bs=1 seek="$debut" count=264 conv=notrunc 2>/dev/null || true
  done
}

# Ends the server whose pid the file holds, when that process is still this server.
arreter() {
  [ -f "$pid_fichier" ] || return 0
  local pid
  pid=$(cat "$pid_fichier")
  rm -f "$pid_fichier"
  if [ -n "$pid" ] && { tr '\0' ' ' < "/proc/$pid/cmdline"; } 2>/dev/null | grep -q -- "-n $nom "; then
    kill "$pid" 2>/dev/null || true
    local fini=0
    for _ in $(seq 150); do
      if ! en_vie "$pid"; then fini=1; break; fi
      sleep 0.1
    done
    [ "$fini" = 1 ] || kill -9 "$pid" 2>/dev/null || true
  fi
  # Clients still connected when the server ended leave their semaphores behind.
  rm -f /dev/shm/jack_sem.*_"$nom"_* 2>/dev/null || true
  liberer_registre
}

case "$action" in
  demarrer)
    mkdir -p "$dossier"
    arreter # what a run that was cut short left behind
    liberer_registre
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
