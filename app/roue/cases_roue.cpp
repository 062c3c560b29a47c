// The wheel slots as the window changes them outside the wheel editor (the sound's menu): a sound
// placed in a slot, which its previous holder leaves, and a slot emptied; each logged, repainted
// and saved later.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "library/constantes.h"
#include "widgets/etat.h"

namespace tambrel {

using tam_i18n::t;

QString Fenetre::nom_case_roue(int case_) const {
    const int page = case_ / tam_library::NB_CASES_ROUE;
    const int position = case_ % tam_library::NB_CASES_ROUE;
    return t("roue_page_btn", page + 1) + QStringLiteral(" · ") +
           t("case_" + std::string(tam_widgets::NOMS_CASES.at(static_cast<std::size_t>(position))));
}

void Fenetre::placer_dans_roue(const QString& cle, int case_) {
    const tam_library::PtrSon son = bib->sons.trouver(cle.toStdString());
    if (!son || case_ < 0 || case_ >= tam_library::NB_TOTAL_ROUE) return;
    bib->placer_roue(son, case_);
    log(t("roue_log_place", son->nom, nom_case_roue(case_)));
    if (grille) grille->viewport()->update();
    planifier_sauvegarde();
}

void Fenetre::vider_case_roue(int case_) {
    bib->vider_case(case_);
    log(t("roue_log_retire"));
    if (grille) grille->viewport()->update();
    planifier_sauvegarde();
}

} // namespace tambrel
