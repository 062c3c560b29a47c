// What the user sees of the update check: the offer of a newer version (download, later, or skip
// that version for the automatic checks), the check asked for from the settings page and its one
// answer. Everything that came from the network is shown as plain text, never as markup.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/i18n.h"
#include "plateforme/bureau.h"

#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace tambrel {

using tam_i18n::t;

namespace {

// Only an https address with a host is ever handed to the desktop's browser.
bool adresse_sure(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && u.scheme() == QStringLiteral("https") && !u.host().isEmpty();
}

void information(QWidget* parent, const QString& texte) {
    QMessageBox box(QMessageBox::Information, nom_app(), texte, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void Fenetre::proposer_mise_a_jour(const tam_maj::InfosMaj& infos, bool manuel) {
    if (!manuel) {
        const auto ignoree = tam_config::lire<std::optional<std::string>>(cfg, "maj_ignoree", std::nullopt);
        if (ignoree && *ignoree == infos.version.toStdString()) return;
    }
    QMessageBox box(this);
    box.setWindowTitle(t("maj_titre"));
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::RichText);
    box.setText(QStringLiteral("<b style='font-size:15px'>") +
                t("maj_texte", infos.version.toHtmlEscaped(), tam_config::VERSION) + QStringLiteral("</b>"));
    if (!infos.notes.isEmpty()) {
        box.setInformativeText(infos.notes);
        // The informative label guesses its format from the text: the notes are forced to plain.
        for (QLabel* l : box.findChildren<QLabel*>())
            if (l->text() == infos.notes) l->setTextFormat(Qt::PlainText);
    }
    QPushButton* telecharger = box.addButton(t("maj_telecharger"), QMessageBox::AcceptRole);
    box.addButton(t("maj_plus_tard"), QMessageBox::RejectRole);
    QPushButton* ignorer = box.addButton(t("maj_ignorer"), QMessageBox::DestructiveRole);
    box.setDefaultButton(telecharger);
    box.exec();

    if (box.clickedButton() == telecharger) {
        if (adresse_sure(infos.url) && !tam_plateforme::ouvrir_url(QUrl(infos.url, QUrl::StrictMode)))
            log(QStringLiteral("⚠ ") + infos.url + QStringLiteral(" : ") + aucun_programme_du_bureau());
    } else if (box.clickedButton() == ignorer) {
        cfg["maj_ignoree"] = infos.version.toStdString();
        planifier_sauvegarde();
    }
}

void Fenetre::verifier_maj_manuel() {
    // Before the check: without an address its answer comes before verifier returns.
    log(t("maj_verif_cours"));
    maj->verifier(true);
}

void Fenetre::resultat_verif_maj(const std::optional<tam_maj::InfosMaj>& infos, const QString& erreur) {
    if (infos) {
        proposer_mise_a_jour(*infos, true);
    } else if (erreur == QStringLiteral("pas_configure")) {
        information(this, t("maj_pas_configure", tam_config::VERSION));
    } else if (!erreur.isEmpty()) {
        // The failure's text may hold what a server answered.
        information(this, t("maj_erreur", erreur));
    } else {
        information(this, t("maj_a_jour", tam_config::VERSION));
    }
}

} // namespace tambrel
