// The library of one audio folder: its categories and sounds, kept in step with the disk by
// rescans that carry the settings of renamed and moved files over by their signature; the views,
// search and sort that the pages show; the wheel slots; and the file operations on categories and
// sounds. Runs on the GUI thread only and takes no lock; other threads only hold its Son objects.
#pragma once

#include "config/reglages.h"
#include "library/constantes.h"
#include "library/parcours.h"
#include "library/son.h"
#include "library/table_sons.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tam_library {

// A sound that a scan found again under a new key: renamed or moved, by the program or outside it.
struct Renommage {
    PtrSon ancien;   // the sound of the previous scan, under its old key
    PtrSon nouveau;  // the sound built for the new key, with the old one's settings
};

// What a scan found changed.
struct ResumeScan {
    bool ok = false;                          // false: the audio folder could not be listed
    int ajoutes = 0;                          // new keys that took no settings over
    int supprimes = 0;                        // vanished keys whose settings no new key took
    int renommes = 0;                         // new keys that took over a vanished key's settings
    std::vector<std::string> cat_ajoutees;    // in `categories` order
    std::vector<std::string> cat_supprimees;  // in their previous order
    // Sounds of the previous scan found again under another key, in walk order; each counts in
    // `renommes`, in neither `ajoutes` nor `supprimes`.
    std::vector<Renommage> renommages;
    bool change = false;
};

// What an import of dropped or chosen paths would do.
struct BilanImport {
    int nb = 0;                                    // audio files it copies, as the library shows them
    std::vector<std::string> caches;               // audio files left out because the library hides
                                                   // them (a name or a folder beginning with "."),
                                                   // below their dropped folder's name
    std::vector<std::filesystem::path> illisibles; // paths that do not exist or cannot be read
};

class Bibliotheque {
public:
    // `reglages` is the settings map itself: the library works on its "meta", in place. Touches
    // no disk; the first scanner() fills the library.
    Bibliotheque(std::filesystem::path racine, tam_config::Reglages& reglages);
    Bibliotheque(const Bibliotheque&) = delete;
    Bibliotheque& operator=(const Bibliotheque&) = delete;

    std::filesystem::path racine;             // the audio folder, as given
    TableSons sons;                           // sound key → Son, discovery order
    std::vector<std::string> categories;      // sorted in the interface language, as sound names are
    std::map<std::string, std::vector<PtrSon>, std::less<>> par_cat;  // each category's sounds, `sons` order

    // The settings' "meta" (sound key → per-sound record), made an object when it is not one. It
    // lives inside the settings map: do not keep the reference across an insertion into that map.
    tam_config::Reglages& meta();

    // Rescans the audio folder and updates `sons`, `categories`, `par_cat` and `meta`. When the
    // folder cannot be listed the library is left exactly as it was and "ok" is false.
    ResumeScan scanner();
    // Writes every sound's current settings into its record.
    void sauver_meta();
    // Takes the wheel slot and the hotkey out of the record of a sound key, or of every record
    // under a category when given its name and "/": sounds deleted through the program free them,
    // and a file that comes back under the key later gets neither.
    void liberer(std::string_view cle_ou_dossier);

    // --- views, search and counts (never change anything)
    // FAV, REC or a category name; `genre` none or empty lets every sound through.
    std::vector<PtrSon> vue(std::string_view nom_vue, std::string_view tri = "az", const Genre& genre = {}) const;
    int compter(std::string_view categorie, const Genre& genre = {}) const;
    std::vector<PtrSon> rechercher(std::string_view texte, std::string_view tri = "az", const Genre& genre = {}) const;

    // --- wheel slots (in the sounds' `roue` fields; nothing is saved here)
    // The 24 slots (null for an empty one), or the 8 slots of page 0 … 2.
    std::vector<PtrSon> roue(std::optional<int> page = std::nullopt) const;
    std::vector<std::vector<PtrSon>> pages_roue() const;
    void placer_roue(const PtrSon& son, std::optional<int> case_);
    void echanger_roue(int a, int b);
    void vider_case(int case_);

    // --- file operations (none rescans; the caller scans after each success)
    // The full path of a sound key; a key with an empty, "." or ".." part raises ErreurFichier.
    std::filesystem::path chemin_de(std::string_view cle) const;
    // The category's folder, created when missing; an existing folder whose name differs only in
    // letter case is that category's folder.
    std::filesystem::path dossier_categorie(std::string_view cat) const;
    static std::string nom_categorie_valide(std::optional<std::string_view> nom);
    std::string creer_categorie(std::string_view nom);
    std::string renommer_categorie(const std::string& ancien, std::string_view nouveau);
    static int compter_audio(const std::vector<std::filesystem::path>& chemins);
    // What an import of `chemins` would do, before anything is copied (see BilanImport).
    static BilanImport examiner_import(const std::vector<std::filesystem::path>& chemins);
    std::filesystem::path dossier_cible(std::string_view categorie, const Genre& genre = {}) const;
    int importer(const std::vector<std::filesystem::path>& chemins, std::string_view categorie,
                 const Genre& genre = {});
    std::string renommer(const std::string& cle, std::string_view nouveau_nom);
    // `genre`: FEMME, HOMME, none, or GARDER (the gender the sound's folders give it).
    std::string deplacer(const std::string& cle, std::string_view categorie,
                         const Genre& genre = std::string(GARDER));

    // The walk of the audio folder; none when it cannot be listed.
    std::optional<Listage> _lister();

private:
    tam_config::Reglages& reglages_;
    // Paths already reported (a name not in UTF-8, a path too long, a folder that cannot be read):
    // a rescan every few seconds repeats none of them.
    std::set<std::string> signales_;
    // Set by the first scan that listed the folder: the records met then are the sounds' own.
    bool deja_scanne_ = false;

    // What a rename or move of this library's own leaves to the next scan, by the new key: the key
    // the file had when the last scan saw it, and whether it could not be decoded then.
    struct Suite {
        std::string ancienne;
        bool illisible = false;
    };
    std::unordered_map<std::string, Suite> suites_;
    // Notes that the file of `ancienne` now has the key `nouvelle` (an earlier note for
    // `ancienne` is carried along, so a rename followed by a move is one change).
    void _suivre(const std::string& ancienne, const std::string& nouvelle);
};

} // namespace tam_library
