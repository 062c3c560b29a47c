// Reads the sound server's default sink or source with `pactl get-default-sink` (or -source), then
// its description from `pactl list sinks` (or sources).
#include "plateforme/son_pactl.h"

#include "plateforme/outils_son.h"

namespace tam_plateforme {

namespace {

// pactl's standard output when it ran and ended with status 0, else none.
std::optional<QString> pactl(const QStringList& arguments) {
    ResultatOutil r = executer_outil_son("pactl", arguments);
    if (!r.ok) return std::nullopt;
    return std::move(r.sortie);
}

} // namespace

std::optional<PeripheriqueSon> peripherique_son_defaut(bool entree) {
    const std::optional<QString> sortie = pactl({entree ? "get-default-source" : "get-default-sink"});
    if (!sortie) return std::nullopt;
    const QString nom = sortie->trimmed();
    if (nom.isEmpty()) return std::nullopt;
    PeripheriqueSon p{nom.toStdString(), {}};
    if (const std::optional<QString> liste = pactl({"list", entree ? "sources" : "sinks"})) {
        for (const BlocPactl& b : blocs_pactl(*liste))
            if (b.nom == nom) {
                p.description = b.description.toStdString();
                break;
            }
    }
    return p;
}

} // namespace tam_plateforme
