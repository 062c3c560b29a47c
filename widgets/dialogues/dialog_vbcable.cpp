// The virtual cable dialog (see dialog_vbcable.h).
#include "widgets/dialogues/dialog_vbcable.h"

#include "config/erreur.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "config/journal.h"
#include "widgets/dialogues/cadre_dialogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace tam_widgets {

using tam_i18n::t;

// Asks for the missing virtual cable and closes as accepted only when the caller's check finds it.
// Creating the cable is not taken as proof: _creer runs the caller's function, then goes through
// the same verifier_et_conclure as the check button. A refusal or an unsuccessful check ends in
// the status line, whose text is set first and which montrer_etat then reveals. Both actions run
// inside the journal's guard.
DialogVBCable::DialogVBCable(QWidget* parent, Verification verifier, Creation creer)
    : QDialog(parent), verifier_(std::move(verifier)), creer_(std::move(creer)) {
    setWindowTitle(titre_fenetre("vb_titre"));
    const Cadre c = poser_cadre(*this, 520, QStringLiteral("alerte"), QColor(255, 184, 107), t("vb_titre"), false);

    texte(c.lay, "vb_intro", {}, QStringLiteral("font-size: 14px;"));
    texte(c.lay, "vb_etapes", {},
          QStringLiteral("background: #1a1d2e; border: 1px solid #2c3250; border-radius: 10px;padding: 12px; "
                         "line-height: 150%;"));
    texte(c.lay, "vb_gratuit", QStringLiteral("aide"));
    lbl_etat = texte(c.lay, "vb_introuvable", {}, QString::fromLatin1(STYLE_ETAT));
    // The status line also gives the sound server's refusal, which may quote a file's path.
    lbl_etat->setTextFormat(Qt::PlainText);
    // Hidden until a creation or check fails; its initial text is replaced before each showing.
    lbl_etat->hide();

    auto* boutons = new QHBoxLayout();
    b_tard = new QPushButton(t("vb_plus_tard"));
    connect(b_tard, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(b_tard);
    boutons->addStretch(1);
    b_verif = new QPushButton(t("vb_verifier"));
    connect(b_verif, &QPushButton::clicked, this, [this] { _verifier(); });
    boutons->addWidget(b_verif);
    b_creer = new QPushButton(t("vb_telecharger"));
    rendre_principal(b_creer);
    connect(b_creer, &QPushButton::clicked, this, [this] { _creer(); });
    boutons->addWidget(b_creer);
    c.lay->addLayout(boutons);
}

void DialogVBCable::_creer() {
    tam_journal::garder([this] {
        try {
            // A system with no means of creation raises the same error type as a failed creation,
            // so both reach the user through the one handler below.
            if (!creer_) throw tam_config::Erreur(t("cable_err_aucun_moyen").toStdString());
            creer_();
        } catch (const tam_config::Erreur& e) {
            // No sound server that can make the cable: the status line says why, and so does the
            // journal for whoever reads it.
            tam_journal::diagnostic(std::string("Câble virtuel impossible à créer : ") + e.what());
            // The message is decoded as UTF-8, matching the toStdString used above for the
            // translated text.
            lbl_etat->setText(QString::fromUtf8(e.what()));
            montrer_etat();
            return;
        }
        // Reached only when the creation raised nothing. The guard is already in place here, so
        // the inner function is called rather than _verifier.
        verifier_et_conclure();
    });
}

void DialogVBCable::_verifier() {
    tam_journal::garder([this] { verifier_et_conclure(); });
}

void DialogVBCable::verifier_et_conclure() {
    // An absent check counts as "not found", so the dialog cannot be accepted without one.
    if (verifier_ && verifier_()) {
        accept();
        return;
    }
    // Set again each time, since a refusal from _creer may have replaced this text.
    lbl_etat->setText(t("vb_introuvable"));
    montrer_etat();
}

void DialogVBCable::montrer_etat() {
    // isHidden reports the label's own state, even while the dialog itself is not on screen. Once
    // the label is shown, later messages only change its text.
    if (!lbl_etat->isHidden()) return;
    lbl_etat->show();
    ajuster_au_contenu(*this);
}

} // namespace tam_widgets
