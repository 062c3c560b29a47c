// What the window tells the user about errors: the engine's error as text, the one warning box for
// the first failure that nothing caught, the box of the first failed save, opening the error journal or a folder in the desktop's
// programs, and the start-at-login box's outcome.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "audio/couche.h"
#include "config/constantes.h"
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/i18n.h"
#include "config/journal.h"
#include "plateforme/bureau.h"
#include "system/demarrage.h"
#include "widgets/texte_litteral.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QUrl>

#include <system_error>

namespace tambrel {

namespace fs = std::filesystem;
using tam_i18n::t;

namespace {

QString texte_chemin(const fs::path& p) { return QString::fromStdString(p.string()); }

} // namespace

QString Fenetre::texte_erreur() const {
    if (!moteur->erreur || moteur->erreur->code.empty()) return {};
    // No device at all because no sound server answers: that is what the user must read.
    if ((moteur->erreur->code == "no_mic" || moteur->erreur->code == "no_cable") && !tam_audio::couche().serveur_joignable())
        return t("err_serveur");
    const std::string cle = "err_" + moteur->erreur->code;
    if (moteur->erreur->detail.empty()) return t(cle);
    return t(cle, moteur->erreur->detail);
}

void Fenetre::alerte_erreur(const QString& msg) {
    log(QStringLiteral("⚠ ") + t("err_inattendue"));
    tam_widgets::boite_litterale(this, QMessageBox::Warning, nom_app(), t("err_inattendue_long", msg));
}

void Fenetre::alerte_sauvegarde(const QString& erreur) {
    auto* boite = new QMessageBox(QMessageBox::Warning, nom_app(), t("err_sauvegarde_long", erreur), QMessageBox::Ok, this);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setTextFormat(Qt::PlainText);
    // Window-modal and not waited for: a save runs inside other steps (a drop, the wheel).
    boite->open();
}

void Fenetre::ouvrir_journal() {
    const auto chemin = tam_journal::chemin();
    if (!chemin) {
        ouvrir_dans_explorateur(tam_config::DATA(), false);
        return;
    }
    std::error_code err;
    if (!fs::exists(*chemin, err)) tam_journal::noter("(journal ouvert : aucune erreur notée)");
    ouvrir_dans_explorateur(*chemin, true);
}

QString aucun_programme_du_bureau() { return t("ouvrir_aucun_programme"); }

void ouvrir_avec_le_bureau(const fs::path& chemin) {
    std::error_code err;
    if (!fs::exists(chemin, err))
        throw tam_config::Erreur(std::make_error_code(std::errc::no_such_file_or_directory).message());
    // The desktop's opener only reports whether a program was launched, not how it went.
    if (!tam_plateforme::ouvrir_url(QUrl::fromLocalFile(texte_chemin(chemin))))
        throw tam_config::Erreur(aucun_programme_du_bureau().toStdString());
}

void Fenetre::ouvrir_dans_explorateur(const fs::path& chemin, bool fichier) {
    try {
        if (!fichier) fs::create_directories(chemin);
        ouvrir_avec_le_bureau(chemin);
    } catch (const std::exception& e) {
        tam_widgets::boite_litterale(this, QMessageBox::Information, nom_app(),
                                     texte_chemin(chemin) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
    }
}

void Fenetre::sur_demarrage(bool actif) {
    if (tam_systeme::definir_demarrage(actif)) {
        log(t(actif ? "demarrage_on" : "demarrage_off"));
        return;
    }
    if (chk_demarrage) {
        // Put back what the desktop really holds, without coming here again.
        const QSignalBlocker bloque(chk_demarrage);
        chk_demarrage->setChecked(tam_systeme::demarrage_actif());
    }
    QMessageBox::warning(this, nom_app(), t("demarrage_err"));
}

} // namespace tambrel
