// The activity log: dated lines, newest first, 40 kept, in the window's memory and, once the
// soundboard page has built it, in its list.
#include "app/fenetre/fenetre.h"

#include <QTime>

namespace tambrel {

namespace {

constexpr std::size_t LIGNES = 40;

} // namespace

QString ligne_activite(const QTime& heure, const QString& msg) {
    return heure.toString(QStringLiteral("HH:mm")) + QStringLiteral("   ") + msg;
}

void Fenetre::log(const QString& msg) {
    const QString ligne = ligne_activite(QTime::currentTime(), msg);
    journal.insert(journal.begin(), ligne);
    if (journal.size() > LIGNES) journal.resize(LIGNES);
    if (!liste_journal) return;
    liste_journal->insertItem(0, ligne);
    while (liste_journal->count() > static_cast<int>(LIGNES)) delete liste_journal->takeItem(liste_journal->count() - 1);
}

} // namespace tambrel
