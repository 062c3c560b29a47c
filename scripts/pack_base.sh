#!/usr/bin/env bash
# Makes the base sound pack: short clips synthesised with sox, one folder per category, with the
# folder and sound names that the first-run wheel looks for (POLICE Menotte, Radio On, Sirene; EMS
# Défibrilateur; CIVIL Boire; MECANO Klaxon; DIVERS Applaudissement; PROUT PET 1) and a few more.
# Nothing comes from elsewhere. The same script gives the same files (fixed random numbers).
#   pack_base.sh DOSSIER   (re)makes the pack in DOSSIER
set -euo pipefail

dest=${1:?dossier du pack}
mkdir -p "$(dirname "$dest")"
tmp=$(mktemp -d "${dest%/}.tmp.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
morceaux="$tmp/.morceaux"
mkdir -p "$morceaux"

# sox with fixed random numbers, 48 kHz stereo, no dither noise.
s() { sox -R -D "$@"; }
# A clip from the synthesiser: s_synth FICHIER DUREE SYNTH... [-- EFFETS...]
s_synth() {
  local sortie=$1 duree=$2
  shift 2
  local synth=() effets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  effets=("$@")
  # Headroom first, so that the filters after it never clip.
  s -n -r 48000 -c 2 "$sortie" synth "$duree" "${synth[@]}" gain -8 "${effets[@]}"
}
# A silence of DUREE seconds.
silence() { s -n -r 48000 -c 2 "$1" trim 0 "$2"; }
# The finished clip: normalised below full scale, faded, written as Ogg Vorbis.
finir() {
  local source=$1 cible=$2
  mkdir -p "$(dirname "$cible")"
  s "$source" -C 4 "$cible" gain -n -3 fade 0.005 -0 0.03
}
m() { echo "$morceaux/$1.wav"; }

# ---- POLICE
# Handcuffs: a ratchet of quick metallic clicks, then the lock.
s_synth "$(m clic)" 0.012 square 3200 -- highpass 1800 fade 0 0.012 0.01
silence "$(m pause_clic)" 0.045
s "$(m clic)" "$(m pause_clic)" "$(m clic)" "$(m pause_clic)" "$(m clic)" "$(m pause_clic)" \
  "$(m clic)" "$(m pause_clic)" "$(m clic)" "$(m pause_clic)" "$(m clic)" "$(m menotte)"
s_synth "$(m verrou)" 0.06 square 1800 -- fade 0 0.06 0.05
s "$(m menotte)" "$(m pause_clic)" "$(m verrou)" "$(m menotte_fin)"
finir "$(m menotte_fin)" "$tmp/POLICE/Menotte.ogg"
# Radio on: a burst of squelch, then the short beep of an open channel.
s_synth "$(m souffle)" 0.16 whitenoise -- highpass 900 lowpass 5000
s_synth "$(m bip_radio)" 0.09 sine 1250
s "$(m souffle)" "$(m bip_radio)" "$(m radio_on)"
finir "$(m radio_on)" "$tmp/POLICE/Radio On.ogg"
# Radio off: the squelch tail with a falling chirp.
s_synth "$(m chirp)" 0.12 sine 1400-700
s "$(m chirp)" "$(m souffle)" "$(m radio_off)"
finir "$(m radio_off)" "$tmp/POLICE/Radio Off.ogg"
# Siren: two wails, a sweep up and down.
s_synth "$(m monte)" 0.65 sine 620-1380
s_synth "$(m descend)" 0.65 sine 1380-620
s "$(m monte)" "$(m descend)" "$(m monte)" "$(m descend)" "$(m sirene)" overdrive 6
finir "$(m sirene)" "$tmp/POLICE/Sirene.ogg"
# Whistle: a trilled high tone.
s_synth "$(m sifflet)" 0.9 sine 2900 -- tremolo 22 60
finir "$(m sifflet)" "$tmp/POLICE/Sifflet.ogg"

# ---- EMS
# Defibrillator: the rising whine of the charge, then the ready tone.
s_synth "$(m charge)" 1.6 sine 500:4200
s_synth "$(m pret)" 0.45 square 2100 -- lowpass 6000
s "$(m charge)" "$(m pret)" "$(m defib)"
finir "$(m defib)" "$tmp/EMS/Défibrilateur.ogg"
# Heart monitor: three beeps.
s_synth "$(m bip_coeur)" 0.11 sine 960
silence "$(m pause_coeur)" 0.55
s "$(m bip_coeur)" "$(m pause_coeur)" "$(m bip_coeur)" "$(m pause_coeur)" "$(m bip_coeur)" "$(m moniteur)"
finir "$(m moniteur)" "$tmp/EMS/Moniteur.ogg"
# Ambulance: the two-tone horn.
s_synth "$(m haut)" 0.45 square 960 -- lowpass 3000
s_synth "$(m bas)" 0.45 square 770 -- lowpass 3000
s "$(m haut)" "$(m bas)" "$(m haut)" "$(m bas)" "$(m ambulance)"
finir "$(m ambulance)" "$tmp/EMS/Ambulance.ogg"

# ---- CIVIL
# Drinking: three low gulps.
s_synth "$(m gorgee)" 0.16 sine 190-85 -- tremolo 30 40
silence "$(m pause_gorgee)" 0.2
s "$(m gorgee)" "$(m pause_gorgee)" "$(m gorgee)" "$(m pause_gorgee)" "$(m gorgee)" "$(m boire)"
finir "$(m boire)" "$tmp/CIVIL/Boire.ogg"
# Knocking at a door: three dull thumps.
s_synth "$(m coup)" 0.07 sine 140-70 -- lowpass 600
silence "$(m pause_coup)" 0.16
s "$(m coup)" "$(m pause_coup)" "$(m coup)" "$(m pause_coup)" "$(m coup)" "$(m porte)"
finir "$(m porte)" "$tmp/CIVIL/Toc toc.ogg"
# Phone ring: two bursts of a warbling tone.
s_synth "$(m sonnerie)" 0.9 sine 440 sine 480 -- remix 1,2 1,2 tremolo 20 90
silence "$(m pause_sonnerie)" 0.5
s "$(m sonnerie)" "$(m pause_sonnerie)" "$(m sonnerie)" "$(m telephone)"
finir "$(m telephone)" "$tmp/CIVIL/Téléphone.ogg"

# ---- MECANO
# Car horn: two detuned square waves, a short and a long blast.
s_synth "$(m klaxon_court)" 0.22 square 415 square 520 -- remix 1,2 1,2 lowpass 2600
silence "$(m pause_klaxon)" 0.09
s_synth "$(m klaxon_long)" 0.6 square 415 square 520 -- remix 1,2 1,2 lowpass 2600
s "$(m klaxon_court)" "$(m pause_klaxon)" "$(m klaxon_long)" "$(m klaxon)"
finir "$(m klaxon)" "$tmp/MECANO/Klaxon.ogg"
# Impact wrench: a rattling low buzz.
s_synth "$(m cle)" 0.9 square 95 -- tremolo 38 95 lowpass 2200
finir "$(m cle)" "$tmp/MECANO/Clé à choc.ogg"
# Engine start: a rising growl.
s_synth "$(m moteur)" 1.8 sawtooth 45-110 -- tremolo 14 50 lowpass 900
finir "$(m moteur)" "$tmp/MECANO/Démarrage moteur.ogg"

# ---- DIVERS
# Applause: bursts of pink noise.
s_synth "$(m applaudissement)" 2.6 pinknoise -- tremolo 11 85 highpass 400 fade 0.2 -0 0.8
finir "$(m applaudissement)" "$tmp/DIVERS/Applaudissement.ogg"
# Rimshot: two drum hits and a cymbal.
s_synth "$(m tom)" 0.14 sine 180-90
s_synth "$(m cymbale)" 0.6 whitenoise -- highpass 6000 fade 0 0.6 0.55
silence "$(m pause_tom)" 0.1
s "$(m tom)" "$(m pause_tom)" "$(m tom)" "$(m cymbale)" "$(m tambour)"
finir "$(m tambour)" "$tmp/DIVERS/Ba dum tss.ogg"
# Wrong-answer buzzer.
s_synth "$(m buzzer)" 0.7 square 130 -- lowpass 1800
finir "$(m buzzer)" "$tmp/DIVERS/Buzzer.ogg"

# ---- PROUT
# Comic noises: a low wobbling raspberry and a short squeak.
s_synth "$(m pet1)" 0.7 sawtooth 150-55 -- tremolo 26 80 lowpass 800
finir "$(m pet1)" "$tmp/PROUT/PET 1.ogg"
s_synth "$(m pet2)" 0.35 square 260-120 -- tremolo 40 70 lowpass 1200
finir "$(m pet2)" "$tmp/PROUT/PET 2.ogg"

rm -rf "$morceaux"
# The pack is read by whoever runs the program, not only by its builder: mktemp made the folder
# 0700, and a strict umask would have done the same to what is inside.
chmod -R u+rwX,go+rX,go-w "$tmp"
rm -rf "$dest"
mv "$tmp" "$dest"
trap - EXIT
