// The desktop's default sound devices as its sound server (PulseAudio, or PipeWire's Pulse layer)
// names them, read with `pactl`. No pactl, no server that answers within a short time, or no
// default: none, and no warning.
#pragma once

#include <optional>
#include <string>

namespace tam_plateforme {

struct PeripheriqueSon {
    // The server's own name ("alsa_output.pci-0000_00_1f.3.analog-stereo").
    std::string nom;
    // Its description ("Built-in Audio Analog Stereo"); empty when the server gives none.
    std::string description;
};

// The default source (`entree` true) or sink (false).
std::optional<PeripheriqueSon> peripherique_son_defaut(bool entree);

} // namespace tam_plateforme
