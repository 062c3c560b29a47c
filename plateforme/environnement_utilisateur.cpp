// The user's environment kept beside the program's own (see environnement_utilisateur.h): one
// variable per name, TAMBREL_UTILISATEUR_<name>, holding "=" and the value when the user had it
// set, "-" when unset.
#include "plateforme/environnement_utilisateur.h"

#include <QStringList>

#include <cstdlib>
#include <string>

namespace tam_plateforme {

namespace {

constexpr const char* PREFIXE = "TAMBREL_UTILISATEUR_";

// The variables that the program sets in its own environment, each for the reason beside it.
constexpr const char* VARIABLES_DU_PROGRAMME[] = {
    // The period that the program's JACK clients ask of PipeWire.
    "PIPEWIRE_LATENCY",
    "PIPEWIRE_PROPS",
    // No JACK server started by the program's JACK clients.
    "JACK_NO_START_SERVER",
    // PipeWire's JACK library first, and the mark of the start that put it there.
    "LD_LIBRARY_PATH",
    "TAMBREL_JACK_PIPEWIRE",
    // The decoding library opens no sound card.
    "SDL_AUDIODRIVER",
    // XWayland on a Wayland session.
    "QT_QPA_PLATFORM",
};

} // namespace

void noter_environnement_utilisateur() noexcept {
    try {
        for (const char* nom : VARIABLES_DU_PROGRAMME) {
            const std::string note = std::string(PREFIXE) + nom;
            if (std::getenv(note.c_str()) != nullptr) continue;
            const char* valeur = std::getenv(nom);
            ::setenv(note.c_str(), valeur != nullptr ? ("=" + std::string(valeur)).c_str() : "-", 1);
        }
    } catch (...) {
        // Out of memory this early: the programs started for the user get the program's values.
    }
}

QProcessEnvironment environnement_utilisateur() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString prefixe = QString::fromLatin1(PREFIXE);
    for (const QString& note : env.keys()) {
        if (!note.startsWith(prefixe)) continue;
        const QString nom = note.mid(prefixe.size());
        const QString valeur = env.value(note);
        env.remove(note);
        if (valeur.startsWith(u'=')) env.insert(nom, valeur.mid(1));
        else env.remove(nom);
    }
    return env;
}

} // namespace tam_plateforme
