// The soundboard page: the top bar (profile, the two gender toggles, the wheel-view toggle, the
// search field, the sort list, add and open-folder buttons), the sideways strip of category tabs,
// the framed tile grid (with the wheel view's category filter and panel beside it), the recent
// activity, and the right-hand panel. It only builds and wires: its state (search, gender, view,
// sort, activity) lives on the window, so a rebuild in the other language comes back the same.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "icons/logos.h"
#include "library/constantes.h"
#include "widgets/barre_deux_rangs.h"
#include "widgets/etat.h"
#include "widgets/texte_litteral.h"

#include <QAction>
#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tambrel {

using tam_i18n::t;
using tam_journal::garder;
using tam_widgets::qcouleur;

namespace {

constexpr tam_widgets::Rgb AMBRE = {251, 191, 36};
constexpr tam_widgets::Rgb JAUNE_ROUE = {255, 200, 60};

// The sort list, in its order: the code each entry carries and its text key.
constexpr std::pair<const char*, const char*> TRIS[] = {
    {"perso", "tri_perso"}, {"az", "tri_az"}, {"za", "tri_za"},
    {"recent", "tri_recent"}, {"ancien", "tri_ancien"}, {"utilises", "tri_utilises"},
};

// The gender toggles: code, object name (also the text key).
constexpr std::pair<std::string_view, const char*> GENRES[] = {
    {tam_library::FEMME, "genre_f"},
    {tam_library::HOMME, "genre_h"},
};

QPushButton* bouton_icone(const QString& glyphe) {
    auto* b = new QPushButton;
    b->setFixedWidth(42);
    b->setIcon(tam_icons::icone_glyphe(glyphe, 18, qcouleur(VIOLET)));
    b->setIconSize(QSize(18, 18));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

QWidget* Fenetre::page_soundboard() {
    auto page = std::make_unique<QWidget>();
    auto* rangee = new QHBoxLayout(page.get());
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(14);
    auto* gauche = new QVBoxLayout;
    gauche->setSpacing(10);
    // The profile, gender and wheel buttons, then the search, sort and file buttons: on one row
    // when the page is wide enough for all of them, else on two, so that no text is cut.
    auto* barre_haut = new tam_widgets::BarreDeuxRangs(8);
    QHBoxLayout* barre = barre_haut->premier();

    // The text is set before the connection: building the page does not search again.
    champ_recherche = new QLineEdit;
    champ_recherche->setObjectName(QStringLiteral("recherche"));
    champ_recherche->setPlaceholderText(t("recherche_ph"));
    champ_recherche->setClearButtonEnabled(true);
    // Wide enough for the whole placeholder beside the search glyph and the clear button.
    champ_recherche->ensurePolished();
    champ_recherche->setMinimumWidth(
        std::max(110, champ_recherche->fontMetrics().horizontalAdvance(champ_recherche->placeholderText()) + 72));
    champ_recherche->addAction(tam_icons::icone_glyphe(QStringLiteral("recherche"), 16, qcouleur(VIOLET)),
                               QLineEdit::LeadingPosition);
    champ_recherche->setText(recherche);
    connect(champ_recherche, &QLineEdit::textChanged, this,
            [this](const QString& texte) { garder([&] { sur_recherche(texte); }); });

    btn_profil = new QPushButton(u' ' + t("profil_bouton"));
    btn_profil->setObjectName(QStringLiteral("profil"));
    btn_profil->setCursor(Qt::PointingHandCursor);
    btn_profil->setIcon(tam_icons::icone_glyphe(QStringLiteral("personne"), 18, qcouleur(AMBRE)));
    btn_profil->setIconSize(QSize(18, 18));
    connect(btn_profil, &QPushButton::clicked, this, [this] { garder([&] { menu_profils(); }); });
    barre->addWidget(btn_profil);
    remplir_combo_profil();
    barre->addSpacing(4);

    if (groupe_genre) groupe_genre->deleteLater();
    groupe_genre = new QButtonGroup(this);
    groupe_genre->setExclusive(true);
    boutons_genre.clear();
    for (const auto& [code, nom] : GENRES) {
        auto* b = new QPushButton(u' ' + t(nom));
        b->setObjectName(QString::fromLatin1(nom));
        b->setCheckable(true);
        b->setChecked(genre == code);
        b->setCursor(Qt::PointingHandCursor);
        b->setIcon(tam_icons::icone_glyphe(*tam_widgets::glyphe_genre(code), 18, qcouleur(*tam_widgets::couleur_genre(code))));
        b->setIconSize(QSize(18, 18));
        b->setToolTip(t(std::string(nom) + "_aide"));
        const std::string c(code);
        connect(b, &QPushButton::clicked, this, [this, c] { garder([&] { choisir_genre(c); }); });
        groupe_genre->addButton(b);
        boutons_genre[c] = b;
        barre->addWidget(b);
    }

    btn_roue_barre = new QPushButton(u' ' + t("tab_roue"));
    btn_roue_barre->setObjectName(QStringLiteral("roue_barre"));
    btn_roue_barre->setCheckable(true);
    btn_roue_barre->setChecked(vue == tam_library::ROUE);
    btn_roue_barre->setCursor(Qt::PointingHandCursor);
    btn_roue_barre->setIcon(tam_icons::icone_glyphe(tam_icons::logo_categorie(QStringLiteral("roue")).value_or(QStringLiteral("cible")),
                                                    34, qcouleur(JAUNE_ROUE)));
    btn_roue_barre->setIconSize(QSize(34, 34));
    btn_roue_barre->setMinimumHeight(44);
    btn_roue_barre->setToolTip(t("roue_fenetre"));
    connect(btn_roue_barre, &QPushButton::clicked, this, [this] { garder([&] { basculer_vue_roue(); }); });
    barre->addWidget(btn_roue_barre);
    barre->addSpacing(4);
    barre = barre_haut->second();
    barre->addWidget(champ_recherche, 1);

    // The entry is chosen before the connection, and `activated` reports only the user's choices.
    combo_tri = new tam_widgets::ComboFixe;
    for (const auto& [code, cle] : TRIS) combo_tri->addItem(t(cle), QString::fromLatin1(code));
    combo_tri->setCurrentIndex(std::max(0, combo_tri->findData(QString::fromStdString(tri))));
    connect(combo_tri, &QComboBox::activated, this, [this](int i) { garder([&] { sur_tri(i); }); });
    barre->addWidget(combo_tri);

    QPushButton* ajouter = bouton_icone(QStringLiteral("plus"));
    ajouter->setToolTip(t("btn_ajouter_sons") + QStringLiteral(" — ") + t("btn_ajouter_sons_aide"));
    connect(ajouter, &QPushButton::clicked, this, [this] { garder([&] { ajouter_sons(); }); });
    barre->addWidget(ajouter);
    btn_dossier = bouton_icone(QStringLiteral("dossier"));
    btn_dossier->setToolTip(
        tam_widgets::infobulle_litterale(t("ouvrir_audio") + u'\n' + QString::fromStdString(bib->racine.string())));
    connect(btn_dossier, &QPushButton::clicked, this, [this] { garder([&] { ouvrir_dossier_audio(); }); });
    barre->addWidget(btn_dossier);
    gauche->addWidget(barre_haut);

    auto* rang_onglets = new QWidget;
    ligne_onglets = new QHBoxLayout(rang_onglets);
    ligne_onglets->setContentsMargins(0, 0, 0, 0);
    ligne_onglets->setSpacing(8);
    defil_onglets = new tam_widgets::DefilHorizontal;
    defil_onglets->setWidgetResizable(true);
    defil_onglets->setFixedHeight(50);
    defil_onglets->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defil_onglets->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    defil_onglets->setWidget(rang_onglets);
    gauche->addWidget(defil_onglets);

    auto* cadre = new QFrame;
    cadre->setObjectName(QStringLiteral("panneau"));
    auto* lay_cadre = new QVBoxLayout(cadre);
    lay_cadre->setContentsMargins(10, 10, 6, 10);
    // A click plays through the play road (which guards itself); the tile menu, drags and
    // reordering drops reach the sound actions.
    grille = new tam_widgets::GrilleSons;
    connect(grille, &tam_widgets::GrilleSons::jouer, this, &Fenetre::jouer);
    connect(grille, &tam_widgets::GrilleSons::menu, this,
            [this](const tam_library::PtrSon& s) { garder([&] { menu_son(s); }); });
    connect(grille, &tam_widgets::GrilleSons::glisse, this,
            [this](bool actif) { garder([&] { defiler_onglets_pendant_glisser(actif); }); });
    connect(grille, &tam_widgets::GrilleSons::reordonner, this,
            [this](const QString& cle, int index) { garder([&] { ranger_son(cle, index); }); });
    auto* ligne_cadre = new QHBoxLayout;
    ligne_cadre->setSpacing(12);
    auto* col_sons = new QVBoxLayout;
    col_sons->setSpacing(8);
    combo_cat_roue = new tam_widgets::ComboFixe;
    connect(combo_cat_roue, &QComboBox::activated, this, [this](int) { garder([&] { rafraichir_grille(false); }); });
    col_sons->addWidget(combo_cat_roue);
    col_sons->addWidget(grille, 1);
    ligne_cadre->addLayout(col_sons, 2);
    panneau_roue = construire_panneau_roue();
    ligne_cadre->addWidget(panneau_roue, 3);
    lay_cadre->addLayout(ligne_cadre);
    gauche->addWidget(cadre, 1);

    titre_journal = new QLabel(t("activite"));
    titre_journal->setObjectName(QStringLiteral("aide"));
    gauche->addWidget(titre_journal);
    liste_journal = new QListWidget;
    liste_journal->setFixedHeight(84);
    // A long line wraps to the list's width, which it follows, so it reads whole without scrolling
    // sideways; the list scrolls by pixels, so a line taller than the list reads whole too.
    liste_journal->setWordWrap(true);
    liste_journal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste_journal->setResizeMode(QListView::Adjust);
    liste_journal->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (const QString& ligne : journal) liste_journal->addItem(ligne);
    gauche->addWidget(liste_journal);
    rangee->addLayout(gauche, 1);

    panneau_volumes = panneau_droit();
    rangee->addWidget(panneau_volumes);

    rafraichir_onglets();
    rafraichir_grille(false);
    return page.release();
}

} // namespace tambrel
