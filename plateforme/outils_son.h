// The sound server's command-line tools (pactl, pw-cli, pw-link) as the platform layer's sound
// units run them: from an argument list, never through a shell, in the C locale so that their
// labels ("Name:", "Description:") are not translated, and killed when they do not answer in time.
// Also the reading of a `pactl list sinks` (or sources) listing.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tam_plateforme {

struct ResultatOutil {
    // The program started, ended by itself within the time allowed, with status 0.
    bool ok = false;
    QString sortie;
    // Its error output, or why it could not run ("pw-cli introuvable", "pas de réponse").
    QString erreur;
};

ResultatOutil executer_outil_son(const QString& programme, const QStringList& arguments, int delai_ms = 2000);

// One device of a `pactl list` listing.
struct BlocPactl {
    QString nom;
    QString description;
    // "Monitor of Sink:" of a source: the sink it monitors, "n/a" for a real source; empty in a
    // list of sinks.
    QString moniteur_de;
};

std::vector<BlocPactl> blocs_pactl(const QString& liste);

} // namespace tam_plateforme
