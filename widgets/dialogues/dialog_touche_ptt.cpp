// The push-to-talk key dialog (see dialog_touche_ptt.h).
#include "widgets/dialogues/dialog_touche_ptt.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "widgets/capteur_touche.h"
#include "widgets/dialogues/cadre_dialogue.h"
#include "widgets/etat.h"
#include "widgets/garde_capture.h"
#include "widgets/refus_touche.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tam_widgets {

using tam_i18n::t;

namespace {

// The capture button's text once `combo` is chosen: the key in capitals.
QString texte_choisie(const QString& combo) {
    return t("pttq_choisie", QString::fromStdString(tam_texte::majuscules(combo.toStdString())));
}

} // namespace

DialogTouchePTT::DialogTouchePTT(QWidget* parent, tam_plateforme::Clavier* clavier)
    : QDialog(parent), clavier_(clavier), garde_(new GardeCapture(this, true)) {
    nouveau_capteur();

    setWindowTitle(titre_fenetre("pttq_titre"));
    const Cadre c = poser_cadre(*this, 520, QStringLiteral("clavier"), QColor(167, 139, 250), t("pttq_titre"), true);
    texte(c.lay, "pttq_intro", {}, QStringLiteral("font-size: 14px;"));

    b_capter = new QPushButton(t("pttq_cliquer"));
    b_capter->setMinimumHeight(64);
    b_capter->setCursor(Qt::PointingHandCursor);
    b_capter->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 800; border: 2px dashed #8b5cf6;"
                                           "border-radius: 14px; background: #1a1733;"));
    connect(b_capter, &QPushButton::clicked, this, [this] { tam_journal::garder([this] { _capter(); }); });
    c.lay->addWidget(b_capter);

    lbl_refus = ligne_refus_touche();
    c.lay->addWidget(lbl_refus);

    auto* aide = new QLabel(t("pttq_aide"));
    aide->setObjectName(QStringLiteral("aide"));
    aide->setWordWrap(true);
    c.lay->addWidget(aide);

    auto* boutons = new QHBoxLayout();
    b_tard = new QPushButton(t("pttq_plus_tard"));
    connect(b_tard, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(b_tard);
    boutons->addStretch(1);
    b_aucune = new QPushButton(t("pttq_aucune"));
    connect(b_aucune, &QPushButton::clicked, this, [this] { tam_journal::garder([this] { _aucune(); }); });
    boutons->addWidget(b_aucune);
    b_ok = new QPushButton(t("pttq_valider"));
    b_ok->setStyleSheet(style_principal_desactivable());
    b_ok->setEnabled(false);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    boutons->addWidget(b_ok);
    // Disabled while it waits, the capture button hands the focus to "Later": Enter must still go
    // to the default button ("Validate" once a key is chosen), not to the focused one. The capture
    // button itself, focused when the dialog opens, keeps Enter to start a capture.
    for (QPushButton* b : {b_tard, b_aucune}) b->setAutoDefault(false);
    c.lay->addLayout(boutons);
}

DialogTouchePTT::~DialogTouchePTT() {
    // Closed without done (destroyed while shown): the flag must not stay up.
    if (attente_) fin_attente();
}

void DialogTouchePTT::nouveau_capteur() {
    capteur = new CapteurTouche(clavier_, this);
    connect(capteur, &CapteurTouche::resultat, this, [this](const QString& combo) {
        tam_journal::garder([&] { _recue(combo); });
    });
}

void DialogTouchePTT::_capter() {
    if (attente_) return;
    ETAT.capture = true;
    attente_ = true;
    garde_->lever();
    lbl_refus->hide();
    b_capter->setText(t("ptt_attente"));
    b_capter->setEnabled(false);
    // Without a keyboard service the answer comes back inside this call. A capture that cannot
    // start is a failed one: the flag must not stay up and keep every hotkey off.
    try {
        capteur->lancer();
    } catch (...) {
        _recue(QString());
        throw;
    }
}

void DialogTouchePTT::fin_attente() {
    attente_ = false;
    garde_->baisser();
    ETAT.capture = false;
}

void DialogTouchePTT::_recue(const QString& combo) {
    // A result that no waiting capture expects (the dialog has closed since) touches nothing.
    if (!attente_) return;
    fin_attente();
    b_capter->setEnabled(true);
    const bool lue = !combo.isEmpty() && combo != QLatin1String("esc");
    const std::optional<QString> refusee = lue && refus ? refus(combo) : std::nullopt;
    if (refusee) {
        // Said here, where the key was pressed; the key chosen before (if any) stays chosen.
        dire_refus(lbl_refus, refusee);
        b_capter->setText(touche ? texte_choisie(*touche) : t("pttq_cliquer"));
    } else if (lue) {
        touche = combo;
        b_capter->setText(texte_choisie(combo));
        b_ok->setEnabled(true);
        b_ok->setDefault(true);
    } else {
        b_capter->setText(t("pttq_cliquer"));
    }
}

void DialogTouchePTT::_aucune() {
    touche.reset();
    aucune = true;
    accept();
}

void DialogTouchePTT::done(int r) {
    if (attente_) {
        // The capture still waiting is stopped (its reader thread is joined with the capturer),
        // so the key pressed later is nobody's and the flag of a later capture stays as it is.
        fin_attente();
        delete capteur;
        nouveau_capteur();
        b_capter->setEnabled(true);
        b_capter->setText(touche ? texte_choisie(*touche) : t("pttq_cliquer"));
    }
    ETAT.capture = false;
    QDialog::done(r);
}

} // namespace tam_widgets
