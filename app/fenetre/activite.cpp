// The activity log: dated lines, newest first, 40 kept, in the window's memory and, once the
// soundboard page has built it, in its list.
#include "app/fenetre/fenetre.h"

#include "config/texte.h"

#include <QTime>

namespace tambrel {

namespace {

constexpr std::size_t LIGNES = 40;

} // namespace

QString ligne_activite(const QTime& heure, const QString& msg) {
    // One event, one row: a line break in a name (a file named outside the program) would start a
    // row of its own that reads as a second event, without a time.
    return heure.toString(QStringLiteral("HH:mm")) + QStringLiteral("   ") + tam_texte::sur_une_ligne(msg);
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
