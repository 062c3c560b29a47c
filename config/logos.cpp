// Storing and removing the user's logo files (see logos.h).
#include "config/logos.h"

#include "config/constantes.h"
#include "config/copie_fichier.h"
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/texte.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

QString nom_qt(const fs::path& chemin) { return QFile::decodeName(QByteArray(chemin.c_str())); }

void supprimer(const fs::path& fichier) {
    // unlink, not remove: a folder that happens to carry a logo's name is left alone.
    ::unlink(fichier.c_str());
}

// The logo files of `nom_fichier` in `dossier`: every image file whose name is that name and an
// image extension, letter case aside (the logo index reads "Taxi.PNG" as the logo of "taxi").
std::vector<fs::path> fichiers_du_logo(const fs::path& dossier, const std::string& nom_fichier) {
    std::vector<fs::path> trouves;
    const std::string cle = tam_texte::plier(nom_fichier);
    std::error_code err;
    for (fs::directory_iterator it(dossier, err), fin; !err && it != fin; it.increment(err)) {
        const fs::path& chemin = it->path();
        const std::string ext = tam_texte::plier(chemin.extension().string());
        if (std::find(IMG_EXT.begin(), IMG_EXT.end(), ext) == IMG_EXT.end()) continue;
        if (tam_texte::plier(chemin.stem().string()) == cle) trouves.push_back(chemin);
    }
    return trouves;
}

} // namespace

fs::path enregistrer_logo(const fs::path& source, const std::string& categorie, const std::string& nom_fichier) {
    // Read whole into memory first: the source may be the very logo file replaced below.
    QImage image(nom_qt(source));
    if (image.isNull()) throw Erreur(source.string());
    if (std::max(image.width(), image.height()) > COTE_MAX_LOGO) {
        image = image.scaled(COTE_MAX_LOGO, COTE_MAX_LOGO, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    const fs::path dossier = dossier_logos_utilisateur() / categorie;
    std::error_code err;
    fs::create_directories(dossier, err);
    if (err) throw Erreur(dossier.string() + " : " + err.message());

    // The new picture is written in full beside the old one before any logo of that name goes, so
    // that a failed write (disk full) never costs the user the logo they had.
    // The PNG is made in memory, so that a write error is met by this code and not inside the
    // encoder, which does not clean up after one.
    const fs::path cible = dossier / (nom_fichier + ".png");
    QByteArray png;
    QBuffer tampon(&png);
    if (!tampon.open(QIODevice::WriteOnly) || !image.save(&tampon, "PNG")) throw Erreur(cible.string());
    QSaveFile fichier(nom_qt(cible));
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(png) != png.size() || !fichier.flush()) {
        fichier.cancelWriting();
        throw Erreur(cible.string());
    }
    for (const fs::path& autre : fichiers_du_logo(dossier, nom_fichier))
        if (autre != cible) supprimer(autre);
    if (!fichier.commit()) throw Erreur(cible.string());
    return cible;
}

void retirer_logo(const std::string& categorie, const std::string& nom_fichier) {
    const fs::path dossier = dossier_logos_utilisateur() / categorie;
    for (const fs::path& fichier : fichiers_du_logo(dossier, nom_fichier)) supprimer(fichier);
}

bool logo_existe(const std::string& categorie, const std::string& nom_fichier) {
    return !fichiers_du_logo(dossier_logos_utilisateur() / categorie, nom_fichier).empty();
}

void renommer_logos_categorie(const std::string& ancienne, const std::string& nouvelle) {
    if (ancienne.empty() || nouvelle.empty() || ancienne == nouvelle) return;
    const fs::path racine = dossier_logos_utilisateur();
    const fs::path source = racine / ancienne;
    const fs::path cible = racine / nouvelle;
    std::error_code err;
    if (!fs::is_directory(fs::symlink_status(source, err))) return;
    if (renommer_sans_remplacer(source, cible)) return;
    if (!fs::is_directory(fs::symlink_status(cible, err))) throw Erreur(cible.string());
    std::vector<fs::path> fichiers;
    for (fs::directory_iterator it(source, err), fin; !err && it != fin; it.increment(err)) fichiers.push_back(it->path());
    if (err) throw Erreur(source.string() + " : " + err.message());
    for (const fs::path& f : fichiers) {
        const std::string ext = tam_texte::plier(f.extension().string());
        const bool image = std::find(IMG_EXT.begin(), IMG_EXT.end(), ext) != IMG_EXT.end();
        if (image && !fichiers_du_logo(cible, f.stem().string()).empty()) continue;
        renommer_sans_remplacer(f, cible / f.filename());
    }
    // Emptied, the old folder goes; one that still holds something stays.
    ::rmdir(source.c_str());
}

} // namespace tam_config
