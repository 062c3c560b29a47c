// The wheel view's panel beside the tile grid: the help line, the try, key and clear buttons, the
// three page buttons and the wheel editor; the rule that hides the volume panel beside it in a
// narrow window; the category filter above the grid; and the refresh after every change of the
// wheel, of its key or of the profile.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/dessin.h"
#include "library/constantes.h"
#include "widgets/refus_touche.h"

#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace tambrel {

using tam_i18n::t;
using tam_journal::garder;
using tam_widgets::qcouleur;

namespace {

constexpr tam_widgets::Rgb BLANC_TEST = {255, 255, 255};
constexpr tam_widgets::Rgb JAUNE_TOUCHE = {253, 230, 138};

QPushButton* bouton(const QString& texte, const QString& style) {
    auto* b = new QPushButton(texte);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(style);
    return b;
}

void glyphe(QPushButton* b, const QString& nom, const tam_widgets::Rgb& accent) {
    b->setIcon(tam_icons::icone_glyphe(nom, 16, qcouleur(accent)));
    b->setIconSize(QSize(16, 16));
}

} // namespace

QFrame* Fenetre::construire_panneau_roue() {
    auto* panneau = new QFrame;
    panneau->setObjectName(QStringLiteral("roue_droite"));
    panneau->setStyleSheet(QStringLiteral("QFrame#roue_droite { border-left: 1px solid #2c3250; }"));
    auto* dehors = new QVBoxLayout(panneau);
    dehors->setContentsMargins(0, 0, 0, 0);
    // In a short window the panel's content scrolls: the wheel keeps the size that names its
    // slots, and each slot can be scrolled to (during a drag too).
    defil_roue = new QScrollArea;
    defil_roue->setWidgetResizable(true);
    defil_roue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dehors->addWidget(defil_roue);
    auto* contenu = new QWidget;
    defil_roue->setWidget(contenu);
    auto* lay = new QVBoxLayout(contenu);
    lay->setContentsMargins(12, 0, 2, 0);
    lay->setSpacing(6);

    lbl_aide_roue = new QLabel;
    lbl_aide_roue->setWordWrap(true);
    lbl_aide_roue->setAlignment(Qt::AlignCenter);
    lbl_aide_roue->setTextFormat(Qt::RichText);
    lbl_aide_roue->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #e8eaf6; padding: 2px 0;"));
    lbl_aide_roue->setToolTip(t("roue_fenetre"));
    lay->addWidget(lbl_aide_roue);

    auto* haut = new QHBoxLayout;
    haut->setSpacing(8);
    haut->addStretch(1);
    QPushButton* b_test = bouton(u' ' + t("roue_tester"),
                                 QStringLiteral("background:#5b47d6; border:1px solid #8b5cf6; font-weight:700; padding: 8px 16px;"));
    glyphe(b_test, QStringLiteral("cible"), BLANC_TEST);
    b_test->setToolTip(t("roue_fenetre"));
    connect(b_test, &QPushButton::clicked, this, [this] { garder([&] { tester_roue(); }); });
    haut->addWidget(b_test);
    // Its texts are the key setting's (maj_bouton_roue, capturer_roue).
    btn_roue_editeur = bouton({}, QStringLiteral("background:#1b1f33; border:1px solid #fbbf24; color:#fde68a; "
                                                 "font-weight:800; padding: 8px 16px;"));
    glyphe(btn_roue_editeur, QStringLiteral("clavier"), JAUNE_TOUCHE);
    btn_roue_editeur->setToolTip(t("roue_touche_aide"));
    connect(btn_roue_editeur, &QPushButton::clicked, this, [this] { garder([&] { capturer_roue(); }); });
    haut->addWidget(btn_roue_editeur);
    QPushButton* b_eff = bouton(t("effacer"), QStringLiteral("padding: 8px 12px;"));
    connect(b_eff, &QPushButton::clicked, this, [this] { garder([&] { effacer_roue(); }); });
    haut->addWidget(b_eff);
    haut->addStretch(1);
    lay->addLayout(haut);
    // Why a wheel key pressed for that button was refused.
    lbl_refus_roue_vue = tam_widgets::ligne_refus_touche();
    lbl_refus_roue_vue->setAlignment(Qt::AlignCenter);
    lay->addWidget(lbl_refus_roue_vue);

    // The group belongs to the window: the one of the previous build goes.
    if (groupe_pages_roue) groupe_pages_roue->deleteLater();
    groupe_pages_roue = new QButtonGroup(this);
    groupe_pages_roue->setExclusive(true);
    boutons_pages_roue.clear();
    auto* ligne_pages = new QHBoxLayout;
    ligne_pages->setSpacing(6);
    ligne_pages->addStretch(1);
    for (int k = 0; k < tam_library::NB_PAGES_ROUE; ++k) {
        auto* b = new QPushButton;
        b->setObjectName(QStringLiteral("onglet"));
        b->setCheckable(true);
        b->setChecked(k == 0);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, k] {
            garder([&] {
                if (editeur_roue) editeur_roue->aller_page(k);
            });
        });
        groupe_pages_roue->addButton(b);
        boutons_pages_roue.emplace_back(b);
        ligne_pages->addWidget(b);
    }
    ligne_pages->addStretch(1);
    lay->addLayout(ligne_pages);

    // The editor emits from inside its own event handlers and is reloaded by the receivers, which
    // it allows for; each receiver keeps its failures to itself.
    editeur_roue = new tam_widgets::EditeurRoue;
    editeur_roue->setMinimumSize(tam_widgets::EditeurRoue::COTE_AVEC_NOMS, tam_widgets::EditeurRoue::COTE_AVEC_NOMS);
    editeur_roue->definir_visible(_fenetre_vue);
    using tam_widgets::EditeurRoue;
    connect(editeur_roue, &EditeurRoue::page_changee, this, [this](int) { garder([&] { maj_boutons_pages_roue(); }); });
    connect(editeur_roue, &EditeurRoue::placer, this,
            [this](const QString& cle, int c) { garder([&] { placer_dans_roue(cle, c); }); });
    connect(editeur_roue, &EditeurRoue::echanger, this, [this](int a, int b) { garder([&] { echanger_cases_roue(a, b); }); });
    connect(editeur_roue, &EditeurRoue::vider, this, [this](int c) { garder([&] { vider_case_roue(c); }); });
    connect(editeur_roue, &EditeurRoue::jouer, this, &Fenetre::jouer);
    connect(editeur_roue, &EditeurRoue::menu_case, this, [this](int c) { garder([&] { menu_case_roue(c); }); });
    connect(editeur_roue, &EditeurRoue::glisse, this,
            [this](bool actif) { garder([&] { defiler_onglets_pendant_glisser(actif); }); });
    lay->addWidget(editeur_roue, 1);

    panneau->hide();
    return panneau;
}

void Fenetre::maj_panneau_volumes() {
    if (!panneau_volumes) return;
    // Strictly narrower: a window of exactly the comfortable width keeps the panel.
    const bool cacher = vue == tam_library::ROUE && width() < LARGEUR_ROUE_CONFORT;
    panneau_volumes->setVisible(!cacher);
}

void Fenetre::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    garder([this] { maj_panneau_volumes(); });
}

void Fenetre::remplir_combo_cat_roue() {
    if (!combo_cat_roue) return;
    const QVariant avant = combo_cat_roue->currentData();
    // The refill is no choice of the user's: the grid is not refreshed from here.
    const QSignalBlocker bloque(combo_cat_roue);
    combo_cat_roue->clear();
    combo_cat_roue->addItem(t("roue_cat_toutes"));
    for (const std::string& cat : bib->categories) {
        const QString nom = QString::fromStdString(cat);
        combo_cat_roue->addItem(nom, nom);
    }
    // A category that is gone falls back to all of them.
    const int i = avant.isValid() && !avant.isNull() ? combo_cat_roue->findData(avant) : 0;
    combo_cat_roue->setCurrentIndex(std::max(0, i));
}

void Fenetre::rafraichir_roue() {
    if (editeur_roue) editeur_roue->definir(bib->roue());
    // definir may bring the page back without announcing it.
    maj_boutons_pages_roue();
    if (lbl_aide_roue) {
        const std::string touche = touche_roue_effective();
        // The key is text of the keyboard service inside rich text: "<" or "&" stay characters.
        const QString nom = QString::fromStdString(tam_texte::majuscules(touche)).toHtmlEscaped();
        if (!_roue_touche_absente.empty()) {
            // The key cannot open the wheel on this keyboard: the help says so, not only the log.
            lbl_aide_roue->setText(t("roue_aide_absente", nom));
        } else if (!touche.empty()) {
            lbl_aide_roue->setText(t("roue_aide", QStringLiteral("<span style='color:#fde68a; font-weight:800;'>&nbsp;") +
                                                      nom + QStringLiteral("&nbsp;</span>")));
        } else {
            lbl_aide_roue->setText(t("roue_aide_sans_touche"));
        }
    }
    maj_bouton_roue();
}

void Fenetre::maj_boutons_pages_roue() {
    // In an exclusive group a button is unchecked only by checking another: checking the page's
    // own button is what leaves exactly one checked.
    for (std::size_t k = 0; k < boutons_pages_roue.size(); ++k) {
        QPushButton* b = boutons_pages_roue[k];
        if (!b) continue;
        b->setText(t("roue_page_btn", k + 1));
        b->setChecked(editeur_roue && static_cast<int>(k) == editeur_roue->page());
    }
}

} // namespace tambrel
