// Folder constants, the data and Documents folders, the audio folder choice (see dossiers.h).
#include "config/dossiers.h"

#include "plateforme/dossiers_systeme.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

// The paths that the accessors below hand out, worked out together by initialiser() and read
// through lues(). dossier_app(), dossier_donnees() and dossier_documents() need none of them and
// also answer before that call; the choice of the audio folder and preparer_dossier_utilisateur()
// rely on them, so initialiser() has to come first.
struct Constantes {
    fs::path app_dir, data, config, config_ancien, dossier_utilisateur, pack_base, suivi_pack;
};

std::optional<Constantes> constantes;

// Throws std::logic_error when initialiser() has not run, rather than handing out an empty path
// that would resolve against the current directory.
const Constantes& lues() {
    if (!constantes) throw std::logic_error("tam_config::initialiser n'a pas été appelé");
    return *constantes;
}

// Creates the folder as a side effect. With no roaming folder, or when the creation fails, the
// program folder itself serves for the data.
fs::path dossier_donnees_de(const fs::path& programme) {
    if (const auto roaming = tam_plateforme::dossier_roaming()) {
        const fs::path candidat = *roaming / NOM_APP;
        std::error_code err;
        fs::create_directories(candidat, err);
        if (!err && fs::is_directory(candidat, err)) return candidat;
    }
    return programme;
}

// The absolute path with "." and ".." resolved and no separator at its end ("a/b/" names "a/b").
fs::path absolu_normal(const fs::path& p) {
    std::error_code err;
    const fs::path absolu = fs::absolute(p, err);
    fs::path normal = (err ? p : absolu).lexically_normal();
    // A trailing separator leaves an empty last component, which would make "a/b/" differ from
    // "a/b"; parent_path() drops it. The root "/" has no relative part and stays whole.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

} // namespace

void initialiser() { initialiser(tam_plateforme::dossier_executable()); }

void initialiser(const fs::path& dossier_programme) {
    // Filled apart and stored only at the end, so an exception on the way leaves the previous
    // constants as they were. The order counts: the later paths are built from app_dir and data.
    Constantes c;
    c.app_dir = dossier_programme;
    c.data = dossier_donnees_de(c.app_dir);
    c.config = c.data / "padboard_config.json";
    c.config_ancien = c.app_dir / "padboard_config.json";
    c.dossier_utilisateur = dossier_documents() / NOM_APP;
    c.pack_base = c.app_dir / "Audio";
    c.suivi_pack = c.data / "pack_base.json";
    constantes = std::move(c);
}

const fs::path& APP_DIR() { return lues().app_dir; }
const fs::path& DATA() { return lues().data; }
const fs::path& CONFIG() { return lues().config; }
const fs::path& CONFIG_ANCIEN() { return lues().config_ancien; }
const fs::path& DOSSIER_UTILISATEUR() { return lues().dossier_utilisateur; }
const fs::path& PACK_BASE() { return lues().pack_base; }
const fs::path& SUIVI_PACK() { return lues().suivi_pack; }

fs::path dossier_app() { return constantes ? constantes->app_dir : tam_plateforme::dossier_executable(); }

// Works the folder out again instead of reading DATA(), so each call may create it.
fs::path dossier_donnees() { return dossier_donnees_de(dossier_app()); }

fs::path dossier_documents() {
    std::error_code err;
    if (const auto connu = tam_plateforme::dossier_documents_connu(); connu && !connu->empty()) {
        if (fs::is_directory(*connu, err)) return *connu;
    }
    const auto profil = tam_plateforme::dossier_profil();
    return (profil ? *profil : absolu_normal(".")) / "Documents";
}

fs::path dossier_logos_utilisateur() { return DOSSIER_UTILISATEUR() / "Logos"; }

bool _inscriptible(const fs::path& dossier) { return !refus_ecriture(dossier); }

std::optional<std::string> refus_ecriture(const fs::path& dossier) {
    const auto systeme = [](int code) { return std::error_code(code, std::system_category()).message(); };
    std::error_code err;
    fs::create_directories(dossier, err);
    if (!err) {
        const bool est_dossier = fs::is_directory(dossier, err);
        // A path that exists but is no folder gives no error of its own, so one is supplied for
        // the text.
        if (!err && !est_dossier) err = std::make_error_code(std::errc::not_a_directory);
    }
    if (err) return err.message();
    const fs::path essai = dossier / ".tambrel_test";
    // Without O_EXCL, a trial file left by an interrupted run is simply reused and does not count
    // as a refusal.
    const int fd = ::open(essai.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return systeme(errno);
    ::close(fd);
    if (::unlink(essai.c_str()) != 0) return systeme(errno);
    return std::nullopt;
}

bool meme_dossier(const fs::path& a, const fs::path& b) {
    // The comparison of the texts comes first because it also works for folders that do not exist,
    // where equivalent() reports an error.
    if (absolu_normal(a) == absolu_normal(b)) return true;
    std::error_code err;
    return fs::equivalent(a, b, err) && !err;
}

std::optional<fs::path> dossier_choisi(const Reglages& cfg) {
    const auto perso = lire<std::optional<std::string>>(cfg, "dossier_audio");
    // The base pack never counts as a choice, even when the path reaches it through a link, since
    // meme_dossier() also compares the folders on disk.
    if (!lire<bool>(cfg, "dossier_audio_perso") || !perso || perso->empty() || meme_dossier(*perso, PACK_BASE()))
        return std::nullopt;
    return fs::path(*perso);
}

std::optional<fs::path> dossier_audio(Reglages& cfg) {
    std::vector<DossierEcarte> ecartes;
    return dossier_audio(cfg, ecartes);
}

// Tries the user's folder, then "Audio" in the user folder, then "Audio" in the data folder, and
// stops at the first that passes refus_ecriture(). For example, with a choice of "/media/cle/sons"
// on an absent drive, `ecartes` gets that path, the Documents folder is returned if writable, and
// `cfg` still holds "/media/cle/sons".
std::optional<fs::path> dossier_audio(Reglages& cfg, std::vector<DossierEcarte>& ecartes) {
    ecartes.clear();
    std::vector<fs::path> candidats;
    const std::optional<fs::path> choisi = dossier_choisi(cfg);
    std::error_code err;
    if (!choisi) {
        cfg["dossier_audio_perso"] = false;
    } else if (fs::is_directory(*choisi, err)) {
        candidats.push_back(*choisi);
    } else {
        // Not tried, and not created: a drive that is not there must not get an empty folder.
        std::error_code etat;
        const bool present = fs::exists(*choisi, etat);
        // is_directory() can answer false without an error, as for a plain file; a reason is then
        // chosen so that the message does not describe a success.
        if (!err)
            err = std::make_error_code(present ? std::errc::not_a_directory : std::errc::no_such_file_or_directory);
        ecartes.push_back({*choisi, err.message()});
    }
    candidats.push_back(DOSSIER_UTILISATEUR() / "Audio");
    candidats.push_back(DATA() / "Audio");
    for (const fs::path& candidat : candidats) {
        auto refus = refus_ecriture(candidat);
        if (!refus) {
            // The user's folder on a drive not there at this start (unplugged, not mounted yet, read
            // only) stays their choice: the folder used meanwhile is not stored in its place.
            if (!choisi || candidat == *choisi) cfg["dossier_audio"] = candidat.string();
            return candidat;
        }
        ecartes.push_back({candidat, std::move(*refus)});
    }
    return std::nullopt;
}

void preparer_dossier_utilisateur() {
    std::error_code err;
    fs::create_directories(DOSSIER_UTILISATEUR() / "Audio", err);
    if (err) return;
    const fs::path logos = dossier_logos_utilisateur();
    // An instructions file that earlier versions put there; logos are managed from the program now.
    const fs::path lisez_moi = logos / "LISEZ-MOI.txt";
    // symlink_status() does not follow links, so a link whose target is gone is still seen and
    // removed.
    if (fs::exists(fs::symlink_status(lisez_moi, err))) {
        fs::remove(lisez_moi, err);
        if (err) return;
    }
    // Only an empty folder goes: a single logo of the user's keeps it.
    if (fs::is_directory(logos, err) && fs::is_empty(logos, err) && !err) fs::remove(logos, err);
}

} // namespace tam_config
