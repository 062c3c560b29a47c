// Reads the sound server's default sink or source with `pactl get-default-sink` (or -source), then
// its description from `pactl list sinks` (or sources). pactl runs from an argument list, never
// through a shell, in the C locale so that its labels ("Name:", "Description:") are not translated,
// and is killed when it does not answer in time.
#include "plateforme/son_pactl.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tam_plateforme {

namespace {

// pactl answers in a few milliseconds; a server that hangs must not hold the window for long.
constexpr int DELAI_MS = 2000;

// pactl's standard output when it ran and ended with status 0, else none.
std::optional<QString> pactl(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("pactl", arguments);
    if (!p.waitForStarted(DELAI_MS)) return std::nullopt;
    if (!p.waitForFinished(DELAI_MS)) {
        p.kill();
        p.waitForFinished(DELAI_MS);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The "Description:" of the block whose "Name:" is `nom` in a `pactl list` listing.
std::string description(const QString& liste, const QString& nom) {
    bool dans_le_bloc = false;
    for (const QString& brute : liste.split('\n')) {
        const QString ligne = brute.trimmed();
        if (ligne.startsWith("Name: ")) dans_le_bloc = ligne.mid(6) == nom;
        else if (dans_le_bloc && ligne.startsWith("Description: ")) return ligne.mid(13).toStdString();
        else if (!brute.startsWith('\t') && !brute.startsWith(' ')) dans_le_bloc = false;
    }
    return {};
}

} // namespace

std::optional<PeripheriqueSon> peripherique_son_defaut(bool entree) {
    const std::optional<QString> sortie = pactl({entree ? "get-default-source" : "get-default-sink"});
    if (!sortie) return std::nullopt;
    const QString nom = sortie->trimmed();
    if (nom.isEmpty()) return std::nullopt;
    PeripheriqueSon p{nom.toStdString(), {}};
    if (const std::optional<QString> liste = pactl({"list", entree ? "sources" : "sinks"}))
        p.description = description(*liste, nom);
    return p;
}

} // namespace tam_plateforme
