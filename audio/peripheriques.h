// The audio devices the system offers and its automatic choices. Only the devices of the primary
// host API (JACK: PipeWire's JACK layer or a JACK server shows every device by name) are listed;
// the desktop's default devices are those of its sound server. A device is known by its name;
// its index is looked up anew (`trouver`) each time the streams are opened.
#pragma once

#include <QRegularExpression>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tam_audio {

// One listed device: the layer's device index and the device's name, unchanged.
struct Appareil {
    int index;
    std::string nom;
    bool operator==(const Appareil&) const = default;
};
using ListeAppareils = std::vector<Appareil>;

// The cable's playback side and its lettered variants ("CABLE Input", "CABLE-A Input"…), and its
// recording side ("CABLE Output"…): searched anywhere in a name, without regard to case.
const QRegularExpression& motif_cable_sortie();
const QRegularExpression& motif_cable_entree();

// Position of the first host API whose name contains "JACK", or none.
std::optional<int> index_principal();

// The primary host API's devices with at least one channel of that direction (inputs when
// `entree`), in index order; empty without that host API.
ListeAppareils lister(bool entree);

// True when the name, lower-cased, contains "voicemeeter" or "cable"; false for none or "".
bool est_virtuel(const std::optional<std::string>& nom);

// Index of the first device whose name equals `nom` exactly (case-sensitive); none for none or "".
std::optional<int> trouver(const ListeAppareils& liste, const std::optional<std::string>& nom);

// Global index of the desktop's default device of that direction: the primary host API's first
// device of that direction whose name is the sound server's description of its default (else its
// name). None without that host API, without a server that answers or without such a device.
std::optional<int> defaut_principal(bool entree);

// (the default output's name when it is the cable's playback side, else none; the default input's
// name when it is the cable's recording side, else none). A default that cannot be read counts as
// no name. The system's own term keeps the word "Windows": it means the desktop's defaults.
std::pair<std::optional<std::string>, std::optional<std::string>> son_windows_sur_cable();

// The automatic microphone: the default input when it is listed and not virtual, else the first
// input that is not virtual, else none.
std::optional<std::string> choix_auto_micro(const ListeAppareils& liste);
// The automatic output to the game: the first output whose lower-cased name starts with
// "cable input", else the first that contains it, else none (a lettered variant never qualifies).
std::optional<std::string> choix_auto_sortie(const ListeAppareils& liste);
// The automatic headset: the default output when it is listed and not virtual, else the first
// output that is not virtual and whose name holds neither "numérique" nor "digital", else none.
std::optional<std::string> choix_auto_casque(const ListeAppareils& liste);

} // namespace tam_audio
