// The sound dialog's construction: every control in layout order with its text, look and initial
// value taken from the sound, the connections, the size it opens at, and its end (see dialog_son.h).
#include "widgets/editeur/dialog_son.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/dessin.h"
#include "library/noms.h"
#include "widgets/capteur_touche.h"
#include "widgets/editeur/editeur_coupe.h"
#include "widgets/entrees_fixes.h"
#include "widgets/garde_capture.h"
#include "widgets/nombres.h"
#include "widgets/refus_touche.h"
#include "widgets/roue/apercu_son.h"
#include "widgets/style.h"
#include "widgets/texte_litteral.h"

#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tam_widgets {

using tam_i18n::t;

ApercuSon _apercu_son = &apercu_son;

namespace {

// The dialog's own rules, on top of the application's style sheet; they reach every child.
const char* const STYLE_DIALOG =
    "QFrame#carte_dlg { background: #151826; border: 1px solid #272c42; border-radius: 16px; }"
    "QLabel#titre_section { color: #c4b5fd; font-weight: 800; font-size: 12px; letter-spacing: 1px; }"
    "QLabel#petit_titre { color: #9aa0bd; font-weight: 700; font-size: 12px; }"
    "QLineEdit#nom_son { font-size: 18px; font-weight: 800; padding: 10px 12px; }"
    "QPushButton#chip_opt { border-radius: 16px; padding: 7px 14px; font-weight: 700; background: #1b1f33; "
    "color: #9aa0bd; border: 1px solid #2c3250; }"
    "QPushButton#chip_opt:hover { border-color: #6b5bd6; color: #e8eaf6; }"
    "QPushButton#chip_opt:checked { background: rgba(251,191,36,0.16); border: 1px solid #fbbf24; color: #fde68a; }"
    "QPushButton#plier { text-align: left; background: transparent; border: none; color: #c4b5fd; font-weight: 800; "
    "font-size: 12px; letter-spacing: 1px; padding: 2px 0; }"
    "QPushButton#suppr_son { background: transparent; border: 1px solid rgba(239,68,68,0.55); color: #fca5a5; }"
    "QPushButton#suppr_son:hover { background: rgba(239,68,68,0.14); }"
    // The trim fields are double spin boxes, which the application's rule for number fields
    // (QSpinBox) does not reach: they take the same dark look here.
    "QDoubleSpinBox { background: #1d2236; border: 1px solid #2c3250; border-radius: 9px; padding: 7px 10px; }"
    "QDoubleSpinBox:focus { border: 1px solid #8b5cf6; }";

constexpr int LARGEUR_DIALOG = 820;
// The longest file name the field takes, in code points (as the names are cleaned).
constexpr std::size_t NOM_MAX = 90;
constexpr int HAUTEUR_SANS_ECRAN = 900;

QString qtexte(const std::string& s) { return QString::fromStdString(s); }

QPushButton* bouton(const QString& texte) {
    auto* b = new QPushButton(texte);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

int hauteur_max_dialog(std::optional<int> hauteur_disponible) {
    if (!hauteur_disponible) return HAUTEUR_SANS_ECRAN;
    return static_cast<int>(std::trunc(*hauteur_disponible * 0.92));
}

QSize taille_dialog(std::optional<int> hauteur_disponible, int hauteur_contenu) {
    return QSize(LARGEUR_DIALOG, std::min(hauteur_max_dialog(hauteur_disponible), hauteur_contenu + 80));
}

DialogSon::DialogSon(QWidget* parent, tam_library::PtrSon son_, const std::vector<std::string>& categories,
                     std::optional<ApercuAudio> audio_, tam_plateforme::Clavier* clavier)
    : QDialog(parent), son(std::move(son_)), audio(std::move(audio_)), clavier_(clavier) {
    setWindowTitle(t("dlg_titre"));
    setMinimumWidth(720);

    couleur = son->couleur;
    icone = son->icone;
    touche = son->touche;
    demander_fichier = [](QWidget* p, const QString& titre, const QString& filtre) {
        return QFileDialog::getOpenFileName(p, titre, QString(), filtre);
    };
    _nouveau_capteur();
    _garde = new GardeCapture(this);
    setStyleSheet(QString::fromLatin1(STYLE_DIALOG) + style_desactive("QDoubleSpinBox"));
    const QColor accent = qcouleur(son->couleur_effective());

    auto* contenu = new QWidget;
    auto* lay = new QVBoxLayout(contenu);
    lay->setContentsMargins(22, 20, 22, 8);
    lay->setSpacing(14);
    lay->addLayout(_entete(categories));

    // The sound card: the waveform, the power row under it, the trim fields and the preview.
    auto [carte_son, lay_son] = _carte(QStringLiteral("musique"), t("dlg_sec_son"));
    vol = new CurseurFixe(Qt::Horizontal);
    vol->setRange(0, 200);
    vol->setValue(static_cast<int>(std::clamp(fini(tam_texte::arrondir(son->volume() * 100)), 0.0, 200.0)));
    vol_lbl = new QLabel(QString::number(vol->value()) + QStringLiteral(" %"));
    vol_lbl->setFixedWidth(52);
    vol_lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vol_lbl->setStyleSheet(QStringLiteral("font-weight: 800; color: #fde68a;"));
    connect(vol, &QSlider::valueChanged, vol_lbl,
            [this](int v) { vol_lbl->setText(QString::number(v) + QStringLiteral(" %")); });
    QWidget* section = _section_coupe();
    onde->setMinimumHeight(150);
    auto* rangee_puissance = new QHBoxLayout;
    rangee_puissance->setSpacing(10);
    rangee_puissance->addWidget(_petit_titre(t("dlg_puissance")));
    rangee_puissance->addWidget(vol, 1);
    rangee_puissance->addWidget(vol_lbl);
    static_cast<QVBoxLayout*>(section->layout())->insertLayout(1, rangee_puissance);
    lay_son->addWidget(section);
    lay->addWidget(carte_son);

    // The hotkey card: the capture button and its clear button, a help text, the two flags.
    auto [carte_touche, lay_touche] = _carte(QStringLiteral("clavier"), t("dlg_sec_touche"));
    auto* rangee_touche = new QHBoxLayout;
    rangee_touche->setSpacing(8);
    btn_touche = bouton(QString());
    btn_touche->setMinimumHeight(38);
    btn_touche->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 13px;"));
    connect(btn_touche, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _capturer(); }); });
    QPushButton* b_effacer = bouton(t("effacer"));
    connect(b_effacer, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _effacer_touche(); }); });
    rangee_touche->addWidget(btn_touche, 1);
    rangee_touche->addWidget(b_effacer);
    lay_touche->addLayout(rangee_touche);
    lbl_refus_touche = ligne_refus_touche();
    lay_touche->addWidget(lbl_refus_touche);
    _maj_touche();
    auto* aide_touche = new QLabel(t("dlg_touche_aide"));
    aide_touche->setObjectName(QStringLiteral("aide"));
    aide_touche->setWordWrap(true);
    lay_touche->addWidget(aide_touche);
    auto* rangee_options = new QHBoxLayout;
    rangee_options->setSpacing(8);
    chk_fav = bouton(QStringLiteral(" ") + t("dlg_fav"));
    chk_fav->setIcon(tam_icons::icone_glyphe(QStringLiteral("etoile"), 16, QColor(255, 200, 60)));
    chk_pin = bouton(QStringLiteral(" ") + t("dlg_pin"));
    chk_pin->setIcon(tam_icons::icone_glyphe(QStringLiteral("epingle"), 16, QColor(225, 230, 250)));
    for (auto [b, coche] : {std::pair{chk_fav, son->favori}, std::pair{chk_pin, son->epingle}}) {
        b->setObjectName(QStringLiteral("chip_opt"));
        b->setCheckable(true);
        b->setChecked(coche);
        rangee_options->addWidget(b);
    }
    rangee_options->addStretch(1);
    lay_touche->addLayout(rangee_options);
    lay->addWidget(carte_touche);

    lay->addWidget(_carte_apparence(accent));
    lay->addStretch(1);

    auto* defil = new QScrollArea;
    defil->setWidgetResizable(true);
    defil->setFrameShape(QFrame::NoFrame);
    defil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defil->setWidget(contenu);

    auto* boutons = new QHBoxLayout;
    boutons->setContentsMargins(22, 10, 22, 16);
    QPushButton* b_suppr = bouton(t("dlg_suppr"));
    b_suppr->setObjectName(QStringLiteral("suppr_son"));
    b_suppr->setIcon(tam_icons::icone_glyphe(QStringLiteral("corbeille"), 16, QColor(252, 165, 165)));
    connect(b_suppr, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _suppr(); }); });
    QPushButton* b_annuler = bouton(t("dlg_annuler"));
    connect(b_annuler, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { reject(); }); });
    QPushButton* b_ok = bouton(t("dlg_ok"));
    b_ok->setDefault(true);
    b_ok->setStyleSheet(
        QStringLiteral("background:#5b47d6; border:1px solid #8b5cf6; font-weight:800; padding: 9px 26px;"));
    connect(b_ok, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _enregistrer(); }); });
    boutons->addWidget(b_suppr);
    boutons->addStretch(1);
    boutons->addWidget(b_annuler);
    boutons->addWidget(b_ok);

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);
    racine->addWidget(defil, 1);
    auto* separateur = new QFrame;
    separateur->setFixedHeight(1);
    separateur->setStyleSheet(QStringLiteral("background: #272c42;"));
    racine->addWidget(separateur);
    racine->addLayout(boutons);

    const QScreen* ecran = QGuiApplication::primaryScreen();
    const std::optional<int> disponible =
        ecran != nullptr ? std::optional<int>(ecran->availableGeometry().height()) : std::nullopt;
    resize(taille_dialog(disponible, contenu->sizeHint().height()));
}

DialogSon::~DialogSon() {
    if (_capture_en_cours) _finir_capture();
}

QLayout* DialogSon::_entete(const std::vector<std::string>& categories) {
    auto* tete = new QHBoxLayout;
    tete->setSpacing(18);

    auto* col_logo = new QVBoxLayout;
    col_logo->setSpacing(6);
    lbl_logo = new QLabel;
    lbl_logo->setFixedSize(104, 104);
    lbl_logo->setAlignment(Qt::AlignCenter);
    try {
        if (_apercu_son != nullptr) lbl_logo->setPixmap(_apercu_son(*son, 100));
    } catch (...) {
        // A preview that cannot be drawn leaves its square empty; the dialog works without it.
    }
    col_logo->addWidget(lbl_logo, 0, Qt::AlignHCenter);
    logo_choisi.reset();
    logo_retire = false;
    _logo_perso = QString::fromStdString(son->icone_effective()).startsWith(QStringLiteral("img:@u/"));
    QPushButton* b_changer = bouton(t("logo_changer"));
    b_changer->setStyleSheet(QStringLiteral("font-size: 12px; padding: 5px 10px;"));
    connect(b_changer, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _choisir_logo(); }); });
    b_logo_origine = bouton(t("logo_origine"));
    b_logo_origine->setStyleSheet(QStringLiteral("font-size: 11px; padding: 3px 8px; color: #9aa0bd;"));
    b_logo_origine->setVisible(_logo_perso);
    connect(b_logo_origine, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _logo_origine(); }); });
    col_logo->addWidget(b_changer);
    col_logo->addWidget(b_logo_origine);
    col_logo->addStretch(1);
    tete->addLayout(col_logo);

    auto* col_droite = new QVBoxLayout;
    col_droite->setSpacing(8);
    // No maximum length on the field itself: Qt counts UTF-16 units (an emoji counts two) and cuts
    // the name it is given, which would rename a file whose name is longer than a typed one may be.
    nom = new QLineEdit(qtexte(son->nom));
    nom->setObjectName(QStringLiteral("nom_son"));
    nom->setPlaceholderText(t("dlg_nom"));
    connect(nom, &QLineEdit::textEdited, this, [this](const QString& texte) { tam_journal::garder([&] { _couper_nom(texte); }); });
    col_droite->addWidget(nom);
    lbl_nom_corrige = label_litteral(t("dlg_nom_corrige"));
    lbl_nom_corrige->setObjectName(QStringLiteral("aide"));
    lbl_nom_corrige->setWordWrap(true);
    lbl_nom_corrige->hide();
    col_droite->addWidget(lbl_nom_corrige);
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(10);
    cat = new ComboFixe;
    for (const std::string& c : categories) cat->addItem(qtexte(c));
    // An unknown category leaves the first entry selected (none when the list is empty).
    if (const int i = cat->findText(qtexte(son->categorie)); i >= 0) cat->setCurrentIndex(i);
    genre = combo_genre(son->genre ? std::optional<QString>(qtexte(*son->genre)) : std::nullopt);
    for (auto [titre, combo] : {std::pair{t("dlg_cat"), cat}, std::pair{t("dlg_genre"), genre}}) {
        auto* col = new QVBoxLayout;
        col->setSpacing(4);
        col->addWidget(_petit_titre(titre));
        col->addWidget(combo);
        rangee->addLayout(col, 1);
    }
    col_droite->addLayout(rangee);
    // The name and the two lists stay together at the top when the logo column is taller.
    col_droite->addStretch(1);
    tete->addLayout(col_droite, 1);
    return tete;
}

void DialogSon::done(int r) {
    tam_journal::garder([&] { _arreter_ecoute(); });
    if (_capture_en_cours) {
        _finir_capture();
        // The capture's thread cannot be told to forget its key, so its capturer goes with it:
        // destroying it cancels the read, and a result already on its way is dropped with it.
        _nouveau_capteur();
        _maj_touche();
    }
    QDialog::done(r);
}

void DialogSon::_couper_nom(const QString& texte) {
    lbl_nom_corrige->hide();
    const std::string utf8 = texte.toStdString();
    if (tam_texte::longueur(utf8) <= NOM_MAX) return;
    const int curseur = nom->cursorPosition();
    const QString coupe = QString::fromStdString(tam_texte::sous_texte(utf8, 0, NOM_MAX));
    nom->setText(coupe);
    nom->setCursorPosition(std::min(curseur, static_cast<int>(coupe.size())));
}

void DialogSon::_enregistrer() {
    const QString saisi = nom->text();
    if (saisi != qtexte(son->nom)) {
        const QString propre = qtexte(tam_library::nom_fichier_valide(saisi.toStdString()));
        // A name that cleaning empties cannot be saved: the dialog stays open with the name as
        // typed and everything else the user set, and says why under the name.
        if (propre.isEmpty() || propre != saisi) {
            if (!propre.isEmpty()) nom->setText(propre);
            lbl_nom_corrige->setText(t(propre.isEmpty() ? "dlg_nom_vide" : "dlg_nom_corrige"));
            lbl_nom_corrige->show();
            nom->setFocus();
            return;
        }
    }
    if (_refuser_touche(touche)) return;
    accept();
}

void DialogSon::_suppr() {
    supprimer = true;
    accept();
}

} // namespace tam_widgets
