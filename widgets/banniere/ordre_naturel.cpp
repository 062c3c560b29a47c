// Natural order of file names (see ordre_naturel.h).
#include "widgets/banniere/ordre_naturel.h"

#include "config/texte.h"

#include <QChar>

#include <algorithm>

namespace tam_widgets {

namespace {

// a < b for two pieces in the same place of their keys (always of the same kind).
bool morceau_avant(const MorceauNom& a, const MorceauNom& b) {
    if (a.nombre && b.nombre) {
        // Without leading zeros the longer run is the larger number ("9" before "10"); at equal
        // length, character order is numeric order.
        if (a.valeur.size() != b.valeur.size()) return a.valeur.size() < b.valeur.size();
        return a.valeur < b.valeur;
    }
    return a.valeur < b.valeur;
}

} // namespace

std::vector<MorceauNom> cle_naturelle(const QString& nom) {
    std::vector<MorceauNom> cle;
    std::u32string texte;
    std::string chiffres;
    bool dans_nombre = false;
    // Adds its piece even when empty, so text and numbers alternate and the same index holds the
    // same kind in every key: "10.png" gives "", 10, ".png".
    auto fermer_texte = [&] {
        cle.push_back({false, tam_texte::minuscules(QString::fromUcs4(texte.data(), static_cast<qsizetype>(texte.size())))
                                  .toStdString()});
        texte.clear();
    };
    auto fermer_nombre = [&] {
        // "007" becomes "7" and "000" becomes "0", so names differing only in leading zeros get
        // equal keys.
        const auto premier = chiffres.find_first_not_of('0');
        cle.push_back({true, premier == std::string::npos ? std::string("0") : chiffres.substr(premier)});
        chiffres.clear();
    };
    // Goes by whole code points, since a digit outside the 16-bit range would otherwise arrive as
    // two surrogates and not be recognised.
    for (const char32_t c : nom.toStdU32String()) {
        if (QChar::isDigit(c)) {
            if (!dans_nombre) fermer_texte();
            dans_nombre = true;
            chiffres.push_back(static_cast<char>('0' + QChar::digitValue(c)));
        } else {
            if (dans_nombre) fermer_nombre();
            dans_nombre = false;
            texte.push_back(c);
        }
    }
    if (dans_nombre) fermer_nombre();
    fermer_texte();
    return cle;
}

bool avant_naturel(const std::vector<MorceauNom>& a, const std::vector<MorceauNom>& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), morceau_avant);
}

} // namespace tam_widgets
