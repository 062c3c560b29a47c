// The cable's lasting configuration files (see cable_durable.h). Both are written through a
// temporary file renamed over the old one, so that a server that starts meanwhile reads either
// the old file or the new one whole.
#include "plateforme/cable_durable.h"

#include "config/erreur.h"
#include "config/i18n.h"
#include "plateforme/dossiers_systeme.h"

#include <QFile>
#include <QSaveFile>

namespace tam_plateforme {

namespace fs = std::filesystem;
using tam_i18n::t;

namespace {

// The first line of the block in default.pa: its presence says the block is there.
constexpr const char* DEBUT_BLOC = "### Tambrel: virtual cable (begin)";
constexpr const char* FIN_BLOC = "### Tambrel: virtual cable (end)";

const char* const CABLE_PIPEWIRE = R"conf(# Tambrel's virtual audio cable, which PipeWire makes at each of its starts: the sink
# "CABLE Input" (node tambrel_cable), where Tambrel sends your voice and sounds, carried to the
# source "CABLE Output" (node tambrel_cable_sortie), which the game records as its microphone.
# Written by Tambrel's "Create the cable".
#
# To remove the cable: delete this file, then restart PipeWire
# (systemctl --user restart pipewire pipewire-pulse) or log out and in again.
context.modules = [
    {   name = libpipewire-module-loopback
        args = {
            node.description = "CABLE"
            audio.position = [ FL FR ]
            capture.props = {
                node.name = "tambrel_cable"
                node.description = "CABLE Input"
                media.class = "Audio/Sink"
            }
            playback.props = {
                node.name = "tambrel_cable_sortie"
                node.description = "CABLE Output"
                media.class = "Audio/Source"
            }
        }
    }
]
)conf";

QString texte_chemin(const fs::path& p) { return QString::fromStdString(p.string()); }

[[noreturn]] void echec(const fs::path& fichier, const QString& raison) {
    throw tam_config::Erreur(t("cable_err_fichier", texte_chemin(fichier), raison).toStdString());
}

fs::path connu(const std::optional<fs::path>& fichier) {
    if (!fichier) throw tam_config::Erreur(t("cable_err_dossier").toStdString());
    return *fichier;
}

void ecrire(const fs::path& fichier, const QByteArray& contenu) {
    std::error_code err;
    fs::create_directories(fichier.parent_path(), err);
    if (err) echec(fichier, QString::fromStdString(err.message()));
    QSaveFile f(texte_chemin(fichier));
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit())
        echec(fichier, f.errorString());
}

// One line of default.pa that loads `module` with its arguments.
QByteArray ligne_pulse(const QStringList& module) { return ("load-module " + module.join(u' ') + '\n').toUtf8(); }

} // namespace

QStringList module_pulse_sink() {
    // The server reads the value of sink_properties between the single quotes, then the
    // description between the double ones.
    return {"module-null-sink", "sink_name=" + NOM_CABLE_SORTIE, "sink_properties='device.description=\"CABLE Input\"'"};
}

QStringList module_pulse_source(const QString& sink) {
    return {"module-remap-source", "master=" + sink + ".monitor", "source_name=" + NOM_CABLE_ENTREE,
            "source_properties='device.description=\"CABLE Output\"'"};
}

std::optional<fs::path> fichier_cable_pipewire() {
    const std::optional<fs::path> d = dossier_roaming();
    if (!d) return std::nullopt;
    return *d / "pipewire" / "pipewire.conf.d" / "tambrel-cable.conf";
}

std::optional<fs::path> fichier_cable_pulseaudio() {
    const std::optional<fs::path> d = dossier_roaming();
    if (!d) return std::nullopt;
    return *d / "pulse" / "default.pa";
}

bool garder_cable_pipewire() {
    const fs::path fichier = connu(fichier_cable_pipewire());
    std::error_code err;
    if (fs::exists(fs::symlink_status(fichier, err))) return false;
    ecrire(fichier, CABLE_PIPEWIRE);
    return true;
}

bool garder_cable_pulseaudio() {
    const fs::path fichier = connu(fichier_cable_pulseaudio());
    QByteArray contenu;
    std::error_code err;
    if (fs::exists(fichier, err)) {
        QFile f(texte_chemin(fichier));
        if (!f.open(QIODevice::ReadOnly)) echec(fichier, f.errorString());
        contenu = f.readAll();
        if (contenu.contains(DEBUT_BLOC)) return false;
        if (!contenu.isEmpty() && !contenu.endsWith('\n')) contenu += '\n';
        contenu += '\n';
    } else {
        // A user's default.pa takes the place of the system's: the system's devices come first.
        contenu = ".include /etc/pulse/default.pa\n\n";
    }
    contenu += QByteArray(DEBUT_BLOC) + '\n';
    contenu += "# Tambrel's virtual audio cable, which PulseAudio makes at each of its starts: the sink\n"
               "# \"CABLE Input\", where Tambrel sends your voice and sounds, and the source \"CABLE Output\",\n"
               "# which the game records as its microphone. Written by Tambrel's \"Create the cable\".\n"
               "# To remove the cable: delete this block, from its begin line to its end line, then restart\n"
               "# PulseAudio (pulseaudio -k) or log out and in again.\n";
    contenu += ligne_pulse(module_pulse_sink());
    contenu += ligne_pulse(module_pulse_source(NOM_CABLE_SORTIE));
    contenu += QByteArray(FIN_BLOC) + '\n';
    ecrire(fichier, contenu);
    return true;
}

} // namespace tam_plateforme
