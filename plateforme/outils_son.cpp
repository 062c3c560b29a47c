// Running the sound server's tools with QProcess, and the blocks of pactl's listings.
#include "plateforme/outils_son.h"

#include "config/i18n.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace tam_plateforme {

// Runs one tool to its end while the caller waits, and cuts pactl listings into one block per
// device. The delay applies to each wait separately, so a tool that starts late and then hangs can
// hold the caller for nearly three times `delai_ms`. Standard input is the null device: a tool
// that reads it meets its end at once.
ResultatOutil executer_outil_son(const QString& programme, const QStringList& arguments, int delai_ms) {
    ResultatOutil r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programme, arguments);
    if (!p.waitForStarted(delai_ms)) {
        r.erreur = tam_i18n::t("outil_introuvable", programme);
        return r;
    }
    if (!p.waitForFinished(delai_ms)) {
        p.kill();
        p.waitForFinished(delai_ms);
        r.erreur = tam_i18n::t("outil_muet", programme);
        return r;
    }
    r.sortie = QString::fromUtf8(p.readAllStandardOutput());
    r.erreur = QString::fromUtf8(p.readAllStandardError()).trimmed();
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok && r.erreur.isEmpty()) r.erreur = tam_i18n::t("outil_echec", programme, p.exitCode());
    return r;
}

std::vector<BlocPactl> blocs_pactl(const QString& liste) {
    std::vector<BlocPactl> blocs;
    for (const QString& brute : liste.split('\n')) {
        // "Sink #52" opens a block; its fields are indented, its properties once more.
        if (!brute.isEmpty() && !brute.startsWith('\t') && !brute.startsWith(' ')) {
            blocs.emplace_back();
            continue;
        }
        // Indented lines before the first header belong to no device.
        if (blocs.empty()) continue;
        const QString ligne = brute.trimmed();
        BlocPactl& b = blocs.back();
        // Each mid() skips exactly its label's length: "Name: " is 6 characters, so "Name: abc"
        // gives "abc".
        if (ligne.startsWith("Name: ")) b.nom = ligne.mid(6);
        else if (ligne.startsWith("Description: ")) b.description = ligne.mid(13);
        else if (ligne.startsWith("Monitor of Sink: ")) b.moniteur_de = ligne.mid(17);
    }
    return blocs;
}

} // namespace tam_plateforme
