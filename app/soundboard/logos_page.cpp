// The user's own logos of sounds and category tabs: the file name a sound's logo takes, storing
// or removing it for the sound editor, choosing or restoring a tab's picture, and giving a moved
// sound's automatic logo to its new category (copied, never over a file that is there). After each
// change the icon set reads its logo folders again.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"

#include "config/copie_fichier.h"
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/i18n.h"
#include "config/journal.h"
#include "config/logos.h"
#include "icons/logos.h"
#include "library/noms.h"

#include <QFile>

#include <cctype>

namespace tambrel {

namespace fs = std::filesystem;
using tam_i18n::t;

namespace {

// The name of a sound key's file without its extension.
std::string nom_sans_extension(const std::string& cle) {
    return tam_library::separer_extension(cle.substr(cle.rfind('/') + 1)).first;
}

fs::path chemin_local(const QString& chemin) { return fs::path(QFile::encodeName(chemin).toStdString()); }

} // namespace

std::string Fenetre::nom_logo_son(const std::string& cle, const tam_library::Genre& genre) {
    std::string nom = nom_sans_extension(cle);
    if (const auto dossier = tam_library::dossier_genre(genre)) {
        std::string prefixe(*dossier);
        for (char& ch : prefixe) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        nom = prefixe + "_" + nom;
    }
    return nom;
}

void Fenetre::_relire_logos() {
    tam_icons::_INDEX_LOGOS().t = 0.0;
    tam_icons::_LOGOS_IMG().clear();
}

void Fenetre::appliquer_logo_son(const std::string& cle, const std::string& categorie, const tam_library::Genre& genre,
                                 const std::optional<QString>& image) {
    const std::string nom = nom_logo_son(cle, genre);
    try {
        if (image) {
            tam_config::enregistrer_logo(chemin_local(*image), categorie, nom);
            log(t("logo_ok", nom_sans_extension(cle)));
        } else {
            tam_config::retirer_logo(categorie, nom);
        }
    } catch (const tam_config::Erreur& e) {
        dialogues_page()->avertir(this, t("err_operation", e.what()));
        return;
    }
    _relire_logos();
    rafraichir_onglets();
    rafraichir_grille();
}

void Fenetre::logo_categorie_choisir(const std::string& cat, bool retirer) {
    if (retirer) {
        tam_config::retirer_logo(cat, "_categorie");
    } else {
        const QString choisi = dialogues_page()->choisir_fichier(this, t("cat_m_logo"), t("logo_filtre"));
        if (choisi.isEmpty()) return;
        try {
            tam_config::enregistrer_logo(chemin_local(choisi), cat, "_categorie");
        } catch (const tam_config::Erreur& e) {
            dialogues_page()->avertir(this, t("err_operation", e.what()));
            return;
        }
    }
    _relire_logos();
    rafraichir_onglets();
}

void Fenetre::copier_logo_vers(const tam_library::Son& s, const std::string& arrivee) {
    if (arrivee.empty() || arrivee == s.cle) return;
    if (s.icone && !s.icone->empty()) return;
    const QString icone = QString::fromStdString(s.icone_effective());
    if (!icone.startsWith(QStringLiteral("img:"))) return;
    const std::string categorie = arrivee.substr(0, arrivee.find('/'));
    const bool renomme = nom_sans_extension(arrivee) != s.nom;
    // A built-in logo was chosen for the old name; a new name finds its own.
    const bool de_l_utilisateur = icone.startsWith(QStringLiteral("img:") + QString::fromLatin1(tam_icons::PREFIXE_UTILISATEUR));
    if (renomme && !de_l_utilisateur) return;
    try {
        const fs::path src = chemin_local(tam_icons::chemin_logo(icone.mid(4)));
        const std::string nom = renomme ? nom_logo_son(arrivee, tam_library::genre_de_cle(arrivee)) : src.stem().string();
        const fs::path dossier = tam_config::dossier_logos_utilisateur() / categorie;
        const fs::path dest = dossier / (nom + src.extension().string());
        std::error_code err;
        if (!fs::is_regular_file(src, err) || fs::exists(fs::symlink_status(dest, err))) return;
        // Any logo of that name, whatever its extension, is the one the index shows: it stays.
        if (tam_config::logo_existe(categorie, nom)) return;
        fs::create_directories(dossier);
        tam_config::copier_sans_remplacer(src, dest);
    } catch (const std::exception& e) {
        tam_journal::diagnostic(std::string("Logo non copié : ") + e.what());
    }
}

} // namespace tambrel
