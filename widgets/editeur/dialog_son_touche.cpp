// The sound dialog's hotkey: the button that shows it and starts a global key capture, the clear
// button, the line that says why a key is refused, and what keeps a waiting capture apart from
// the dialog: while it waits the keyboard belongs to the capture (Escape must not cancel the
// dialog, Enter or Space must not press a button again), and a capture still waiting when the
// dialog ends is cancelled with its result.
#include "widgets/editeur/dialog_son.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "widgets/capteur_touche.h"
#include "widgets/garde_capture.h"
#include "widgets/refus_touche.h"

#include <QLabel>
#include <QPushButton>

namespace tam_widgets {

using tam_i18n::t;

void DialogSon::_nouveau_capteur() {
    delete capteur;
    capteur = new CapteurTouche(clavier_, this);
    connect(capteur, &CapteurTouche::resultat, this,
            [this](const QString& combo) { tam_journal::garder([&] { _touche_recue(combo); }); });
}

void DialogSon::_maj_touche() {
    if (_capture_en_cours) btn_touche->setText(t("ptt_attente"));
    else if (touche && !touche->empty()) btn_touche->setText(QString::fromStdString(*touche).toUpper());
    else btn_touche->setText(t("dlg_touche_btn"));
}

void DialogSon::_capturer() {
    // One capture at a time: a second one would take the next key pressed anywhere.
    if (_capture_en_cours) return;
    ETAT.capture = true;
    _capture_en_cours = true;
    _garde->lever();
    lbl_refus_touche->hide();
    btn_touche->setText(t("ptt_attente"));
    // Without a keyboard service the empty answer arrives before lancer returns.
    capteur->lancer();
}

void DialogSon::_touche_recue(const QString& combo) {
    if (!_capture_en_cours) return;
    _finir_capture();
    if (!combo.isEmpty() && combo != QStringLiteral("esc") && !_refuser_touche(combo.toStdString()))
        touche = combo.toStdString();
    _maj_touche();
}

bool DialogSon::_refuser_touche(const std::optional<std::string>& combo) {
    const std::optional<QString> refus =
        combo && !combo->empty() && refus_touche ? refus_touche(*combo) : std::nullopt;
    dire_refus(lbl_refus_touche, refus);
    return refus.has_value();
}

void DialogSon::_finir_capture() {
    ETAT.capture = false;
    _capture_en_cours = false;
    _garde->baisser();
}

void DialogSon::_effacer_touche() {
    touche.reset();
    lbl_refus_touche->hide();
    _maj_touche();
}

} // namespace tam_widgets
