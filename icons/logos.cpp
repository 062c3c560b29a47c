// Logo paths, the logo index and the logo look-ups (see logos.h). File-system errors met while
// reading the logo folders are skipped: the scan simply holds less.
#include "icons/logos.h"

#include "config/dossiers.h"
#include "config/horloge.h"
#include "config/texte.h"
#include "icons/genres.h"
#include "icons/simplifier.h"
#include "plateforme/dossiers_systeme.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tam_icons {

namespace fs = std::filesystem;

namespace {

SourcesLogos sources;
// The contents' number of the index (see generation_logos): never reset, so that a number never
// stands for two contents.
std::uint64_t generation = 0;

double maintenant() {
    if (sources.horloge) return sources.horloge();
    return tam_config::horloge();
}

fs::path dossier_utilisateur() {
    return sources.dossier_utilisateur ? sources.dossier_utilisateur() : tam_config::dossier_logos_utilisateur();
}

QString en_texte(const fs::path& p) { return QString::fromStdString(p.string()); }

// A name from disk that is not UTF-8 cannot be written back into a logo path.
std::optional<QString> nom_lisible(const fs::path& p) {
    const std::string nom = p.filename().string();
    if (!tam_texte::est_utf8_valide(nom)) return std::nullopt;
    return QString::fromStdString(nom);
}

// Splits at the last dot; dots that begin the name start no extension (".png" has none).
std::pair<QString, QString> racine_extension(const QString& nom) {
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point <= 0) return {nom, {}};
    for (qsizetype i = 0; i < point; ++i) {
        if (nom[i] != u'.') return {nom.left(point), nom.mid(point)};
    }
    return {nom, {}};
}

bool extension_logo(const QString& extension) {
    const QString basse = extension.toLower();
    return std::any_of(LOGO_EXT.begin(), LOGO_EXT.end(), [&](const char* e) { return basse == e; });
}

// Only compared with other readings of the same clock, so its epoch does not matter.
std::optional<std::int64_t> mtime_ns(const fs::directory_entry& fichier) {
    std::error_code err;
    const auto temps = fichier.last_write_time(err);
    if (err) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(temps.time_since_epoch()).count();
}

// Code-point order of texts: the byte order of their UTF-8 form.
bool avant(const std::pair<QString, std::int64_t>& a, const std::pair<QString, std::int64_t>& b) {
    const QByteArray ua = a.first.toUtf8();
    const QByteArray ub = b.first.toUtf8();
    if (ua != ub) return ua < ub;
    return a.second < b.second;
}

// Sorted listing of a folder; none when it cannot be listed.
std::optional<std::vector<fs::directory_entry>> lister(const fs::path& dossier) {
    std::error_code err;
    fs::directory_iterator it(dossier, err);
    if (err) return std::nullopt;
    std::vector<fs::directory_entry> entrees;
    for (; it != fs::directory_iterator(); it.increment(err)) {
        if (err) return std::nullopt;
        entrees.push_back(*it);
    }
    if (err) return std::nullopt;
    std::sort(entrees.begin(), entrees.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entrees;
}

// One sub-folder of a source: its images go into the file map of its category key.
void lire_dossier(const fs::directory_entry& entree, const QString& prefixe_chemin, bool prefixe_requis,
                  DossiersLogos& dossiers, SignatureLogos& signature) {
    std::error_code err;
    if (!entree.is_directory(err) || err) return;
    const auto nom_dossier = nom_lisible(entree.path());
    if (!nom_dossier) return;
    QString categorie;
    if (nom_dossier->toLower().startsWith(PREFIXE_LOGOS)) {
        categorie = nom_dossier->mid(6);
    } else if (prefixe_requis) {
        return;
    } else {
        categorie = *nom_dossier;
    }
    FichiersLogos& fichiers = dossiers[_cle_logo(categorie)];
    const auto contenu = lister(entree.path());
    if (!contenu) return;
    for (const fs::directory_entry& fichier : *contenu) {
        const auto nom = nom_lisible(fichier.path());
        if (!nom) continue;
        const auto [racine, extension] = racine_extension(*nom);
        if (!extension_logo(extension)) continue;
        const bool ordinaire = fichier.is_regular_file(err);
        // A link to nothing is no image; any other error ends the work on this folder.
        if (err && err != std::errc::no_such_file_or_directory) return;
        if (!ordinaire || err) continue;
        const auto temps = mtime_ns(fichier);
        if (!temps) return;
        const QString chemin = prefixe_chemin + *nom_dossier + u'/' + *nom;
        const QString cle = _cle_logo(racine);
        // The first path entered under a key keeps it, for exact and collapsed keys alike.
        fichiers.try_emplace(cle, chemin);
        fichiers.try_emplace(_sans_doubles(cle), chemin);
        signature.emplace_back(chemin, *temps);
    }
}

void lire_source(const fs::path& dossier, const QString& prefixe_chemin, bool prefixe_requis,
                 DossiersLogos& dossiers, SignatureLogos& signature) {
    const auto entrees = lister(dossier);
    if (!entrees) return;
    for (const fs::directory_entry& entree : *entrees) lire_dossier(entree, prefixe_chemin, prefixe_requis, dossiers, signature);
}

std::optional<QString> chercher(const FichiersLogos& fichiers, const QString& cle) {
    for (const QString& essai : {cle, _sans_doubles(cle)}) {
        const auto it = fichiers.find(essai);
        if (it != fichiers.end()) return it->second;
    }
    return std::nullopt;
}

} // namespace

IndexLogos& _INDEX_LOGOS() {
    static IndexLogos index;
    return index;
}

std::map<QString, QPixmap>& _LOGOS_IMG() {
    static std::map<QString, QPixmap> images;
    return images;
}

void _regler_sources_logos(SourcesLogos nouvelles) { sources = std::move(nouvelles); }

fs::path _dossier_base() {
    if (sources.dossier_programme) return sources.dossier_programme();
    try {
        return tam_config::dossier_app();
    } catch (...) {
        return tam_plateforme::dossier_executable();
    }
}

const DossiersLogos& _index_logos() {
    IndexLogos& index = _INDEX_LOGOS();
    const double debut = maintenant();
    if (index.t != 0.0 && debut - index.t < _RELIRE_LOGOS) return index.dossiers;

    DossiersLogos dossiers;
    SignatureLogos signature;
    std::optional<fs::path> utilisateur;
    try {
        utilisateur = dossier_utilisateur();
    } catch (...) {
        // No user folder known (the configuration is not set up): that source is left out.
    }
    if (utilisateur) lire_source(*utilisateur, PREFIXE_UTILISATEUR, false, dossiers, signature);
    lire_source(_dossier_base(), QString(), true, dossiers, signature);

    std::sort(signature.begin(), signature.end(), avant);
    const bool autres_fichiers = !index.signature || *index.signature != signature;
    if (autres_fichiers) {
        _LOGOS_IMG().clear();
        index.signature = std::move(signature);
    }
    if (autres_fichiers || index.dossiers != dossiers) ++generation;
    index.dossiers = std::move(dossiers);
    index.t = debut;
    return index.dossiers;
}

std::uint64_t generation_logos() {
    _index_logos();
    return generation;
}

std::optional<QString> logo_perso(const QString& categorie, const QString& nom, const QStringList& sous_dossiers) {
    if (nom.isEmpty() || categorie.isEmpty()) return std::nullopt;
    const DossiersLogos& dossiers = _index_logos();
    const auto it = dossiers.find(_cle_logo(categorie));
    if (it == dossiers.end() || it->second.empty()) return std::nullopt;

    QString cle = _cle_logo(nom);
    for (const auto& [alias, cible] : ALIAS_LOGOS) {
        if (cle == alias) cle = cible;
    }
    QStringList candidats;
    if (!sous_dossiers.isEmpty()) {
        QStringList cles;
        for (const QString& dossier : sous_dossiers) cles.push_back(_cle_logo(dossier));
        candidats.push_back(cles.join(u'_') + u'_' + cle);
    }
    candidats.push_back(cle);
    // The soundboard page stores a gendered sound's logo as the gender folder's name + "_" + the
    // stem, whatever folders lie below the gender folder; the joined form above misses it for a
    // sound deeper than that folder, so the gender form is tried last.
    if (const auto genre = genre_de_dossiers(sous_dossiers)) {
        const QString forme_genre = _cle_logo(*dossier_genre(*genre)) + u'_' + cle;
        if (!candidats.contains(forme_genre)) candidats.push_back(forme_genre);
    }
    for (const QString& candidat : candidats) {
        if (const auto chemin = chercher(it->second, candidat)) return QStringLiteral("img:") + *chemin;
    }
    return std::nullopt;
}

std::optional<QString> logo_categorie(const QString& categorie) {
    const DossiersLogos& dossiers = _index_logos();
    const auto it = dossiers.find(_cle_logo(categorie));
    if (it == dossiers.end() || it->second.empty()) return std::nullopt;
    for (const char* nom : NOMS_LOGO_CATEGORIE) {
        const auto fichier = it->second.find(nom);
        if (fichier != it->second.end()) return QStringLiteral("img:") + fichier->second;
    }
    return std::nullopt;
}

QString chemin_logo(const QString& rel) {
    fs::path chemin;
    QString reste = rel;
    if (rel.startsWith(PREFIXE_UTILISATEUR)) {
        chemin = dossier_utilisateur();
        reste = rel.mid(3);
    } else {
        chemin = _dossier_base();
    }
    for (const QString& partie : reste.split(u'/')) chemin /= partie.toStdString();
    return en_texte(chemin);
}

std::optional<QPixmap> _pixmap_logo(const QString& fichier) {
    auto& images = _LOGOS_IMG();
    auto it = images.find(fichier);
    if (it == images.end()) {
        const QString rel = fichier.contains(u'/') ? fichier : QStringLiteral("logos_ems/") + fichier;
        it = images.emplace(fichier, QPixmap(chemin_logo(rel))).first;
    }
    if (it->second.isNull()) return std::nullopt;
    return it->second;
}

} // namespace tam_icons
