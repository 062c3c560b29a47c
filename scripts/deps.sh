#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only when one is missing.
set -euo pipefail

PAQUETS=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev qt6-image-formats-plugins
  portaudio19-dev libasound2-dev libsdl2-mixer-dev nlohmann-json3-dev libicu-dev fonts-inter fonts-noto-color-emoji fonts-droid-fallback
  libx11-dev libxi-dev libxtst-dev libxrandr-dev libxkbcommon-dev
  libgtest-dev libgmock-dev
  jackd2 libjack-jackd2-dev libpipewire-0.3-dev
  pipewire pipewire-bin pipewire-jack pipewire-pulse wireplumber pulseaudio-utils
  xvfb xdotool x11-xkb-utils x11-xserver-utils dbus-daemon
  sox lame openssl
  pipewire-jack pulseaudio-utils
)

manquants=()
for p in "${PAQUETS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    manquants+=("$p")
  fi
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Paquets à installer : ${manquants[*]}"
sudo_=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "sudo est nécessaire pour installer : ${manquants[*]}" >&2; exit 1; }
  sudo_=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to allow real-time scheduling; the tests run it without.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_[@]}" debconf-set-selections 2>/dev/null || true
"${sudo_[@]}" apt-get update -q
"${sudo_[@]}" apt-get install -y -q --no-install-recommends "${manquants[@]}"
