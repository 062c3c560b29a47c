// Automatic icon of a sound or a category that has none chosen: the logo image found for it, else
// the glyph of the first keyword row that matches the simplified name and then the simplified
// category, else a default glyph picked by a stable hash of the category, the same on every run.
#pragma once

#include "icons/table.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace tam_icons {

// One row of the keyword table: its keywords (lower case, no accents; a trailing blank must be
// followed by a blank or the end of the text) and the glyph they give.
struct LigneMots {
    std::vector<const char*> mots;
    const char* icone;
};
// The 52 rows, in the order they are tried.
const std::vector<LigneMots>& MOTS_ICONES();

// The rows as patterns: a keyword matches where it is not preceded by a letter.
struct Motif {
    std::vector<QRegularExpression> motifs;
    QString icone;
};
const std::vector<Motif>& _MOTIFS();

// The default glyphs, indexed by _stable(categorie) modulo 16.
inline constexpr std::array<const char*, 16> _AUTO_DEFAUT = {
    "police", "officier", "arme", "ems",  "gang",   "musique",   "sfx",      "voiture",
    "radio",  "rire",     "sirene", "explosion", "personne", "cloche", "micro", "etoile",
};

// `nom`: the sound's name (empty for a category alone); `sous_dossiers`: the folders between the
// category folder and the sound's file, outermost first. Never empty.
NomIcone icone_auto(const QString& categorie, const QString& nom = {}, const QStringList& sous_dossiers = {});

} // namespace tam_icons
