#!/usr/bin/env bash
# A PipeWire sound server for the audio tests, as a desktop runs it (PipeWire, WirePlumber and
# PipeWire's PulseAudio layer) but on PipeWire's dummy driver, with no sound card, in a world of
# its own: a private runtime folder, D-Bus session bus, configuration, state and home folder
# under DOSSIER, so that it never meets the desktop's server, the user's files or another build's
# server. It holds a headset "Casque PipeWire" (the default sink), a microphone "Micro PipeWire"
# (the default source) and, unless --sans-cable, the virtual cable made by the README's commands;
# with --sans-appareils, neither the headset nor the microphone (a test brings its own).
#
#   pipewire_serveur.sh demarrer DOSSIER [--sans-cable] [--sans-appareils]
#                                                         starts it and waits until it answers
#   pipewire_serveur.sh arreter DOSSIER [SERVEUR...]      stops what demarrer started; with names
#                                                         (pipewire, wireplumber, pipewire-pulse),
#                                                         only those, in that order, as a desktop's
#                                                         servers may end one by one
#   pipewire_serveur.sh relancer DOSSIER SERVEUR...       starts the named servers again, in that
#                                                         order, beside the ones still running
#   pipewire_serveur.sh environnement DOSSIER             prints the client environment (NAME=value)
#   pipewire_serveur.sh lancer DOSSIER COMMANDE...        runs COMMANDE as a client of the server,
#                                                         JACK programs through PipeWire's libjack
set -euo pipefail

action=${1:?action}
dossier=${2:?dossier}
shift 2
mkdir -p "$dossier"
dossier=$(cd "$dossier" && pwd)
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The runtime folder holds the servers' sockets, whose paths a socket address limits to 107
# bytes: a build folder too deep for that gets a short one of its own in the temporary folder.
execution="$dossier/run"
if [ ${#execution} -gt 90 ]; then
  execution="${TMPDIR:-/tmp}/tambrel-pw-$(id -u)-$(printf '%s' "$dossier" | md5sum | cut -c1-10)"
fi

# The environment of every client of this server; the servers get the same.
environnement() {
  echo "XDG_RUNTIME_DIR=$execution"
  echo "PIPEWIRE_RUNTIME_DIR=$execution"
  echo "PULSE_SERVER=unix:$execution/pulse/native"
  echo "PULSE_COOKIE=$dossier/cookie"
  echo "DBUS_SESSION_BUS_ADDRESS=unix:path=$execution/bus"
  # No system bus either (no real-time kit, no login manager): nothing outside DOSSIER.
  echo "DBUS_SYSTEM_BUS_ADDRESS=unix:path=$execution/pas-de-bus-systeme"
  echo "XDG_CONFIG_HOME=$dossier/config"
  echo "XDG_STATE_HOME=$dossier/etat"
  echo "XDG_DATA_HOME=$dossier/donnees"
  echo "HOME=$dossier/maison"
}

mapfile -t monde < <(environnement)
# COMMANDE... runs with exactly that environment: nothing of the caller's but PATH and the locale.
dans_le_monde=(env -i PATH="$PATH" LANG=C.UTF-8 "${monde[@]}")

# True when process PID is one that this script started for this very folder.
est_a_nous() {
  local pid=$1
  [ -n "$pid" ] && tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$execution"
}

# True while process PID runs (a process that ended but that its new parent has not reaped yet
# no longer runs).
en_vie() {
  local etat
  etat=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$etat" ] && [ "$etat" != Z ] && [ "$etat" != X ]
}

arreter() {
  local noms=("$@") tout=0
  if [ ${#noms[@]} -eq 0 ]; then
    noms=(pipewire-pulse wireplumber pipewire dbus)
    tout=1
  fi
  for nom in "${noms[@]}"; do
    local fichier="$dossier/$nom.pid"
    [ -f "$fichier" ] || continue
    local pid
    pid=$(cat "$fichier")
    rm -f "$fichier"
    est_a_nous "$pid" || continue
    kill "$pid" 2>/dev/null || true
    local fini=0
    for _ in $(seq 50); do
      if ! en_vie "$pid"; then fini=1; break; fi
      sleep 0.1
    done
    [ "$fini" = 1 ] || kill -9 "$pid" 2>/dev/null || true
  done
  # The bus and the runtime folder stay while some of the servers are to start again.
  [ "$tout" = 1 ] && rm -rf "$execution"
  return 0
}

# Starts one server program in the background, its output in its log, and notes its pid.
lancer_serveur() {
  local nom=$1
  shift
  # A session of its own and no inherited descriptors: the test runner must not wait for it.
  "${dans_le_monde[@]}" setsid "$@" < /dev/null > "$dossier/$nom.log" 2>&1 &
  echo $! > "$dossier/$nom.pid"
}

# Waits up to 10 s for COMMANDE... (run in the server's world) to succeed.
attendre() {
  for _ in $(seq 200); do
    "${dans_le_monde[@]}" "$@" > /dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

echec() {
  echo "Le serveur PipeWire de test ($dossier) : $1" >&2
  for journal in "$dossier"/*.log; do
    [ -s "$journal" ] && { echo "--- $journal" >&2; tail -n 20 "$journal" >&2; }
  done
  arreter
  exit 1
}

# The virtual cable, made by the commands that the README gives to users ("The virtual cable on
# PipeWire"): the block between its markers is run as it stands.
creer_cable() {
  local recette
  recette=$(sed -n '/<!-- cable-pipewire -->/,/<!-- \/cable-pipewire -->/p' "$racine/README.md" |
    sed -n '/^```sh$/,/^```$/p' | sed '1d;$d')
  [ -n "$recette" ] || echec "aucune recette du câble dans $racine/README.md"
  "${dans_le_monde[@]}" bash -euc "$recette" > "$dossier/cable.log" 2>&1 || echec "la recette du câble a échoué"
}

case "$action" in
  demarrer)
    arreter # what a run that was cut short left behind
    mkdir -p "$execution" "$dossier/config/wireplumber/main.lua.d" "$dossier/config/wireplumber/bluetooth.lua.d" \
      "$dossier/etat" "$dossier/donnees" "$dossier/maison"
    chmod 700 "$execution"
    # No hardware: WirePlumber must not reach for the machine's sound cards, cameras or Bluetooth.
    printf '%s\n' 'alsa_monitor.enabled = false' 'v4l2_monitor.enabled = false' 'libcamera_monitor.enabled = false' \
      > "$dossier/config/wireplumber/main.lua.d/51-tambrel-tests.lua"
    echo 'bluez_monitor.enabled = false' > "$dossier/config/wireplumber/bluetooth.lua.d/51-tambrel-tests.lua"

    "${dans_le_monde[@]}" setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$execution/bus" \
      < /dev/null > "$dossier/dbus.log" 2>&1 &
    echo $! > "$dossier/dbus.pid"
    attendre test -S "$execution/bus" || echec "le bus D-Bus ne démarre pas"
    lancer_serveur pipewire pipewire
    attendre pw-cli info 0 || echec "pipewire ne répond pas"
    lancer_serveur wireplumber wireplumber
    lancer_serveur pipewire-pulse pipewire-pulse
    attendre pactl info || echec "pipewire-pulse ne répond pas"
    # WirePlumber is up once it publishes the default devices.
    attendre sh -c 'pw-metadata -n default | grep -q "^Found"' || echec "wireplumber ne répond pas"

    cable=1
    appareils=1
    for option in "$@"; do
      case "$option" in
        --sans-cable) cable=0 ;;
        --sans-appareils) appareils=0 ;;
      esac
    done

    # The desktop's own devices: a headset and a microphone, both the defaults.
    if [ "$appareils" = 1 ]; then
      "${dans_le_monde[@]}" pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=tambrel_test_casque
        node.description="Casque PipeWire" media.class=Audio/Sink object.linger=true audio.position=[FL FR] }' > /dev/null
      "${dans_le_monde[@]}" pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=tambrel_test_micro
        node.description="Micro PipeWire" media.class=Audio/Source/Virtual object.linger=true audio.position=[MONO] }' > /dev/null
      attendre pactl set-default-sink tambrel_test_casque || echec "pas de sortie par défaut"
      attendre pactl set-default-source tambrel_test_micro || echec "pas d'entrée par défaut"
      attendre sh -c '[ "$(pactl get-default-sink)" = tambrel_test_casque ] && [ "$(pactl get-default-source)" = tambrel_test_micro ]' \
        || echec "les périphériques par défaut ne sont pas pris ($("${dans_le_monde[@]}" pactl get-default-sink) ; $("${dans_le_monde[@]}" pactl get-default-source))"
    fi

    if [ "$cable" = 1 ]; then
      creer_cable
      attendre sh -c 'pactl list short sinks | grep -q tambrel_cable' || echec "le câble n'apparaît pas"
    fi
    ;;
  arreter)
    arreter "$@"
    ;;
  relancer)
    for nom in "$@"; do
      case "$nom" in
        pipewire)
          lancer_serveur pipewire pipewire
          attendre pw-cli info 0 || echec "pipewire ne répond pas"
          ;;
        wireplumber) lancer_serveur wireplumber wireplumber ;;
        pipewire-pulse)
          lancer_serveur pipewire-pulse pipewire-pulse
          attendre pactl info || echec "pipewire-pulse ne répond pas"
          ;;
        *) echo "serveur inconnu : $nom" >&2; exit 2 ;;
      esac
    done
    ;;
  environnement)
    environnement
    ;;
  lancer)
    # JACK_DEFAULT_SERVER would name a remote that PipeWire's JACK library does not know.
    # TAM_SERVEUR_PIPEWIRE tells the test that it runs here and not on the desktop's own server.
    exec env -u JACK_DEFAULT_SERVER "${monde[@]}" TAM_SERVEUR_PIPEWIRE="$dossier" pw-jack "$@"
    ;;
  *)
    echo "usage : $0 demarrer|arreter|relancer|environnement|lancer DOSSIER [...]" >&2
    exit 2
    ;;
esac
