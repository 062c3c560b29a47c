// The strip of tabs above the tile grid: Favourites, Recent, one tab per category with its count
// for the gender filter, and the new-category button; the mark of the current view on the tabs
// and on the wheel button of the top bar; and that button's toggle between the wheel view and the
// view shown before it. A tile dropped on Favourites or on a category tab is handed on by key.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "icons/icone_auto.h"
#include "library/constantes.h"
#include "library/noms.h"
#include "widgets/bouton_onglet.h"

#include <algorithm>

namespace tambrel {

using tam_i18n::t;
using tam_journal::garder;
using tam_widgets::BoutonOnglet;

namespace {

constexpr tam_widgets::Rgb JAUNE_FAVORIS = {255, 200, 60};
// Icon sides of the strip: large when any tab shows a picture, small for glyphs only.
constexpr int ICONE_IMAGE = 42;
constexpr int ICONE_GLYPHE = 16;

QString qtexte(const std::string& s) { return QString::fromStdString(s); }

bool est_image(const QString& nom) { return nom.startsWith(QStringLiteral("img:")); }

} // namespace

void Fenetre::rafraichir_onglets() {
    if (!ligne_onglets) return;
    // The rebuild may run inside a slot of one of these very buttons (a sound dropped on a tab
    // and the rescan that follows), so they go once control is back in the event loop.
    while (QLayoutItem* item = ligne_onglets->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (_groupe_onglets) _groupe_onglets->deleteLater();
    _groupe_onglets = new QButtonGroup(this);
    _groupe_onglets->setExclusive(true);
    boutons_onglets.clear();

    std::vector<QString> icones;
    icones.reserve(bib->categories.size());
    for (const std::string& cat : bib->categories) icones.push_back(tam_icons::icone_auto(qtexte(cat)));
    const auto logo_fav = tam_icons::logo_categorie(QStringLiteral("favoris"));
    const auto logo_rec = tam_icons::logo_categorie(QStringLiteral("recents"));
    const bool images = std::any_of(icones.begin(), icones.end(), est_image) || (logo_fav && est_image(*logo_fav)) ||
                        (logo_rec && est_image(*logo_rec));
    const int taille = images ? ICONE_IMAGE : ICONE_GLYPHE;
    if (defil_onglets) defil_onglets->setFixedHeight(std::max(50, taille + 30));

    QButtonGroup* groupe = _groupe_onglets;
    const auto ajouter = [&](const std::string& nom_vue, QString texte, const QString& glyphe, const QColor& couleur) {
        auto* b = new BoutonOnglet(texte.replace(u'&', QStringLiteral("&&")), couleur);
        b->setObjectName(QStringLiteral("onglet"));
        b->setCheckable(true);
        b->setChecked(vue == nom_vue);
        b->setCursor(Qt::PointingHandCursor);
        if (!glyphe.isEmpty()) {
            b->setIcon(tam_icons::icone_glyphe(glyphe, taille, couleur));
            b->setIconSize(QSize(taille, taille));
        }
        connect(b, &QPushButton::clicked, this, [this, nom_vue] { garder([&] { choisir_vue(nom_vue); }); });
        groupe->addButton(b);
        boutons_onglets[nom_vue] = b;
        ligne_onglets->addWidget(b);
        return b;
    };

    BoutonOnglet* fav = ajouter(std::string(tam_library::FAV), u' ' + t("tab_fav"),
                                logo_fav.value_or(QStringLiteral("etoile")), tam_widgets::qcouleur(JAUNE_FAVORIS));
    fav->accepter_sons(true);
    connect(fav, &BoutonOnglet::son_depose, this, [this](const QString& cle) { garder([&] { son_vers_favoris(cle); }); });
    ajouter(std::string(tam_library::REC), u' ' + t("tab_rec"), logo_rec.value_or(QStringLiteral("horloge")),
            tam_widgets::qcouleur(VIOLET));

    for (std::size_t i = 0; i < bib->categories.size(); ++i) {
        const std::string cat = bib->categories[i];
        const QColor couleur = tam_widgets::qcouleur(tam_library::couleur_categorie(cat)).lighter(130);
        const QString texte = u' ' + qtexte(cat) + QStringLiteral("  ·  ") + QString::number(bib->compter(cat, genre));
        BoutonOnglet* b = ajouter(cat, texte, icones[i], couleur);
        b->setToolTip(t("cat_onglet_aide"));
        b->accepter_sons(true);
        connect(b, &BoutonOnglet::son_depose, this,
                [this, cat](const QString& cle) { garder([&] { deplacer_son_vers(cle, cat); }); });
        // The category's menu answers this request once the category actions are part of the
        // window; meanwhile a right-click on a tab opens nothing.
        b->setContextMenuPolicy(Qt::CustomContextMenu);
    }

    // Creating a category is its own action; the button only asks for it.
    auto* plus = new BoutonOnglet(QString(), tam_widgets::qcouleur(VIOLET));
    plus->setObjectName(QStringLiteral("onglet"));
    plus->setIcon(tam_icons::icone_glyphe(QStringLiteral("plus"), taille, tam_widgets::qcouleur(VIOLET)));
    plus->setIconSize(QSize(taille, taille));
    plus->setCursor(Qt::PointingHandCursor);
    plus->setToolTip(t("cat_nouvelle_aide"));
    ligne_onglets->addWidget(plus);
    ligne_onglets->addStretch(1);
    maj_selection_vue();
}

void Fenetre::maj_selection_vue() {
    if (btn_roue_barre) btn_roue_barre->setChecked(vue == tam_library::ROUE);
    if (!_groupe_onglets) return;
    // In the wheel view no tab is checked, which an exclusive group does not allow.
    _groupe_onglets->setExclusive(false);
    for (const auto& [nom_vue, bouton] : boutons_onglets)
        if (bouton) bouton->setChecked(vue == nom_vue);
    _groupe_onglets->setExclusive(true);
}

void Fenetre::basculer_vue_roue() {
    if (vue != tam_library::ROUE) {
        _vue_avant_roue = vue;
        choisir_vue(std::string(tam_library::ROUE));
        return;
    }
    const auto& cats = bib->categories;
    std::optional<std::string> cible = _vue_avant_roue;
    const bool valable = cible && (*cible == tam_library::FAV || *cible == tam_library::REC ||
                                   std::find(cats.begin(), cats.end(), *cible) != cats.end());
    if (!valable) cible = cats.empty() ? std::string(tam_library::FAV) : cats.front();
    choisir_vue(*cible);
}

} // namespace tambrel
