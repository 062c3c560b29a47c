#!/usr/bin/env bash
# Starts the program on the user's desktop and its sound server: through PipeWire's JACK layer
# (pw-jack) when PipeWire runs, else on the JACK server that runs; with no sound server the window
# still opens, on its settings page with the reason.
#   lancer.sh PROGRAMME [ARGUMENTS...]
set -euo pipefail

programme=${1:?programme}
shift

if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && command -v pw-jack > /dev/null; then
  exec pw-jack "$programme" "$@"
fi
if command -v jack_wait > /dev/null && [ "$(JACK_NO_START_SERVER=1 jack_wait -c 2> /dev/null)" = running ]; then
  exec "$programme" "$@"
fi
echo "Aucun serveur de son (PipeWire ou JACK) : la fenêtre s'ouvre sans audio." >&2
exec "$programme" "$@"
