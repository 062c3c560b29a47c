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
#include "icons/logos.h"
#include "library/constantes.h"
#include "library/noms.h"
#include "widgets/bouton_onglet.h"
#include "widgets/texte_litteral.h"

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

    // The automatic icons hold as long as the logo pictures found are the same.
    tam_icons::_index_logos();
    if (tam_icons::_INDEX_LOGOS().signature != _signature_icones) {
        _icones_categories.clear();
        _signature_icones = tam_icons::_INDEX_LOGOS().signature;
    }
    const auto logo_fav = tam_icons::logo_categorie(QStringLiteral("favoris"));
    const auto logo_rec = tam_icons::logo_categorie(QStringLiteral("recents"));
    std::vector<Onglet> voulus;
    voulus.reserve(bib->categories.size() + 2);
    voulus.push_back({std::string(tam_library::FAV), u' ' + t("tab_fav"), logo_fav.value_or(QStringLiteral("etoile")),
                      tam_widgets::qcouleur(JAUNE_FAVORIS)});
    voulus.push_back({std::string(tam_library::REC), u' ' + t("tab_rec"), logo_rec.value_or(QStringLiteral("horloge")),
                      tam_widgets::qcouleur(VIOLET)});
    for (const std::string& cat : bib->categories)
        voulus.push_back({cat, u' ' + qtexte(cat) + QStringLiteral("  ·  ") + QString::number(bib->compter(cat, genre)),
                          _icone_categorie(cat), tam_widgets::qcouleur(tam_library::couleur_categorie(cat)).lighter(130)});
    const bool images = std::any_of(voulus.begin(), voulus.end(), [](const Onglet& o) { return est_image(o.glyphe); });
    const int taille = images ? ICONE_IMAGE : ICONE_GLYPHE;
    if (defil_onglets) defil_onglets->setFixedHeight(std::max(50, taille + 30));
    for (Onglet& o : voulus) o.texte = tam_widgets::entree_litterale(o.texte);

    // The same tabs as shown, with their icons and colours (a rescan that changed a count, the
    // gender filter): only their texts change, and nothing is deleted under a running slot.
    if (memes_onglets(voulus, taille)) {
        for (const Onglet& o : voulus) {
            QAbstractButton* b = boutons_onglets.at(o.vue);
            if (b->text() != o.texte) b->setText(o.texte);
        }
        maj_selection_vue();
        return;
    }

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
    _forme_onglets.clear();
    _ligne_forme = ligne_onglets.data();
    _taille_forme = taille;

    for (const Onglet& o : voulus) {
        auto* b = new BoutonOnglet(o.texte, o.couleur);
        b->setObjectName(QStringLiteral("onglet"));
        b->setCheckable(true);
        b->setChecked(vue == o.vue);
        b->setCursor(Qt::PointingHandCursor);
        if (!o.glyphe.isEmpty()) {
            b->setIcon(_icone_onglet(o.glyphe, taille, o.couleur));
            b->setIconSize(QSize(taille, taille));
        }
        const std::string v = o.vue;
        connect(b, &QPushButton::clicked, this, [this, v] { garder([&] { choisir_vue(v); }); });
        _groupe_onglets->addButton(b);
        boutons_onglets[o.vue] = b;
        _forme_onglets.emplace_back(o.vue, o.glyphe, o.couleur.rgba());
        ligne_onglets->addWidget(b);
        if (o.vue == tam_library::FAV) {
            b->accepter_sons(true);
            connect(b, &BoutonOnglet::son_depose, this, [this](const QString& cle) { garder([&] { son_vers_favoris(cle); }); });
        } else if (o.vue != tam_library::REC) {
            b->setToolTip(t("cat_onglet_aide"));
            b->accepter_sons(true);
            connect(b, &BoutonOnglet::son_depose, this,
                    [this, v](const QString& cle) { garder([&] { deplacer_son_vers(cle, v); }); });
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this, [this, v](const QPoint&) {
                // The menu may rebuild the strip (a rename, a deletion): this button goes later.
                garder([&] { menu_categorie(v); });
            });
        }
    }

    auto* plus = new BoutonOnglet(QString(), tam_widgets::qcouleur(VIOLET));
    plus->setObjectName(QStringLiteral("onglet"));
    plus->setIcon(_icone_onglet(QStringLiteral("plus"), taille, tam_widgets::qcouleur(VIOLET)));
    plus->setIconSize(QSize(taille, taille));
    plus->setCursor(Qt::PointingHandCursor);
    plus->setToolTip(t("cat_nouvelle_aide"));
    connect(plus, &QPushButton::clicked, this, [this] { garder([&] { nouvelle_categorie(); }); });
    ligne_onglets->addWidget(plus);
    ligne_onglets->addStretch(1);
    maj_selection_vue();
}

bool Fenetre::memes_onglets(const std::vector<Onglet>& voulus, int taille) const {
    if (_ligne_forme != ligne_onglets.data() || !_groupe_onglets || taille != _taille_forme ||
        voulus.size() != _forme_onglets.size() || boutons_onglets.size() != voulus.size())
        return false;
    for (std::size_t i = 0; i < voulus.size(); ++i) {
        const auto& [vue_forme, glyphe, couleur] = _forme_onglets[i];
        if (voulus[i].vue != vue_forme || voulus[i].glyphe != glyphe || voulus[i].couleur.rgba() != couleur) return false;
        const auto it = boutons_onglets.find(voulus[i].vue);
        if (it == boutons_onglets.end() || !it->second) return false;
    }
    return true;
}

QString Fenetre::_icone_categorie(const std::string& categorie) {
    auto it = _icones_categories.find(categorie);
    if (it == _icones_categories.end()) it = _icones_categories.emplace(categorie, tam_icons::icone_auto(qtexte(categorie))).first;
    return it->second;
}

QIcon Fenetre::_icone_onglet(const QString& nom, int taille, const QColor& couleur) {
    if (est_image(nom)) return tam_icons::icone_glyphe(nom, taille, couleur);
    const auto cle = std::make_tuple(nom, taille, couleur.rgba());
    auto it = _glyphes_onglets.find(cle);
    if (it == _glyphes_onglets.end()) it = _glyphes_onglets.emplace(cle, tam_icons::icone_glyphe(nom, taille, couleur)).first;
    return it->second;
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
