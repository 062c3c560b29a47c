// The program's folders and fixed files: the program folder (read only, with the base sound pack
// and perhaps an older settings file), the data folder in the user's roaming settings folder, and
// the user folder in Documents (the audio folder and the user's logos). Computed once by
// initialiser(), read-only afterwards.
#pragma once

#include "config/constantes.h"
#include "config/reglages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tam_config {

// Computes the folder constants in their order and creates the data folder. Never fails on
// file-system trouble. The second form takes the program folder (tests use it).
void initialiser();
void initialiser(const std::filesystem::path& dossier_programme);

const std::filesystem::path& APP_DIR();
const std::filesystem::path& DATA();
const std::filesystem::path& CONFIG();
const std::filesystem::path& CONFIG_ANCIEN();
const std::filesystem::path& DOSSIER_UTILISATEUR();
const std::filesystem::path& PACK_BASE();
const std::filesystem::path& SUIVI_PACK();

// The folder that holds the program's executable.
std::filesystem::path dossier_app();
// The data folder: "Tambrel" in the roaming settings folder, created; else the program folder.
std::filesystem::path dossier_donnees();
// The user's real Documents folder; else the home folder joined with "Documents", unchecked.
std::filesystem::path dossier_documents();
// The user's logo folder; creates nothing.
std::filesystem::path dossier_logos_utilisateur();

// True when `dossier` exists or can be created and a file can be created in it and deleted again.
bool _inscriptible(const std::filesystem::path& dossier);
// The same trial, which says why it failed: the text of the first file-system error met (for a
// read-only folder, the system's own words for it); none when the folder can hold files.
std::optional<std::string> refus_ecriture(const std::filesystem::path& dossier);

// A folder that the choice of the audio folder passed over, and why.
struct DossierEcarte {
    std::filesystem::path dossier;
    std::string raison;
};

// The audio folder to use (created), or none when no candidate is writable. May change
// "dossier_audio_perso" and "dossier_audio" of `cfg` in memory, but keeps the user's own folder
// there when it cannot be used at this start (see dossier_choisi).
std::optional<std::filesystem::path> dossier_audio(Reglages& cfg);
// The same choice; `ecartes` receives, in their order, the candidates passed over before the one
// returned (every candidate when none is returned), the user's own folder first.
std::optional<std::filesystem::path> dossier_audio(Reglages& cfg, std::vector<DossierEcarte>& ecartes);

// The audio folder that the user chose and that is in force in `cfg` ("dossier_audio_perso" true,
// a non-empty text that is not the base pack), whether or not it can be used now; else none.
std::optional<std::filesystem::path> dossier_choisi(const Reglages& cfg);

// Creates the default audio folder and tidies the logo folder; reports nothing.
void preparer_dossier_utilisateur();

// True when both paths name the same folder: the same absolute path once "." and ".." are
// resolved, or the same folder on disk.
bool meme_dossier(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace tam_config
