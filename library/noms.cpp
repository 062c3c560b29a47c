// Rules on names shared by the library (see noms.h).
#include "library/noms.h"

#include "config/texte.h"
#include "library/icones_son.h"

#include <cstdio>
#include <system_error>

namespace tam_library {

namespace fs = std::filesystem;

// In "..mp3" the last dot is at 1 and the first other character at 2, so nothing is split. A name
// made only of dots finds no other character, and npos also passes that test. The extension
// returned keeps its dot, so joining the two parts gives the name back.
std::pair<std::string, std::string> separer_extension(std::string_view nom_fichier) {
    const auto point = nom_fichier.rfind('.');
    if (point == std::string_view::npos) return {std::string(nom_fichier), {}};
    // Dots that open the name are part of it: "..mp3" is a name without an extension.
    if (nom_fichier.find_first_not_of('.') >= point) return {std::string(nom_fichier), {}};
    return {std::string(nom_fichier.substr(0, point)), std::string(nom_fichier.substr(point))};
}

bool est_audio(std::string_view nom_fichier) {
    // Only the last letters matter and every extension is ASCII: no character outside ASCII
    // lower-cases to one of their letters, so an ASCII lowering of the end gives the full answer.
    for (const std::string_view ext : EXT) {
        // Without this test the subtraction below would wrap round for a name shorter than the
        // extension, and substr would throw.
        if (nom_fichier.size() < ext.size()) continue;
        const std::string_view fin = nom_fichier.substr(nom_fichier.size() - ext.size());
        bool egal = true;
        for (std::size_t i = 0; i < ext.size() && egal; ++i) {
            char c = fin[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            egal = c == ext[i];
        }
        if (egal) return true;
    }
    return false;
}

Genre genre_de_cle(std::string_view cle) {
    std::vector<std::string_view> parties;
    std::size_t debut = 0;
    while (true) {
        const auto barre = cle.find('/', debut);
        if (barre == std::string_view::npos) {
            parties.push_back(cle.substr(debut));
            break;
        }
        parties.push_back(cle.substr(debut, barre - debut));
        debut = barre + 1;
    }
    // The first part is the category and the last the file, so neither is compared: in
    // "a/b/c/d.mp3" only "b" and "c" are. The outermost match wins, and a key of two parts has no
    // gender. Writing i + 1 on the left avoids an unsigned subtraction.
    for (std::size_t i = 1; i + 1 < parties.size(); ++i) {
        const std::string mot = tam_texte::strip(tam_texte::plier(parties[i]));
        for (const auto& [genre, mots] : _MOTS_GENRE) {
            for (const std::string_view m : mots) {
                if (mot == m) return std::string(genre);
            }
        }
    }
    return std::nullopt;
}

bool genres_compatibles(const Genre& a, const Genre& b) {
    // A sound without a gender goes with both genders, though these do not go with each other.
    return !a || !b || *a == *b;
}

std::optional<std::string_view> dossier_genre(const Genre& genre) {
    if (!genre) return std::nullopt;
    for (const auto& [code, dossier] : DOSSIER_GENRE) {
        if (*genre == code) return dossier;
    }
    return std::nullopt;
}

Couleur couleur_categorie(std::string_view cat) {
    return PALETTE[_stable(cat) % PALETTE.size()];
}

std::string nettoyer_nom(std::optional<std::string_view> nom) {
    std::string propre;
    if (nom) {
        propre.reserve(nom->size());
        for (const char c : *nom) {
            // Where char is signed, the bytes of an accented letter are negative and would fall
            // below 0x20, so they are compared as unsigned. The characters removed are all ASCII,
            // so working byte by byte never cuts a UTF-8 sequence.
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20) continue;
            switch (c) {
            case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
                continue;
            default:
                propre += c;
            }
        }
    }
    propre = tam_texte::strip(propre);
    const auto fin = propre.find_last_not_of('.');
    // A name of dots only is emptied; for "son..." the last other character is at 2 and the erase
    // starts at 3.
    propre.erase(fin == std::string::npos ? 0 : fin + 1);
    return tam_texte::sous_texte(propre, 0, 90);
}

std::string nom_fichier_valide(std::string_view nom) {
    std::string propre = nettoyer_nom(nom);
    propre.erase(0, propre.find_first_not_of('.'));
    return propre;
}

namespace {

bool entree_existe(const fs::path& chemin) {
    // The link itself is looked at, not its target, so a broken link still counts as a name in
    // use.
    std::error_code err;
    const auto etat = fs::symlink_status(chemin, err);
    return !err && etat.type() != fs::file_type::not_found;
}

} // namespace

std::string nom_libre(const fs::path& dossier, std::string_view nom_fichier) {
    const auto [base, ext] = separer_extension(nom_fichier);
    std::string candidat(nom_fichier);
    for (long n = 2; entree_existe(dossier / candidat); ++n) {
        // Each candidate is built from the name asked for, so numbers do not pile up: with
        // "rire.mp3" and "rire (2).mp3" present, the result is "rire (3).mp3".
        candidat = base + " (" + std::to_string(n) + ")" + ext;
    }
    return candidat;
}

std::string nom_lisible(std::string_view octets) {
    std::string sortie;
    std::size_t i = 0;
    while (i < octets.size()) {
        // The first byte announces the length of the sequence; the validity test below decides
        // whether the bytes really form one.
        const auto c = static_cast<unsigned char>(octets[i]);
        std::size_t n = 1;
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        const std::string_view morceau = octets.substr(i, n);
        // The size test catches a sequence cut off by the end of the text, and the range test a
        // continuation byte standing alone.
        if (morceau.size() == n && (c < 0x80 || c >= 0xC0) && tam_texte::est_utf8_valide(morceau)) {
            sortie += morceau;
            i += n;
        } else {
            // Room for the backslash, the x, two digits and the closing null. Only one byte is
            // passed over, so reading resumes right after it: in the bytes 61 E9 62, E9 announces
            // three bytes but two remain, which gives "a\xe9b" with the b kept.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            sortie += hex;
            ++i;
        }
    }
    return sortie;
}

} // namespace tam_library
