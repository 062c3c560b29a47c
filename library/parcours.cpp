// The walk of the audio folder (see parcours.h). It reads folders through their descriptors so
// that each entry costs one system call at most, and walks every folder once: a link back into
// the tree would otherwise walk it again and again and list the same files under ever longer keys.
#include "library/parcours.h"

#include "config/i18n.h"
#include "config/texte.h"
#include "library/noms.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>
#include <utility>

namespace tam_library {

namespace {

using Identite = std::pair<dev_t, ino_t>;

constexpr std::int64_t NS = 1'000'000'000;

// The system opens no path of PATH_MAX bytes or more (its final zero included): a folder or a
// file there could be listed through its parent but never played, renamed or moved.
bool trop_long(std::size_t longueur) {
    return longueur >= PATH_MAX;
}

class Dossier {
public:
    explicit Dossier(const std::string& chemin) : d_(::opendir(chemin.c_str())), erreur_(d_ == nullptr ? errno : 0) {}
    ~Dossier() {
        if (d_ != nullptr) ::closedir(d_);
    }
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;

    bool ouvert() const { return d_ != nullptr; }
    int fd() const { return ::dirfd(d_); }
    // The error number of the opening or of the read that failed; 0 while all went well.
    int erreur() const { return erreur_; }

    // The next entry other than "." and ".."; null at the end, and after a read that failed (a
    // drive that gives EIO, a folder of /proc whose process ended): erreur() then tells why.
    const dirent* suivante() {
        while (erreur_ == 0) {
            errno = 0;
            const dirent* e = ::readdir(d_);
            if (e == nullptr) {
                erreur_ = errno;
                return nullptr;
            }
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) return e;
        }
        return nullptr;
    }

private:
    DIR* d_;
    int erreur_;
};

// The status of an entry, links followed; false when it cannot be read.
bool etat(int fd, const char* nom, struct statx& st) {
    return ::statx(fd, nom, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME,
                   &st) == 0;
}

Identite identite(const struct statx& st) {
    return {makedev(st.stx_dev_major, st.stx_dev_minor), static_cast<ino_t>(st.stx_ino)};
}

std::int64_t en_ns(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * NS + t.tv_nsec;
}

double en_secondes(const struct statx_timestamp& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Categorie {
    std::size_t numero;
    std::string nom;
    std::string chemin;
    Identite id;
};

class Parcours {
public:
    Parcours(const Signaler& signaler, Listage& sortie)
        : signaler_(signaler), sortie_(sortie) {}

    // Marks the category folders before any is walked, so that a link from one category into
    // another leaves the other to be walked under its own name.
    void reserver(const Identite& id) { vus_.insert(id); }

    void categorie(const Categorie& c) {
        pile_.clear();
        pile_.push_back({c.chemin, c.nom});
        while (!pile_.empty()) {
            auto [chemin, prefixe] = std::move(pile_.back());
            pile_.pop_back();
            dossier(chemin, prefixe, c.numero);
        }
    }

private:
    void dossier(const std::string& chemin, const std::string& prefixe, std::size_t cat) {
        Dossier d(chemin);
        lire_entrees(d, chemin, prefixe, cat);
        // What was read before a failure stays; the folder's line names it.
        if (d.erreur() != 0) signaler_(chemin, Ecart::illisible, d.erreur());
    }

    void lire_entrees(Dossier& d, const std::string& chemin, const std::string& prefixe, std::size_t cat) {
        if (!d.ouvert()) return;
        while (const dirent* e = d.suivante()) {
            const char* nom = e->d_name;
            if (nom[0] == '.') continue;
            const std::string_view vue(nom);
            const bool audio = est_audio(vue);
            bool est_dossier = e->d_type == DT_DIR;
            bool est_fichier = e->d_type == DT_REG;
            struct statx st {};
            bool lu = false;
            if (!est_dossier && !est_fichier) {
                if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
                if (!etat(d.fd(), nom, st)) continue;
                lu = true;
                est_dossier = S_ISDIR(st.stx_mode);
                est_fichier = S_ISREG(st.stx_mode);
            }
            if (!est_dossier && !(est_fichier && audio)) continue;
            if (!tam_texte::est_utf8_valide(vue)) {
                signaler_(chemin + "/" + nom, Ecart::nom_non_utf8, 0);
                continue;
            }
            if (trop_long(chemin.size() + 1 + vue.size())) {
                signaler_(chemin + "/" + nom, Ecart::chemin_trop_long, 0);
                continue;
            }
            if (!lu && !etat(d.fd(), nom, st)) continue;
            if (est_dossier) {
                if (!vus_.insert(identite(st)).second) continue;
                pile_.push_back({chemin + "/" + nom, prefixe + "/" + nom});
                continue;
            }
            FichierTrouve f;
            f.cle.reserve(prefixe.size() + 1 + vue.size());
            f.cle.append(prefixe).append(1, '/').append(vue);
            f.categorie = cat;
            f.taille = static_cast<std::int64_t>(st.stx_size);
            f.mtime = en_ns(st.stx_mtime);
            f.creation = (st.stx_mask & STATX_BTIME) ? en_secondes(st.stx_btime) : en_secondes(st.stx_mtime);
            sortie_.fichiers.push_back(std::move(f));
        }
    }

    const Signaler& signaler_;
    Listage& sortie_;
    std::set<Identite> vus_;
    std::vector<std::pair<std::string, std::string>> pile_;
};

} // namespace

std::optional<Listage> lister_dossier_audio(const std::filesystem::path& racine, const Signaler& signaler) {
    const std::string chemin_racine = racine.string();
    Dossier d(chemin_racine);
    if (!d.ouvert()) return std::nullopt;

    struct Entree {
        QCollatorSortKey cle_tri;
        std::string nom;
        Identite id;
    };
    std::vector<Entree> entrees;
    const tam_texte::Collation& collation = tam_texte::collation(tam_i18n::langue());
    while (const dirent* e = d.suivante()) {
        const std::string nom = e->d_name;
        if (nom[0] == '.' || nom[0] == '_') continue;
        if (e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
        struct statx st {};
        if (!etat(d.fd(), nom.c_str(), st) || !S_ISDIR(st.stx_mode)) continue;
        if (!tam_texte::est_utf8_valide(nom)) {
            signaler((racine / nom).string(), Ecart::nom_non_utf8, 0);
            continue;
        }
        if (trop_long(chemin_racine.size() + 1 + nom.size())) {
            signaler((racine / nom).string(), Ecart::chemin_trop_long, 0);
            continue;
        }
        entrees.push_back({collation.cle(nom), nom, identite(st)});
    }
    // Half a list of categories would count the others' sounds as removed: the library stays
    // as it was.
    if (d.erreur() != 0) {
        signaler(chemin_racine, Ecart::illisible, d.erreur());
        return std::nullopt;
    }
    std::stable_sort(entrees.begin(), entrees.end(),
                     [](const Entree& a, const Entree& b) { return a.cle_tri.compare(b.cle_tri) < 0; });

    Listage sortie;
    Parcours parcours(signaler, sortie);
    // The audio folder itself is an ancestor of every folder: a link back to it is not walked.
    struct statx st_racine {};
    if (etat(AT_FDCWD, chemin_racine.c_str(), st_racine)) parcours.reserver(identite(st_racine));
    std::vector<Categorie> a_parcourir;
    std::set<Identite> categories_vues;
    for (auto& e : entrees) {
        Categorie c{sortie.categories.size(), e.nom, (racine / e.nom).string(), e.id};
        sortie.categories.push_back(e.nom);
        sortie.dossiers.push_back(c.chemin);
        // A second category that is the same folder as an earlier one stays empty rather than
        // list the same files twice.
        if (categories_vues.insert(c.id).second) {
            parcours.reserver(c.id);
            a_parcourir.push_back(std::move(c));
        }
    }
    for (const auto& c : a_parcourir) parcours.categorie(c);
    return sortie;
}

} // namespace tam_library
