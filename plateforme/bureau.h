// The desktop's shell: the entry that starts a program when the user logs in (the freedesktop
// autostart folder), opening an address or a file with its program, showing a file in the file
// manager, and opening the sound settings. The programs it starts get the user's environment
// (environnement_utilisateur.h), not the program's.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QUrl;

namespace tam_plateforme {

// The autostart entry `nom`.desktop in the autostart folder of the user's settings folder
// ($XDG_CONFIG_HOME, else ~/.config); none when neither is known.
std::optional<std::filesystem::path> chemin_entree_demarrage(std::string_view nom);

// Whether the entry exists; its content is not looked at.
bool entree_demarrage_existe(std::string_view nom);

// Writes the entry whose command runs `programme` with `arguments`, replacing one that exists;
// the autostart folder is made when missing. Fails with tam_config::Erreur.
void ecrire_entree_demarrage(std::string_view nom, const std::filesystem::path& programme,
                             const std::vector<std::string>& arguments);

// Removes the entry; one that does not exist is no error. Fails with tam_config::Erreur.
void supprimer_entree_demarrage(std::string_view nom);

// The value of the entry's Exec key: the program's path always quoted, each argument quoted when it
// holds a reserved character, then escaped as the Desktop Entry format requires (backslash,
// double quote, dollar and backquote inside quotes, "%" doubled, then the string escapes).
// Fails with tam_config::Erreur for a text that is not UTF-8.
std::string ligne_exec(const std::filesystem::path& programme, const std::vector<std::string>& arguments);

// Opens `url` (a web address, or a file or folder as a file URL) with the program the desktop has
// for it, through the desktop's opener (xdg-open). Returns whether the opener started; how it went
// after that is not known.
bool ouvrir_url(const QUrl& url);

// Shows the file selected in its folder through the file manager's D-Bus interface
// (org.freedesktop.FileManager1.ShowItems); when no file manager answers, opens the folder with
// its default program. Returns at once; the answer comes through the caller's event loop, and
// `echec`, when given, runs there once when the folder's program does not start either.
void montrer_fichier(const std::filesystem::path& fichier, std::function<void()> echec = {});

// A sound settings program and its arguments.
struct ProgrammeReglagesSon {
    std::string programme;
    std::vector<std::string> arguments;
    bool operator==(const ProgrammeReglagesSon&) const = default;
};

// The sound settings programs to try, in order, on the desktops that `bureaux` names (the value
// of XDG_CURRENT_DESKTOP): those desktops' own settings first, then pavucontrol and
// pavucontrol-qt, then the other desktops' own.
std::vector<ProgrammeReglagesSon> programmes_reglages_son(std::string_view bureaux);

// Starts the first program of programmes_reglages_son for this session's desktop that is found on
// PATH and starts; false when none is found or none starts.
bool ouvrir_reglages_son();

} // namespace tam_plateforme
