// Logo images: the logo path that names one picture file, the index of the logo folders (the
// user's logo folder first, then the program folder's "logos_" folders), re-read at most every
// 3 seconds, the look-ups of a sound's own logo and of a category's own image, and the cached
// loading of a logo into a pixmap. GUI thread only; nothing here takes a lock.
//
// Logo path, "/" as separator: "logos_" + folder suffix + "/" + file name (program folder),
// "@u/" + sub-folder + "/" + file name (user's logo folder), or a bare file name from older
// settings, read in "logos_ems".
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tam_icons {

inline constexpr const char* PREFIXE_LOGOS = "logos_";
inline constexpr const char* PREFIXE_UTILISATEUR = "@u/";
inline constexpr std::array<const char*, 4> LOGO_EXT = {".png", ".jpg", ".jpeg", ".webp"};
inline constexpr std::array<std::pair<const char*, const char*>, 1> ALIAS_LOGOS = {{{"spay_medic", "spray_medic"}}};
inline constexpr std::array<const char*, 3> NOMS_LOGO_CATEGORIE = {"categorie", "category", "onglet"};
// Seconds during which the index is reused without reading the disk.
inline constexpr double _RELIRE_LOGOS = 3.0;

// Logo key → logo path, for one category.
using FichiersLogos = std::map<QString, QString>;
// Category key → its logo files.
using DossiersLogos = std::map<QString, FichiersLogos>;
// (logo path, modification time in nanoseconds) of every accepted file, sorted.
using SignatureLogos = std::vector<std::pair<QString, std::int64_t>>;

struct IndexLogos {
    // Monotonic seconds at the start of the last completed scan; 0.0 forces the next call to scan.
    double t = 0.0;
    DossiersLogos dossiers;
    // None until the first scan completes.
    std::optional<SignatureLogos> signature;
};

// The index record. The soundboard page sets `t` to 0.0 (and empties _LOGOS_IMG) after it saves or
// removes a user logo, and compares `signature` with the value it saw before to detect changes.
IndexLogos& _INDEX_LOGOS();
// Text received by _pixmap_logo → the pixmap loaded for it, null pixmaps included.
std::map<QString, QPixmap>& _LOGOS_IMG();

// The clock and the two folders the logo code reads; an empty function keeps the program's own
// (the monotonic clock, the user's logo folder, the program folder). For tests.
struct SourcesLogos {
    std::function<double()> horloge;
    std::function<std::filesystem::path()> dossier_utilisateur;
    std::function<std::filesystem::path()> dossier_programme;
};
void _regler_sources_logos(SourcesLogos sources);

// The program folder: the configuration's program folder, else the executable's folder.
std::filesystem::path _dossier_base();

// Brings the index up to date (a scan when `t` is 0.0 or 3.0 seconds have passed) and returns its
// folders. The reference stays valid until the next call.
const DossiersLogos& _index_logos();

// Brings the index up to date as _index_logos does and returns the number of its contents: it
// changes whenever a scan finds other logo files than the scan before (the index record emptied
// included), and only then. What was chosen from the index stays good while it holds.
std::uint64_t generation_logos();

// "img:" + the logo path of the sound's own logo, or none. Empty `categorie` or `nom`: none
// without scanning.
std::optional<QString> logo_perso(const QString& categorie, const QString& nom, const QStringList& sous_dossiers = {});

// "img:" + the logo path of the category's own image ("categorie", "category" or "onglet"), or none.
std::optional<QString> logo_categorie(const QString& categorie);

// The full file path of a logo path; the file need not exist.
QString chemin_logo(const QString& rel);

// The pixmap of a logo path, loaded once and cached (a failed load too); none when it is null.
std::optional<QPixmap> _pixmap_logo(const QString& fichier);

} // namespace tam_icons
