// Key names and combination texts of the keyboard service (see noms_touches.h).
#include "plateforme/noms_touches.h"

#include "config/texte.h"

#include <algorithm>
#include <array>

namespace tam_plateforme {

namespace {

// Builds and splits key combination texts, and gives key names a form for comparison. Both
// directions rest on "+" being only a separator: a "+" inside a name is spelled out before
// joining, so that a cut at each "+" gives back whole names. The order of this table is the order
// of modifiers in a combination.
constexpr std::array<std::string_view, 4> MODIFICATEURS = {"ctrl", "alt", "shift", "windows"};

// A name outside the table gets 4, the table's size: such names tie with each other and sort after
// "windows" (3).
std::size_t rang(std::string_view nom) {
    const auto it = std::find(MODIFICATEURS.begin(), MODIFICATEURS.end(), nom);
    return static_cast<std::size_t>(it - MODIFICATEURS.begin());
}

std::string sans_cote(std::string nom) {
    for (std::string_view cote : {std::string_view("left "), std::string_view("right ")}) {
        // The strict comparison keeps a name that is nothing but the prefix; the arrow key "left",
        // without the space, is kept too.
        if (nom.size() > cote.size() && std::string_view(nom).substr(0, cote.size()) == cote) {
            return nom.substr(cote.size());
        }
    }
    return nom;
}

std::string plus_en_toutes_lettres(std::string_view nom) {
    std::string sortie;
    for (char c : nom) {
        if (c == '+') sortie += "plus";
        else sortie += c;
    }
    return sortie;
}

// The name as a combination holds it, before ordering.
std::string forme_de_combinaison(std::string_view nom) {
    std::string n(nom);
    // Lower case comes before sans_cote, which knows only lower-case prefixes: "Left Shift"
    // becomes "left shift", then "shift".
    if (tam_texte::longueur(n) > 1) n = tam_texte::minuscules(n);
    n = sans_cote(std::move(n));
    return plus_en_toutes_lettres(n);
}

} // namespace

std::string normaliser_nom(std::string_view nom) {
    return plus_en_toutes_lettres(sans_cote(tam_texte::minuscules(nom)));
}

bool est_modificateur(std::string_view nom) {
    return rang(nom) < MODIFICATEURS.size();
}

std::string composer_combinaison(const std::vector<std::string>& noms) {
    std::vector<std::string> formes;
    for (const std::string& nom : noms) {
        std::string f = forme_de_combinaison(nom);
        // Duplicates are sought among converted forms, so "Left Ctrl" and "Right Ctrl" held
        // together give one "ctrl".
        if (f.empty() || std::find(formes.begin(), formes.end(), f) != formes.end()) continue;
        formes.push_back(std::move(f));
    }
    // std::string compares its bytes as unsigned values: the order of UTF-8 texts is the order of
    // their code points.
    std::sort(formes.begin(), formes.end(), [](const std::string& a, const std::string& b) {
        const std::size_t ra = rang(a);
        const std::size_t rb = rang(b);
        if (ra != rb) return ra < rb;
        return a < b;
    });
    std::string texte;
    for (const std::string& f : formes) {
        if (!texte.empty()) texte += '+';
        texte += f;
    }
    return texte;
}

std::vector<std::string> noms_de_combinaison(std::string_view combinaison) {
    std::vector<std::string> noms;
    std::size_t debut = 0;
    // `debut` may equal the size, after a final "+" or for an empty text: that last piece is empty
    // and dropped, then `debut` passes the size and the loop ends.
    while (debut <= combinaison.size()) {
        std::size_t fin = combinaison.find('+', debut);
        if (fin == std::string_view::npos) fin = combinaison.size();
        std::string piece = tam_texte::strip(combinaison.substr(debut, fin - debut));
        if (!piece.empty()) noms.push_back(std::move(piece));
        debut = fin + 1;
    }
    return noms;
}

} // namespace tam_plateforme
