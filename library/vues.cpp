// Views, sorting and search over the library's sounds. Names sort in the interface language's
// collation through the key each sound keeps (making one is not cheap); descending orders compare
// the other way round rather than reverse a sorted list, so that equal sounds keep their discovery
// order in both directions.
#include "library/vues.h"

#include "config/i18n.h"
#include "config/texte.h"
#include "library/bibliotheque.h"
#include "library/noms.h"

#include <algorithm>
#include <functional>

namespace tam_library {

namespace {

// What the comparators see during a sort. `nom` points to a key fetched before sorting, so a
// comparison costs no key lookup; it is null when the sort was asked without names, and
// comparer_cles must not be used then.
struct Cle {
    PtrSon son;
    const QCollatorSortKey* nom;  // the name's key, when the sort uses it
};

// Moves the sounds out of `liste` into pairs with their keys, sorts the pairs, then moves the
// sounds back by position. `avec_nom` must be true for a `moins` that compares names.
template <class Moins>
void trier_par(std::vector<PtrSon>& liste, bool avec_nom, Moins moins) {
    const tam_texte::Collation& collation = tam_texte::collation(tam_i18n::langue());
    std::vector<Cle> cles;
    cles.reserve(liste.size());
    for (auto& s : liste) {
        // Taken before the move below, which leaves `s` without its sound.
        const QCollatorSortKey* nom = avec_nom ? &s->cle_nom(collation) : nullptr;
        cles.push_back({std::move(s), nom});
    }
    std::stable_sort(cles.begin(), cles.end(), moins);
    for (std::size_t i = 0; i < cles.size(); ++i) liste[i] = std::move(cles[i].son);
}

int comparer_cles(const Cle& a, const Cle& b) { return a.nom->compare(*b.nom); }

// 0 for sounds with a user order, 1 for the others, so that the ordered ones come first.
int sans_ordre(const Son& s) { return s.ordre ? 0 : 1; }

// A missing order counts as 0. In the "perso" sort this is reached only when both sounds have an
// order or both lack one, so two without any compare equal and fall through to their names.
int comparer_ordre(const Son& a, const Son& b) {
    const Nombre zero = std::int64_t{0};
    return comparer(a.ordre.value_or(zero), b.ordre.value_or(zero));
}

// An absent genre and an empty one both mean no filter.
bool passe(const Son& s, const Genre& genre) {
    if (!genre || genre->empty()) return true;
    return genres_compatibles(s.genre, genre);
}

} // namespace

std::vector<PtrSon>& trier(std::vector<PtrSon>& liste, std::string_view tri) {
    if (tri == "za") {
        // Equal names give false both ways round, so the stable sort leaves them in place.
        trier_par(liste, true, [](const Cle& a, const Cle& b) { return comparer_cles(a, b) > 0; });
    } else if (tri == "recent") {
        trier_par(liste, false, [](const Cle& a, const Cle& b) { return a.son->ajoute > b.son->ajoute; });
    } else if (tri == "ancien") {
        trier_par(liste, false, [](const Cle& a, const Cle& b) { return a.son->ajoute < b.son->ajoute; });
    } else if (tri == "utilises") {
        trier_par(liste, true, [](const Cle& a, const Cle& b) {
            if (a.son->utilisations != b.son->utilisations) return a.son->utilisations > b.son->utilisations;
            return comparer_cles(a, b) < 0;
        });
    } else if (tri == "perso") {
        // With orders 2, none and 1, the result is 1, 2, then the sound without an order; sounds
        // with equal orders go by name.
        trier_par(liste, true, [](const Cle& a, const Cle& b) {
            if (sans_ordre(*a.son) != sans_ordre(*b.son)) return sans_ordre(*a.son) < sans_ordre(*b.son);
            const int c = comparer_ordre(*a.son, *b.son);
            if (c != 0) return c < 0;
            return comparer_cles(a, b) < 0;
        });
    } else {
        trier_par(liste, true, [](const Cle& a, const Cle& b) { return comparer_cles(a, b) < 0; });
    }
    // Done last so that pins win over every sort: B and D pinned in A, B, C, D gives B, D, A, C.
    std::stable_partition(liste.begin(), liste.end(), [](const PtrSon& s) { return s->epingle; });
    return liste;
}

int comparer_noms(const Son& a, const Son& b) {
    const tam_texte::Collation& collation = tam_texte::collation(tam_i18n::langue());
    return a.cle_nom(collation).compare(b.cle_nom(collation));
}

std::optional<std::string> vue_voisine(const std::vector<std::string>& vues, std::string_view courante, int sens) {
    if (vues.empty()) return std::nullopt;
    const auto it = std::find(vues.begin(), vues.end(), courante);
    if (it == vues.end()) return sens > 0 ? vues.front() : vues.back();
    const auto n = static_cast<std::int64_t>(vues.size());
    // With three views, a step back from index 0 gives -1, which wraps to 2, and a step forward
    // from 2 gives 3, which wraps to 0. A `sens` of 0 steps back.
    const auto i = tam_texte::modulo((it - vues.begin()) + (sens > 0 ? 1 : -1), n);
    return vues[static_cast<std::size_t>(i)];
}

std::vector<PtrSon> Bibliotheque::vue(std::string_view nom_vue, std::string_view tri, const Genre& genre) const {
    std::vector<PtrSon> liste;
    if (nom_vue == FAV) {
        for (const auto& s : sons) {
            if (s->favori && passe(*s, genre)) liste.push_back(s);
        }
        return trier(liste, tri);
    }
    // The recent view has its own order, last played first: `tri` is ignored and pinned sounds are
    // not brought forward.
    if (nom_vue == REC) {
        for (const auto& s : sons) {
            if (s->dernier > 0 && passe(*s, genre)) liste.push_back(s);
        }
        std::stable_sort(liste.begin(), liste.end(),
                         [](const PtrSon& a, const PtrSon& b) { return a->dernier > b->dernier; });
        // Cut only after filtering and sorting, so the limit counts sounds of the wanted genre and
        // drops the oldest ones.
        if (liste.size() > MAX_RECENTS) liste.resize(MAX_RECENTS);
        return liste;
    }
    const auto it = par_cat.find(nom_vue);
    if (it == par_cat.end()) return liste;
    for (const auto& s : it->second) {
        if (passe(*s, genre)) liste.push_back(s);
    }
    return trier(liste, tri);
}

// Uses the same lookup and filter as the category branch of `vue`, so the count matches the length
// of that list without building or sorting it.
int Bibliotheque::compter(std::string_view categorie, const Genre& genre) const {
    const auto it = par_cat.find(categorie);
    if (it == par_cat.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [&](const PtrSon& s) { return passe(*s, genre); }));
}

std::vector<PtrSon> Bibliotheque::rechercher(std::string_view texte, std::string_view tri, const Genre& genre) const {
    std::vector<PtrSon> liste;
    const auto mots = tam_texte::split(tam_texte::plier_recherche(texte));
    // Without this return, all_of over no words would be true and a blank search would list every
    // sound.
    if (mots.empty()) return liste;
    for (const auto& s : sons) {
        // Each word may match anywhere in the sound's search text, in any order and inside longer
        // words, but none may be missing.
        const bool tous = std::all_of(mots.begin(), mots.end(), [&](const std::string& mot) {
            return s->recherche.find(mot) != std::string::npos;
        });
        if (tous && passe(*s, genre)) liste.push_back(s);
    }
    return trier(liste, tri);
}

} // namespace tam_library
