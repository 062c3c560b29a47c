// The changes of the wheel's slots from its editor, the tile menu and the slot menu: a sound placed
// in a slot, two slots swapped, a slot emptied, each through the library and then shown, listed
// for the hotkeys and saved shortly after; the slot names of the activity log; the slot menu.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/dessin.h"
#include "library/constantes.h"
#include "widgets/etat.h"

#include <QCursor>
#include <QMenu>

namespace tambrel {

using tam_i18n::t;
using tam_widgets::qcouleur;

namespace {

constexpr tam_widgets::Rgb BLANC_MENU = {235, 238, 255};

// A slot number outside the wheel is never stored: the library ignores it, and the window writes
// no log line and no save for it either.
bool dans_la_roue(int case_) { return case_ >= 0 && case_ < tam_library::NB_TOTAL_ROUE; }

} // namespace

QString Fenetre::nom_case_roue(int case_) {
    const int page = case_ / tam_library::NB_CASES_ROUE;
    const int i = case_ % tam_library::NB_CASES_ROUE;
    const std::string cle = "case_" + std::string(tam_widgets::NOMS_CASES[static_cast<std::size_t>(i)]);
    return tam_texte::minuscules(t(cle)) + QStringLiteral(" · ") + tam_texte::minuscules(t("roue_page_btn", page + 1));
}

void Fenetre::placer_dans_roue(const QString& cle, int case_) {
    if (!dans_la_roue(case_)) return;
    const tam_library::PtrSon s = bib->sons.trouver(cle.toStdString());
    if (!s) return;
    bib->placer_roue(s, case_);
    log(t("roue_log_place", s->nom, nom_case_roue(case_)));
    _apres_modif_roue();
}

void Fenetre::echanger_cases_roue(int a, int b) {
    if (!dans_la_roue(a) || !dans_la_roue(b)) return;
    bib->echanger_roue(a, b);
    _apres_modif_roue();
}

void Fenetre::vider_case_roue(std::optional<int> case_) {
    if (!case_ || !dans_la_roue(*case_)) return;
    bib->vider_case(*case_);
    log(t("roue_log_retire"));
    _apres_modif_roue();
}

void Fenetre::_apres_modif_roue() {
    rafraichir_roue();
    if (vue == tam_library::ROUE) {
        liste_vue.clear();
        for (const tam_library::PtrSon& s : bib->roue())
            if (s) liste_vue.push_back(s);
    }
    // The tiles stay; their wheel marks change.
    if (grille) grille->viewport()->update();
    planifier_sauvegarde();
}

void Fenetre::menu_case_roue(int case_) {
    if (!dans_la_roue(case_)) return;
    // Held for the menu's time: a rescan meanwhile may drop the sound from the library.
    const tam_library::PtrSon son = bib->roue()[static_cast<std::size_t>(case_)];
    if (!son) return;
    QMenu menu(this);
    const QColor blanc = qcouleur(BLANC_MENU);
    QAction* a_jouer = menu.addAction(tam_icons::icone_glyphe(QStringLiteral("musique"), 16, qcouleur(VIOLET), blanc),
                                      t("m_jouer"));
    QAction* a_retirer = menu.addAction(
        tam_icons::icone_glyphe(QStringLiteral("corbeille"), 16, qcouleur(VIOLET), blanc), t("m_roue_retirer"));
    // The choice is read from the actions themselves, however they were triggered.
    QAction* choisie = nullptr;
    for (QAction* a : {a_jouer, a_retirer}) connect(a, &QAction::triggered, &menu, [&choisie, a] { choisie = a; });
    menu.exec(QCursor::pos());
    if (choisie == a_jouer)
        jouer(son);
    else if (choisie == a_retirer)
        vider_case_roue(case_);
}

} // namespace tambrel
