// The default devices dialog (see dialog_son_windows.h).
#include "widgets/dialogues/dialog_son_windows.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "plateforme/bureau.h"
#include "widgets/dialogues/cadre_dialogue.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tam_widgets {

using tam_i18n::t;

namespace {

// Shows a card for each default device reported as wrong and lets the user open the sound
// settings, check again or leave. The constructor builds the fixed texts and buttons around an
// inner layout, `lignes`, whose content is replaced by _remplir. A check calls back into the
// caller's function: two absent names end the dialog as accepted, anything else rebuilds the cards
// from the new answer and shows the status line. Accepting and rejecting both pass through done,
// which copies the check box into the public result before exec returns.
constexpr const char* FIN_STYLE_LIGNE = "border-radius: 8px; padding: 7px 10px;";

// The label is made without a parent; the layout it is added to gives it one, and with it an
// owner. Plain text keeps a device name containing "<" or "&" from being read as markup.
QLabel* ligne_simple(const QString& texte, const QString& style) {
    auto* l = new QLabel(texte);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

} // namespace

// An empty `ouvrir` is replaced by the platform's function, so _ouvrir can call it without a test.
// `verifier` has no such fallback and must be callable.
DialogSonWindows::DialogSonWindows(QWidget* parent, const std::optional<std::string>& sortie,
                                   const std::optional<std::string>& entree, Verification verifier, Ouverture ouvrir)
    : QDialog(parent), verifier_(std::move(verifier)),
      ouvrir_(ouvrir ? std::move(ouvrir) : Ouverture(&tam_plateforme::ouvrir_reglages_son)) {
    setWindowTitle(titre_fenetre("sw_titre"));
    const Cadre c = poser_cadre(*this, 560, QStringLiteral("alerte"), QColor(255, 179, 71), t("sw_titre"), true);
    c.titre->setStyleSheet(QStringLiteral("color: #ffb347;"));

    texte(c.lay, "sw_intro", {}, QStringLiteral("font-size: 14px;"));
    // The cards have a layout of their own so that _remplir can empty and refill it without
    // disturbing the texts and buttons around it. It must exist before the first _remplir below.
    lignes = new QVBoxLayout();
    lignes->setSpacing(10);
    c.lay->addLayout(lignes);
    _remplir(sortie, entree);
    texte(c.lay, "sw_ou", QStringLiteral("aide"));
    lbl_etat = new QLabel();
    lbl_etat->setWordWrap(true);
    lbl_etat->setStyleSheet(QString::fromLatin1(STYLE_ETAT));
    // A hidden widget takes no room in the layout, so the dialog opens without a gap; _ouvrir and
    // _verifier show the label once there is something to say.
    lbl_etat->hide();
    c.lay->addWidget(lbl_etat);
    chk = new QCheckBox(t("sw_ne_plus"));
    c.lay->addWidget(chk);

    auto* boutons = new QHBoxLayout();
    b_tard = new QPushButton(t("sw_plus_tard"));
    connect(b_tard, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(b_tard);
    boutons->addStretch(1);
    b_verif = new QPushButton(t("sw_verifier"));
    // The action runs inside the journal's guard because Qt does not support an exception leaving
    // a slot.
    connect(b_verif, &QPushButton::clicked, this, [this] { tam_journal::garder([this] { _verifier(); }); });
    boutons->addWidget(b_verif);
    b_ouvrir = new QPushButton(t("sw_ouvrir"));
    rendre_principal(b_ouvrir);
    connect(b_ouvrir, &QPushButton::clicked, this, [this] { tam_journal::garder([this] { _ouvrir(); }); });
    boutons->addWidget(b_ouvrir);
    c.lay->addLayout(boutons);
}

QFrame* DialogSonWindows::_ligne(const QString& titre, const QString& faux, const QString& bon) {
    auto* cadre = new QFrame();
    cadre->setStyleSheet(QStringLiteral("QFrame { background: #1d1b2b; border: 1px solid #2f2c45; border-radius: 12px; }"
                                        "QLabel { border: none; background: transparent; }"));
    auto* v = new QVBoxLayout(cadre);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(6);
    auto* entete = new QLabel(titre);
    entete->setTextFormat(Qt::PlainText);
    entete->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13px;"));
    v->addWidget(entete);
    // The shared end of the style is appended to the colours, so the part before it has to finish
    // with a semicolon.
    v->addWidget(ligne_simple(QStringLiteral("\u2715  ") + faux,
                              QStringLiteral("color: #ff9a9a; background: rgba(255,107,107,24); "
                                             "border: 1px solid rgba(255,107,107,85); text-decoration: line-through; ") +
                                  QLatin1String(FIN_STYLE_LIGNE)));
    v->addWidget(ligne_simple(QStringLiteral("\u2713  ") + bon,
                              QStringLiteral("color: #8ef0ad; background: rgba(70,230,120,24); "
                                             "border: 1px solid rgba(70,230,120,85); ") +
                                  QLatin1String(FIN_STYLE_LIGNE)));
    return cadre;
}

void DialogSonWindows::_remplir(const std::optional<std::string>& sortie, const std::optional<std::string>& entree) {
    // takeAt hands the item over to this loop and returns null once the layout is empty. Deleting
    // an item does not delete its widget, which is why the two are released separately.
    while (QLayoutItem* item = lignes->takeAt(0)) {
        // Hidden at once: until the event loop deletes it, an old card would lie under the new.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Output comes before input, and an absent name adds no card: with no `sortie` and "X" as
    // `entree`, the single card is the input's, with "X" struck through.
    if (sortie) lignes->addWidget(_ligne(t("sw_sortie"), QString::fromStdString(*sortie), t("sw_sortie_bon")));
    if (entree) lignes->addWidget(_ligne(t("sw_entree"), QString::fromStdString(*entree), t("sw_entree_bon")));
}

void DialogSonWindows::_ouvrir() {
    // When no settings program starts, the user is told so, and still has the cards.
    if (ouvrir_()) return;
    lbl_etat->setText(t("sw_ouvrir_rien"));
    lbl_etat->show();
    ajuster_au_contenu(*this);
}

void DialogSonWindows::_verifier() {
    const Defauts d = verifier_();
    // Both defaults must be right to finish. If only the input is still wrong, the output's card
    // disappears and the dialog stays open.
    if (!d.first && !d.second) {
        // Set before accept, because the caller reads it as soon as exec returns; leaving by
        // "later" keeps it false.
        corrige = true;
        accept();
        return;
    }
    _remplir(d.first, d.second);
    lbl_etat->setText(t("sw_encore"));
    lbl_etat->show();
    ajuster_au_contenu(*this);
}

void DialogSonWindows::done(int r) {
    // Read here rather than in a button's slot, so the choice counts whether the dialog was
    // accepted or rejected.
    ne_plus_afficher = chk->isChecked();
    QDialog::done(r);
}

} // namespace tam_widgets
