// Finding and creating the virtual cable. On the running server: on PipeWire two null-audio-sink
// nodes made with pw-cli (PipeWire's PulseAudio layer may cut a module's description at its first
// blank, so pactl is not used to create there) and two links made with pw-link from the sink's
// monitor ports to the source's input ports; on PulseAudio a null sink and a remap source of its
// monitor. They outlive this program, until the sound server stops; the file that the server
// reads at its next starts (cable_durable.h) makes the cable again from then on.
#include "plateforme/cable_son.h"

#include "config/erreur.h"
#include "config/i18n.h"
#include "plateforme/cable_durable.h"
#include "plateforme/outils_son.h"

#include <chrono>
#include <thread>

namespace tam_plateforme {

namespace {

using tam_i18n::t;

const QString& NOM_SORTIE = NOM_CABLE_SORTIE;
const QString& NOM_ENTREE = NOM_CABLE_ENTREE;

// Creating a node or loading a module can take longer than a query on a busy server.
constexpr int DELAI_CREATION_MS = 5000;

struct Liste {
    bool lue = false;
    std::vector<BlocPactl> blocs;
};

Liste lister(const char* quoi) {
    const ResultatOutil r = executer_outil_son("pactl", {"list", quoi});
    if (!r.ok) return {};
    return {true, blocs_pactl(r.sortie)};
}

// The server's name for the cable's sink, when there is one.
QString sink_du_cable(const Liste& sinks) {
    for (const BlocPactl& b : sinks.blocs)
        if (b.description.startsWith("CABLE Input", Qt::CaseInsensitive)) return b.nom;
    return {};
}

bool source_du_cable(const Liste& sources) {
    for (const BlocPactl& b : sources.blocs)
        if (b.moniteur_de == "n/a" && b.description.startsWith("CABLE Output", Qt::CaseInsensitive)) return true;
    return false;
}

[[noreturn]] void echouer(const QString& texte) { throw tam_config::Erreur(texte.toStdString()); }

// `quoi`: the end being made, as the user knows it ("CABLE Input").
void executer(const QString& programme, const QStringList& arguments, const char* quoi) {
    const ResultatOutil r = executer_outil_son(programme, arguments, DELAI_CREATION_MS);
    if (!r.ok) echouer(t("cable_err_refus", quoi, r.erreur));
}

QString noeud(const QString& nom, const QString& description, const QString& classe) {
    return "{ factory.name=support.null-audio-sink node.name=" + nom + " node.description=\"" + description +
           "\" media.class=" + classe + " object.linger=true audio.position=[FL FR] }";
}

void relier(const QString& sink) {
    for (const char* canal : {"FL", "FR"}) {
        const QStringList ports{sink + ":monitor_" + canal, NOM_ENTREE + ":input_" + canal};
        // The new node's ports may take a moment to show on a busy server.
        ResultatOutil r;
        for (int essai = 0; essai < 10 && !r.ok; ++essai) {
            if (essai > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            r = executer_outil_son("pw-link", ports, DELAI_CREATION_MS);
        }
        if (!r.ok) echouer(t("cable_err_relier", r.erreur));
    }
}

void creer_sur_pipewire(const QString& sink_existant, bool avec_entree) {
    QString sink = sink_existant;
    if (sink.isEmpty()) {
        executer("pw-cli", {"create-node", "adapter", noeud(NOM_SORTIE, "CABLE Input", "Audio/Sink")}, "CABLE Input");
        sink = NOM_SORTIE;
    }
    if (!avec_entree) return;
    executer("pw-cli", {"create-node", "adapter", noeud(NOM_ENTREE, "CABLE Output", "Audio/Source/Virtual")},
             "CABLE Output");
    relier(sink);
}

void creer_sur_pulseaudio(const QString& sink_existant, bool avec_entree) {
    QString sink = sink_existant;
    if (sink.isEmpty()) {
        executer("pactl", QStringList{"load-module"} + module_pulse_sink(), "CABLE Input");
        sink = NOM_SORTIE;
    }
    if (!avec_entree) return;
    executer("pactl", QStringList{"load-module"} + module_pulse_source(sink), "CABLE Output");
}

} // namespace

EtatCable etat_cable() {
    return EtatCable{!sink_du_cable(lister("sinks")).isEmpty(), source_du_cable(lister("sources"))};
}

bool cable_existe() { return etat_cable().complet(); }

void creer_cable() {
    const ResultatOutil info = executer_outil_son("pactl", {"info"});
    if (!info.ok) echouer(t("cable_err_serveur", info.erreur));
    const Liste sinks = lister("sinks");
    const Liste sources = lister("sources");
    if (!sinks.lue || !sources.lue) echouer(t("cable_err_liste"));
    const QString sink = sink_du_cable(sinks);
    const bool avec_entree = !source_du_cable(sources);
    if (!sink.isEmpty() && !avec_entree) return;

    // The lasting file first: when it cannot be written, nothing is left half made. A cable
    // completed on a sink of the user's own lasts as long as that sink: the file would make a
    // second "CABLE Input" beside it.
    const bool pipewire = info.sortie.contains("on PipeWire");
    if (sink.isEmpty() || sink == NOM_SORTIE) {
        if (pipewire) garder_cable_pipewire();
        else garder_cable_pulseaudio();
    }
    if (pipewire) creer_sur_pipewire(sink, avec_entree);
    else creer_sur_pulseaudio(sink, avec_entree);

    // The PulseAudio layer lists a new node a moment after PipeWire made it.
    for (int essai = 0; essai < 50; ++essai) {
        if (cable_existe()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    echouer(t("cable_err_absent"));
}

} // namespace tam_plateforme
