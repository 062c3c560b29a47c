// Natural order of file names, as people count: "2.png" before "10.png". A name is cut into
// maximal runs of decimal digits (any script's) and the text between them; digit runs compare by
// value, text pieces by their lower-case form, code point by code point; a key that is a prefix
// of the other comes first.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace tam_widgets {

struct MorceauNom {
    bool nombre = false;
    // A text piece: its lower-case form in UTF-8 (byte order is code-point order). A number: its
    // digits as ASCII without leading zeros, so that no run is too long to compare.
    std::string valeur;
};

// The sort key of `nom`: text, number, text, …, beginning and ending with a text piece (maybe empty).
std::vector<MorceauNom> cle_naturelle(const QString& nom);

// True when `a` sorts before `b`.
bool avant_naturel(const std::vector<MorceauNom>& a, const std::vector<MorceauNom>& b);

} // namespace tam_widgets
