// The new profile dialog (see dialog_nouveau_profil.h).
#include "widgets/dialogues/dialog_nouveau_profil.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "widgets/dialogues/cadre_dialogue.h"
#include "widgets/dialogues/carte_choix.h"
#include "widgets/dialogues/limite_points.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tam_widgets {

using tam_i18n::t;

// Asks for a new profile's name and its starting content, and lets the dialog be accepted only
// with a usable name. Every change of the name field runs _verifier, which normalises the text
// through nom_choisi, looks it up in the folded set of taken names and switches the error line and
// the create button. The constructor fills that set first and calls _verifier once all the widgets
// exist. After acceptance, nom_choisi and copier give the answers.
DialogNouveauProfil::DialogNouveauProfil(QWidget* parent, const QString& actuel,
                                         const std::vector<std::string>& noms)
    : QDialog(parent) {
    // Names are stored folded so that one lookup finds a name whatever its case; _verifier must
    // fold the typed name with the same function.
    for (const std::string& n : noms) noms_pris.insert(tam_texte::plier(n));

    setWindowTitle(t("profil_nouveau_titre"));
    // The checked rule comes after the hover rule, so a chosen card keeps its amber frame.
    setStyleSheet(QStringLiteral(
        "QPushButton#carte_choix { background: #151826; border: 1px solid #2c3250; border-radius: 14px; "
        "text-align: left; }"
        "QPushButton#carte_choix:hover { background: #1b1f33; border-color: #6b5bd6; }"
        "QPushButton#carte_choix:checked { background: rgba(251,191,36,0.10); border: 2px solid #fbbf24; }"
        "QLineEdit#nom_profil { font-size: 15px; font-weight: 700; padding: 10px 12px; }"));
    // poser_cadre creates the dialog's vertical layout, so every row below is appended to c.lay.
    const Cadre c = poser_cadre(*this, 500, QStringLiteral("personne"), QColor(251, 191, 36),
                                t("profil_nouveau_titre"), false);

    auto* intro = new QLabel(t("profil_nouveau_intro"));
    intro->setWordWrap(true);
    intro->setObjectName(QStringLiteral("aide"));
    c.lay->addWidget(intro);
    auto* legende = new QLabel(t("profil_nom_court"));
    legende->setStyleSheet(QStringLiteral("font-weight: 700;"));
    c.lay->addWidget(legende);

    nom = new QLineEdit();
    nom->setObjectName(QStringLiteral("nom_profil"));
    nom->setValidator(new LimitePoints(NOM_MAX, nom));
    nom->setPlaceholderText(t("profil_nom_ph"));
    connect(nom, &QLineEdit::textChanged, this, [this] { tam_journal::garder([this] { _verifier(); }); });
    c.lay->addWidget(nom);

    lbl_err = new QLabel();
    lbl_err->setTextFormat(Qt::PlainText);
    lbl_err->setStyleSheet(QStringLiteral("color: #ff8a8a; font-weight: 600;"));
    lbl_err->hide();
    c.lay->addWidget(lbl_err);

    auto* depart = new QLabel(t("profil_depart"));
    depart->setStyleSheet(QStringLiteral("font-weight: 700; margin-top: 4px;"));
    c.lay->addWidget(depart);

    auto* cartes = new QHBoxLayout();
    cartes->setSpacing(12);
    c_copie = new CarteChoix(QStringLiteral("dossier"), {251, 191, 36}, t("profil_copie_titre", actuel),
                             t("profil_copie_texte"));
    c_vide = new CarteChoix(QStringLiteral("plus"), {139, 92, 246}, t("profil_vide_titre"), t("profil_vide_texte"));
    cartes->addWidget(c_copie, 1);
    cartes->addWidget(c_vide, 1);
    auto* groupe = new QButtonGroup(this);
    // Exclusivity keeps one card checked: choosing one unchecks the other, and clicking the
    // checked card leaves it checked. That is why copier needs to look at only one of them.
    groupe->setExclusive(true);
    groupe->addButton(c_copie);
    groupe->addButton(c_vide);
    c_copie->setChecked(true);
    c.lay->addLayout(cartes);

    auto* boutons = new QHBoxLayout();
    boutons->addStretch(1);
    auto* annuler = new QPushButton(t("dlg_annuler"));
    annuler->setCursor(Qt::PointingHandCursor);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(annuler);
    b_creer = new QPushButton(t("profil_creer"));
    b_creer->setCursor(Qt::PointingHandCursor);
    b_creer->setStyleSheet(style_principal_desactivable());
    b_creer->setDefault(true);
    // Connected straight to accept with no check of the name: the enabled state set by _verifier
    // is the guard, and a disabled default button does not react to Enter either.
    connect(b_creer, &QPushButton::clicked, this, &QDialog::accept);
    boutons->addWidget(b_creer);
    c.lay->addLayout(boutons);

    // No textChanged has been emitted yet, so this call is what disables the create button while
    // the field is still empty.
    _verifier();
    nom->setFocus();
}

QString DialogNouveauProfil::nom_choisi() const {
    std::string joint;
    // Words are joined again with single blanks, a blank being added only once something precedes
    // it: "  my   set " becomes "my set", and a field of blanks gives an empty string.
    for (const std::string& mot : tam_texte::split(nom->text().toStdString())) {
        if (!joint.empty()) joint += ' ';
        joint += mot;
    }
    return QString::fromStdString(tam_texte::sous_texte(joint, 0, NOM_MAX));
}

bool DialogNouveauProfil::copier() const { return c_copie->isChecked(); }

void DialogNouveauProfil::_verifier() {
    const QString choisi = nom_choisi();
    // The lookup uses the normalised name, the same one the caller will read, so extra blanks
    // cannot hide a duplicate: with "Game" taken, " game " is refused.
    const bool pris = noms_pris.contains(tam_texte::plier(choisi.toStdString()));
    lbl_err->setText(pris ? t("profil_existe", choisi) : QString());
    lbl_err->setVisible(pris);
    // An empty name disables the button without any message, since nothing is wrong yet; a taken
    // one does both.
    b_creer->setEnabled(!choisi.isEmpty() && !pris);
}

} // namespace tam_widgets
