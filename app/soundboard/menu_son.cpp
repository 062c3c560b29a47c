// The context menu of one sound tile: edit, the favourite and pinned flags, a wheel slot (three
// page sub-menus of eight slots, the sound's own ticked, each held slot naming its sound), leaving
// the wheel, showing the file in the file manager, and deletion. Built anew at each opening.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"

#include "app/unite.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "library/constantes.h"
#include "plateforme/bureau.h"
#include "widgets/etat.h"
#include "widgets/texte_litteral.h"

#include <QMenu>
#include <QPointer>

#include <map>

namespace tambrel {

using tam_i18n::t;

namespace {

// The white parts of the menus' glyphs.
constexpr tam_widgets::Rgb BLANC_MENU = {235, 238, 255};

} // namespace

QIcon icone_menu(const QString& glyphe) {
    return tam_icons::icone_glyphe(glyphe, 16, tam_widgets::qcouleur(VIOLET), tam_widgets::qcouleur(BLANC_MENU));
}

void Fenetre::menu_son(const tam_library::PtrSon& s) {
    if (!s) return;
    QMenu menu(this);
    QAction* a_modifier = menu.addAction(icone_menu(QStringLiteral("crayon")), t("m_modifier"));
    QAction* a_fav = menu.addAction(icone_menu(QStringLiteral("etoile")), t(s->favori ? "m_unfav" : "m_fav"));
    QAction* a_pin = menu.addAction(icone_menu(QStringLiteral("epingle")), t(s->epingle ? "m_unpin" : "m_pin"));

    QMenu* sous_roue = menu.addMenu(icone_menu(QStringLiteral("cible")), t("m_roue"));
    const std::vector<tam_library::PtrSon> cases = bib->roue();
    std::map<QAction*, int> actions_roue;
    for (int page = 0; page < tam_library::NB_PAGES_ROUE; ++page) {
        QMenu* sous_page = sous_roue->addMenu(t("roue_page_btn", page + 1));
        for (int i = 0; i < tam_library::NB_CASES_ROUE; ++i) {
            const int numero = page * tam_library::NB_CASES_ROUE + i;
            QString texte = t("case_" + std::string(tam_widgets::NOMS_CASES.at(static_cast<std::size_t>(i))));
            const auto& occupant = cases.at(static_cast<std::size_t>(numero));
            if (occupant) texte += QStringLiteral("  (") + QString::fromStdString(occupant->nom) + u')';
            QAction* a = sous_page->addAction(tam_widgets::entree_litterale(texte));
            a->setCheckable(true);
            a->setChecked(s->roue == numero);
            actions_roue[a] = numero;
        }
    }
    QAction* a_retirer = nullptr;
    if (s->roue) a_retirer = menu.addAction(t("m_roue_retirer"));
    menu.addSeparator();
    QAction* a_dossier = menu.addAction(icone_menu(QStringLiteral("dossier")), t("m_dossier"));
    QAction* a_suppr = menu.addAction(icone_menu(QStringLiteral("corbeille")), t("m_suppr"));

    QAction* choix = dialogues_page()->menu(menu);
    if (!choix) return;
    if (const auto it = actions_roue.find(choix); it != actions_roue.end()) {
        placer_dans_roue(QString::fromStdString(s->cle), it->second);
    } else if (choix == a_retirer) {
        vider_case_roue(*s->roue);
    } else if (choix == a_modifier) {
        editer_son(s);
    } else if (choix == a_fav) {
        s->favori = !s->favori;
        planifier_sauvegarde();
        rafraichir_grille();
    } else if (choix == a_pin) {
        s->epingle = !s->epingle;
        planifier_sauvegarde();
        rafraichir_grille();
    } else if (choix == a_dossier) {
        try {
            // The answer comes later, when the file manager and then the folder's program refused.
            tam_plateforme::montrer_fichier(s->chemin(), [fenetre = QPointer<Fenetre>(this)] {
                if (fenetre) fenetre->log(QStringLiteral("⚠ ") + aucun_programme_du_bureau());
            });
        } catch (const std::exception& e) {
            log(QStringLiteral("⚠ ") + QString::fromUtf8(e.what()));
        }
    } else if (choix == a_suppr) {
        supprimer_son(s);
    }
}

} // namespace tambrel
