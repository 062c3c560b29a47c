// The sound dialog's cards and small titles, its logo column (a picture of the user's, or back to
// the sound's default logo) and its folding icon and colour card: the icon grid and the colour row
// with the mark of the current choice.
#include "widgets/editeur/dialog_son.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "icons/table.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tam_widgets {

using tam_i18n::t;

namespace {

// The glyph of a card's header, tinted like the section titles whatever the sound's colour.
const QColor TEINTE_TITRE(196, 181, 253);
// The entry index n lands at row n / 9 and column n % 9, so entry 10 goes to row 1, column 1.
constexpr int COLONNES_ICONES = 9;

} // namespace

// The look comes from the object name, which the dialog's style sheet matches. The label has no
// parent until the layout it is added to belongs to a widget.
QLabel* DialogSon::_petit_titre(const QString& texte) {
    auto* l = new QLabel(texte);
    l->setObjectName(QStringLiteral("petit_titre"));
    return l;
}

// Returns the frame together with its layout, which already holds the header row, so whatever the
// caller adds lands below the title. The caller must place the frame in a layout, which gives it
// its parent.
std::pair<QFrame*, QVBoxLayout*> DialogSon::_carte(const QString& glyphe, const QString& titre) {
    auto* carte = new QFrame;
    carte->setObjectName(QStringLiteral("carte_dlg"));
    auto* lay = new QVBoxLayout(carte);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->setSpacing(10);
    auto* tete = new QHBoxLayout;
    tete->setSpacing(8);
    auto* ic = new QLabel;
    ic->setPixmap(tam_icons::pixmap_glyphe(glyphe, 18, TEINTE_TITRE));
    auto* lbl = new QLabel(titre.toUpper());
    lbl->setObjectName(QStringLiteral("titre_section"));
    tete->addWidget(ic);
    tete->addWidget(lbl);
    tete->addStretch(1);
    lay->addLayout(tete);
    return {carte, lay};
}

// Reads `icone` and `couleur` to mark the starting choices, so both must be set before it is
// called. `accent` only tints the glyphs of the icon grid.
QFrame* DialogSon::_carte_apparence(const QColor& accent) {
    auto* carte = new QFrame;
    carte->setObjectName(QStringLiteral("carte_dlg"));
    auto* lay = new QVBoxLayout(carte);
    lay->setContentsMargins(16, 12, 16, 12);
    lay->setSpacing(8);
    b_plier = new QPushButton;
    b_plier->setObjectName(QStringLiteral("plier"));
    b_plier->setCursor(Qt::PointingHandCursor);
    connect(b_plier, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _basculer_apparence(); }); });
    lay->addWidget(b_plier);

    // Everything that folds away lives in this widget; the folding button stays outside it so that
    // it can still be clicked when the card is closed.
    zone_apparence = new QWidget;
    auto* corps = new QVBoxLayout(zone_apparence);
    corps->setContentsMargins(0, 4, 0, 0);
    corps->setSpacing(8);
    auto* aide = new QLabel(t("dlg_apparence_aide"));
    aide->setObjectName(QStringLiteral("aide"));
    aide->setWordWrap(true);
    corps->addWidget(aide);
    corps->addWidget(_petit_titre(t("dlg_icone")));

    auto* grille = new QGridLayout;
    grille->setSpacing(6);
    groupe_ic = new QButtonGroup(this);
    groupe_ic->setExclusive(true);
    btn_ic.clear();
    // The empty value comes first, which puts the Auto button at the top left of the grid.
    std::vector<std::optional<std::string>> valeurs{std::nullopt};
    for (const QString& n : tam_icons::ICONES_CHOIX()) valeurs.emplace_back(n.toStdString());
    for (std::size_t n = 0; n < valeurs.size(); ++n) {
        const std::optional<std::string> v = valeurs[n];
        auto* b = new QPushButton(v ? QString() : t("dlg_auto"));
        b->setCheckable(true);
        b->setFixedSize(40, 36);
        b->setCursor(Qt::PointingHandCursor);
        if (v) {
            b->setIcon(tam_icons::icone_glyphe(QString::fromStdString(*v), 22, accent.lighter(130)));
            b->setIconSize(QSize(22, 22));
        } else {
            b->setStyleSheet(QStringLiteral("font-size: 11px; padding: 0;"));
        }
        // Two empty optionals compare equal, so Auto is checked when the sound has no icon of its
        // own. An icon that is not in the list leaves the whole grid unchecked. Setting the state
        // here does not emit `clicked`, so the handler does not run.
        b->setChecked(v == icone);
        connect(b, &QPushButton::clicked, this, [this, v] { tam_journal::garder([&] { _choisir_icone(v); }); });
        groupe_ic->addButton(b);
        btn_ic[v] = b;
        grille->addWidget(b, static_cast<int>(n) / COLONNES_ICONES, static_cast<int>(n) % COLONNES_ICONES);
    }
    corps->addLayout(grille);
    corps->addWidget(_petit_titre(t("dlg_couleur")));

    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(6);
    // The colour buttons are not checkable: `_maj_pastilles` shows the choice through their
    // borders, using the pairs gathered here.
    pastilles.clear();
    auto* b_auto = new QPushButton(t("dlg_auto"));
    b_auto->setFixedSize(44, 28);
    b_auto->setStyleSheet(QStringLiteral("font-size: 11px; padding: 0;"));
    connect(b_auto, &QPushButton::clicked, this,
            [this] { tam_journal::garder([&] { _choisir_couleur(std::nullopt); }); });
    rangee->addWidget(b_auto);
    pastilles.emplace_back(b_auto, std::nullopt);
    for (const Rgb& c : tam_library::PALETTE) {
        auto* b = new QPushButton;
        b->setFixedSize(28, 28);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, c] { tam_journal::garder([&] { _choisir_couleur(c); }); });
        rangee->addWidget(b);
        pastilles.emplace_back(b, c);
    }
    rangee->addStretch(1);
    corps->addLayout(rangee);
    // Has to follow the filling of `pastilles`: the swatches get their background colour only
    // here.
    _maj_pastilles();

    lay->addWidget(zone_apparence);
    // Hidden before `_maj_plier` runs, because the arrow is chosen from this state; the card
    // starts folded.
    zone_apparence->hide();
    _maj_plier();
    return carte;
}

void DialogSon::_choisir_logo() {
    const QString chemin = demander_fichier(this, t("logo_changer"), t("logo_filtre"));
    if (chemin.isEmpty()) return;
    // Loaded before any result changes, so a cancelled choice or an unreadable picture leaves the
    // earlier logo choice as it was.
    const QPixmap image(chemin);
    if (image.isNull()) return;
    // A chosen path and a removal exclude each other: each of the two logo handlers sets one and
    // clears the other.
    logo_choisi = chemin;
    logo_retire = false;
    // The ratio is kept, so a 400 × 200 picture is shown at 100 × 50.
    lbl_logo->setPixmap(image.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    b_logo_origine->setVisible(true);
}

void DialogSon::_logo_origine() {
    logo_choisi.reset();
    logo_retire = true;
    b_logo_origine->hide();
    // Setting a text drops the label's picture, so the message takes the place of the old logo.
    lbl_logo->setText(t("logo_origine_ok"));
    lbl_logo->setWordWrap(true);
    lbl_logo->setStyleSheet(QStringLiteral("color: #9aa0bd; font-size: 11px;"));
}

void DialogSon::_maj_plier() {
    // The body's own state, so that the arrow is right also before the dialog is first shown.
    const bool ouvert = !zone_apparence->isHidden();
    b_plier->setText((ouvert ? QStringLiteral("\u25be  ") : QStringLiteral("\u25b8  ")) +
                     t("dlg_sec_apparence").toUpper());
}

void DialogSon::_basculer_apparence() {
    zone_apparence->setVisible(zone_apparence->isHidden());
    _maj_plier();
}

// Only stores the choice; the exclusive button group moves the mark by itself.
void DialogSon::_choisir_icone(const std::optional<std::string>& nom_icone) { icone = nom_icone; }

void DialogSon::_choisir_couleur(const std::optional<Rgb>& c) {
    couleur = c;
    _maj_pastilles();
}

// Rewrites the whole style of each button from `couleur`, which also clears the previous mark. A
// colour outside the palette leaves both Auto and the swatches unmarked.
void DialogSon::_maj_pastilles() {
    for (const auto& [b, c] : pastilles) {
        if (!c) {
            b->setStyleSheet(QStringLiteral("font-size: 11px; padding: 0; border: ") +
                             (couleur ? QStringLiteral("1px solid #2c3250;") : QStringLiteral("2px solid white;")));
            continue;
        }
        // The first test guards the dereference: with Auto chosen, `couleur` is empty and no
        // swatch is marked.
        const bool choisie = couleur && *couleur == *c;
        // The radius is half of the 28 pixel side, which makes the swatch round.
        b->setStyleSheet(QStringLiteral("background: rgb(%1, %2, %3); border-radius: 14px; padding: 0; border: %4;")
                             .arg(c->r)
                             .arg(c->g)
                             .arg(c->b)
                             .arg(choisie ? QStringLiteral("3px solid white") : QStringLiteral("2px solid #0d0f18")));
    }
}

} // namespace tam_widgets
