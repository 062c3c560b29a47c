// Rules on names shared by the library: file extensions, audio files, the gender that a sound's
// folders give it, category colours, names cleaned for the file system, and free file names.
#pragma once

#include "library/constantes.h"
#include "library/icones_son.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tam_library {

// Splits a file name at its last ".", unless only dots come before it: "archive.tar.gz" gives
// ("archive.tar", ".gz"), "..mp3" and "son" give no extension, "a..mp3" gives ("a.", ".mp3").
std::pair<std::string, std::string> separer_extension(std::string_view nom_fichier);

// True when the lower-cased name ends with one of EXT.
bool est_audio(std::string_view nom_fichier);

// FEMME, HOMME or none: the first folder between the category and the file whose case-folded,
// stripped name is one of _MOTS_GENRE decides.
Genre genre_de_cle(std::string_view cle);

// True when a sound of gender `a` may be shown beside one of gender `b`.
bool genres_compatibles(const Genre& a, const Genre& b);

// The folder name of a gender code ("Femme", "Homme"), or none for any other value.
std::optional<std::string_view> dossier_genre(const Genre& genre);

// The category colour: PALETTE at _stable(cat) modulo 8 (_stable comes from the icon set).
Couleur couleur_categorie(std::string_view cat);

// Removes < > : " / \ | ? * and control characters, strips white space at both ends, then dots at
// the end, and keeps the first 90 code points. The result may be empty.
std::string nettoyer_nom(std::optional<std::string_view> nom);

// The name a sound's file takes when renamed to `nom`: nettoyer_nom, then the dots that open it
// removed (the scan skips names that begin with a dot, so such a name would hide the sound).
std::string nom_fichier_valide(std::string_view nom);

// `nom_fichier` when no entry of that name is in `dossier`, else "base (n)ext" for the first free
// n from 2. A name only, not a path; the name is not cleaned.
std::string nom_libre(const std::filesystem::path& dossier, std::string_view nom_fichier);

// A name for messages: bytes that are not UTF-8 are written as \xNN.
std::string nom_lisible(std::string_view octets);

} // namespace tam_library
