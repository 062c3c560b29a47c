// The user's own order of a category: a tile dropped at a new place in the grid numbers every
// sound of the category (the shown ones in their new order, then those the gender filter hides)
// and switches the grid to that order. And the tab strip's scrolling while a tile is dragged near
// one of its ends, so that every tab can be reached as a drop target, and the wheel panel's while
// a tile or a slot is dragged near its top or its bottom, for every slot of the wheel.
#include "app/fenetre/fenetre.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "library/lecture_meta.h"
#include "library/vues.h"

#include <QCursor>
#include <QScrollBar>

#include <algorithm>

namespace tambrel {

using tam_i18n::t;
using tam_library::PtrSon;

namespace {

constexpr int BANDE_DEFIL = 30;  // pixels above and below the strip that still scroll it
// The height of the zone at the top and at the bottom of the wheel panel that scrolls it, at most
// a quarter of what the panel shows.
constexpr int ZONE_DEFIL_ROUE = 36;

} // namespace

void Fenetre::ranger_son(const QString& cle, int index) {
    const PtrSon son = bib->sons.trouver(cle.toStdString());
    if (!son || !grille || !vue || son->categorie != *vue) return;
    const auto& cats = bib->categories;
    if (std::find(cats.begin(), cats.end(), *vue) == cats.end()) return;

    std::vector<PtrSon> liste = grille->items();
    const auto pos = std::find(liste.begin(), liste.end(), son);
    if (pos == liste.end()) return;
    const int avant = static_cast<int>(pos - liste.begin());
    if (index > avant) --index;
    if (index == avant && tri == "perso") return;
    liste.erase(pos);
    const int place = std::max(0, std::min(index, static_cast<int>(liste.size())));
    liste.insert(liste.begin() + place, son);

    // The sounds the gender filter hides keep their relative order after the shown ones.
    std::vector<PtrSon> caches;
    if (const auto it = bib->par_cat.find(*vue); it != bib->par_cat.end())
        for (const PtrSon& s : it->second)
            if (std::find(liste.begin(), liste.end(), s) == liste.end()) caches.push_back(s);
    const tam_library::Nombre zero = std::int64_t{0};
    std::stable_sort(caches.begin(), caches.end(), [&](const PtrSon& a, const PtrSon& b) {
        if (a->ordre.has_value() != b->ordre.has_value()) return a->ordre.has_value();
        if (const int c = tam_library::comparer(a->ordre.value_or(zero), b->ordre.value_or(zero)); c != 0) return c < 0;
        return tam_library::comparer_noms(*a, *b) < 0;
    });
    std::int64_t n = 0;
    for (const PtrSon& s : liste) s->ordre = n++;
    for (const PtrSon& s : caches) s->ordre = n++;

    if (tri != "perso") {
        tri = "perso";
        cfg["tri"] = "perso";
        if (combo_tri) combo_tri->setCurrentIndex(std::max(0, combo_tri->findData(QStringLiteral("perso"))));
        log(t("ordre_active"));
    }
    rafraichir_grille();
    planifier_sauvegarde();
}

int pas_defil_glisser(int x, int y, int largeur, int hauteur, int zone) {
    if (y < -BANDE_DEFIL || y > hauteur + BANDE_DEFIL) return 0;
    if (x < zone) return -std::max(4, (zone - x) / 3);
    if (x > largeur - zone) return std::max(4, (x - (largeur - zone)) / 3);
    return 0;
}

void Fenetre::defiler_onglets_pendant_glisser(bool actif) {
    if (!_timer_defil_glisser) {
        _timer_defil_glisser = new QTimer(this);
        connect(_timer_defil_glisser, &QTimer::timeout, this, [this] { tam_journal::garder([&] { _pas_defil_glisser(); }); });
    }
    if (actif) _timer_defil_glisser->start(30);
    else _timer_defil_glisser->stop();
}

void Fenetre::_pas_defil_glisser() {
    if (defil_onglets) {
        const QPoint p = defil_onglets->mapFromGlobal(QCursor::pos());
        const int pas = pas_defil_glisser(p.x(), p.y(), defil_onglets->width(), defil_onglets->height());
        QScrollBar* barre = defil_onglets->horizontalScrollBar();
        if (pas != 0) barre->setValue(barre->value() + pas);
    }
    // The wheel panel of a short window, near its top or its bottom: the slots out of view come.
    if (defil_roue && defil_roue->isVisible()) {
        const QWidget* vue = defil_roue->viewport();
        const QPoint p = vue->mapFromGlobal(QCursor::pos());
        const int zone = std::min(ZONE_DEFIL_ROUE, vue->height() / 4);
        const int pas = pas_defil_glisser(p.y(), p.x(), vue->height(), vue->width(), zone);
        QScrollBar* barre = defil_roue->verticalScrollBar();
        const int avant = barre->value();
        if (pas != 0) barre->setValue(avant + pas);
        // The wheel moved under a pointer that may not move: what it was over (the centre, whose
        // hover turns the page, or a slot) is no longer there until the drag's next move.
        if (barre->value() != avant && editeur_roue) editeur_roue->_quitter_depot();
    }
}

} // namespace tambrel
