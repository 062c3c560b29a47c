// Gender folders (see genres.h).
#include "icons/genres.h"

#include "config/texte.h"

namespace tam_icons {

std::optional<QString> dossier_genre(const QString& genre) {
    if (genre == FEMME) return QStringLiteral("Femme");
    if (genre == HOMME) return QStringLiteral("Homme");
    return std::nullopt;
}

// The lists are static, so the returned reference stays valid for the rest of the run. An unknown
// code gives an empty list, which matches no folder name.
const QStringList& mots_genre(const QString& genre) {
    static const QStringList femme = {"femme", "femmes", "woman", "women", "female", "fille", "filles"};
    static const QStringList homme = {"homme", "hommes", "man", "men", "male", "garcon", "garcons",
                                      QString::fromUtf8("garçon"), QString::fromUtf8("garçons")};
    static const QStringList aucun;
    if (genre == FEMME) return femme;
    if (genre == HOMME) return homme;
    return aucun;
}

std::optional<QString> genre_de_dossiers(const QStringList& parties) {
    for (const QString& partie : parties) {
        const QString mot = tam_texte::strip(tam_texte::plier(partie));
        for (const char* genre : {FEMME, HOMME}) {
            // The whole folded name must equal a listed word: {"Armes", " Women "} passes over the
            // first part and gives "F" for the second, while "Women 2" would give nothing.
            if (mots_genre(genre).contains(mot)) return QString(genre);
        }
    }
    return std::nullopt;
}

} // namespace tam_icons
