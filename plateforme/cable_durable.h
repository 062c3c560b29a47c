// The virtual cable as the sound server keeps it: the server makes it again at each of its starts
// from a file of the user's own configuration that this program writes once. On PipeWire a file of
// its own in the user's pipewire.conf.d (a loopback whose capture side is the sink "CABLE Input"
// and whose playback side is the source "CABLE Output"); on PulseAudio a marked block in the
// user's default.pa (a null sink and a remap source of its monitor). Each says what it is and how
// to remove it. The same node names and descriptions serve the cable made on the running server.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace tam_plateforme {

// The server's names of the cable's two ends.
inline const QString NOM_CABLE_SORTIE = QStringLiteral("tambrel_cable");
inline const QString NOM_CABLE_ENTREE = QStringLiteral("tambrel_cable_sortie");

// PulseAudio's modules of the cable, as `pactl load-module` takes their arguments: the null sink,
// then the remap source that records the monitor of `sink`.
QStringList module_pulse_sink();
QStringList module_pulse_source(const QString& sink);

// Where the files go, under the user's configuration folder (XDG_CONFIG_HOME, else ~/.config, as
// both servers read it): pipewire/pipewire.conf.d/tambrel-cable.conf and pulse/default.pa. None
// when no configuration folder is known.
std::optional<std::filesystem::path> fichier_cable_pipewire();
std::optional<std::filesystem::path> fichier_cable_pulseaudio();

// Writes PipeWire's file when it is not there yet (a file of that name is left as it is). True when
// it wrote it. Raises tam_config::Erreur with a text for the user when it cannot.
bool garder_cable_pipewire();

// Adds the cable's block to the user's default.pa when it does not hold it yet; a user who has no
// default.pa gets one that first includes the system's (/etc/pulse/default.pa), which a user's file
// replaces. The rest of the file is kept as it is. True when it wrote. Raises tam_config::Erreur.
bool garder_cable_pulseaudio();

} // namespace tam_plateforme
