// Gender folders of the audio folder: a sub-folder such as "Femme" or "Homme" between a category
// folder and a sound gives the sound its gender. The rule lives here, below the sound library,
// because the logo look-up needs it too: a gendered sound's user logo is stored under the gender
// folder's name ("femme_" + the file's stem), whatever folders lie between.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tam_icons {

inline constexpr const char* FEMME = "F";
inline constexpr const char* HOMME = "H";

// The folder that the library creates for a gendered sound: "F" gives "Femme", "H" gives "Homme";
// none for any other code.
std::optional<QString> dossier_genre(const QString& genre);

// The folder names that give a sound its gender ("femme", "women", "garçon"…), in lower case.
const QStringList& mots_genre(const QString& genre);

// The gender given by the first of `parties` (folder names from the category down, the category
// and the file name left out) whose case-folded name, stripped of white space at both ends, is a
// word of mots_genre; the women's words are tried first. None when no part is a gender folder.
std::optional<QString> genre_de_dossiers(const QStringList& parties);

} // namespace tam_icons
