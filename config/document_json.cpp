// Reading and writing JSON documents (see document_json.h). The JSON library lexes and drives the
// parse; the values are built here: an object member is found through a hashed index once the
// object grows, where the library's ordered object would walk every member before it, and the
// nesting is refused past its limit before it is built.
#include "config/document_json.h"

#include "config/texte.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tam_config {

namespace {

using Objet = Reglages::object_t;
using Liste = Reglages::array_t;

// Below this many members an object is searched in order; from it on, through its index.
constexpr std::size_t SEUIL_INDEX = 8;

// An integer literal: an optional minus and digits only (the reader hands it over as a real when
// it does not fit 64 bits).
bool entier_ecrit(std::string_view lexeme) {
    if (!lexeme.empty() && lexeme.front() == '-') lexeme.remove_prefix(1);
    return !lexeme.empty() && std::all_of(lexeme.begin(), lexeme.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The values of one parse, built in place as the library's parser announces them. The members of
// an open object gather in a list of their own, whose pairs move when it grows, and go into the
// object in one pass when it closes.
class Constructeur {
public:
    using number_integer_t = Reglages::number_integer_t;
    using number_unsigned_t = Reglages::number_unsigned_t;
    using number_float_t = Reglages::number_float_t;
    using string_t = Reglages::string_t;
    using binary_t = Reglages::binary_t;

    bool null() { return placer(Reglages(nullptr)); }
    bool boolean(bool b) { return placer(Reglages(b)); }
    bool number_integer(number_integer_t n) { return placer(Reglages(n)); }
    bool number_unsigned(number_unsigned_t n) { return placer(Reglages(n)); }
    bool number_float(number_float_t x, const string_t& lexeme) {
        if (!entier_ecrit(lexeme)) return placer(Reglages(x));
        return placer(Reglages::binary(std::vector<std::uint8_t>(lexeme.begin(), lexeme.end()), SOUS_TYPE_ENTIER_LONG));
    }
    bool string(string_t& s) { return placer(Reglages(std::move(s))); }
    bool binary(binary_t& b) { return placer(Reglages(std::move(b))); }

    bool start_object(std::size_t) { return ouvrir(Reglages::object()); }
    bool start_array(std::size_t) { return ouvrir(Reglages::array()); }

    bool end_object() {
        Ouvert& haut = ouverts_[--profondeur_];
        Objet& objet = haut.valeur->get_ref<Objet&>();
        objet.reserve(haut.membres.size());
        for (auto& [cle, valeur] : haut.membres) objet.emplace_back(std::move(cle), std::move(valeur));
        return true;
    }

    bool end_array() {
        --profondeur_;
        return true;
    }

    bool key(string_t& cle) {
        Ouvert& haut = ouverts_[profondeur_ - 1];
        std::vector<Membre>& membres = haut.membres;
        if (haut.index.empty() && membres.size() >= SEUIL_INDEX) haut.indexer();
        if (!haut.index.empty()) {
            const std::size_t h = std::hash<std::string_view>()(cle);
            if (const std::optional<std::size_t> i = haut.chercher(cle, h)) {
                emplacement_ = &membres[*i].second;
                return true;
            }
            membres.emplace_back(std::move(cle), nullptr);
            haut.ranger(h);
        } else {
            const auto it = std::find_if(membres.begin(), membres.end(), [&](const Membre& m) { return m.first == cle; });
            if (it != membres.end()) {
                emplacement_ = &it->second;
                return true;
            }
            membres.emplace_back(std::move(cle), nullptr);
        }
        emplacement_ = &membres.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Reglages::exception&) { return false; }

    Reglages resultat() { return std::move(racine_); }

private:
    using Membre = std::pair<std::string, Reglages>;

    // One open container. An object's members gather in `membres` until it closes; once it is
    // large they are also found through `index`, an open-addressing table of their positions
    // (plus one; 0 is a free slot) probed by the names' hashes, which `hachages` keeps. The record
    // of a depth serves every container opened at that depth in turn, so that its lists keep
    // their room from one record to the next.
    struct Ouvert {
        void reprendre(Reglages* v) {
            valeur = v;
            membres.clear();
            hachages.clear();
            index.clear();
        }

        Reglages* valeur = nullptr;
        std::vector<Membre> membres;
        std::vector<std::size_t> hachages;
        std::vector<std::uint32_t> index;

        std::size_t masque() const { return index.size() - 1; }

        void indexer() {
            hachages.clear();
            for (const Membre& m : membres) hachages.push_back(std::hash<std::string_view>()(m.first));
            agrandir(64);
        }

        // A table at least twice as large as the members, so that probes stay short.
        void agrandir(std::size_t taille) {
            while (taille < 2 * membres.size()) taille *= 2;
            index.assign(taille, 0);
            for (std::size_t i = 0; i < membres.size(); ++i) placer_position(i);
        }

        void placer_position(std::size_t i) {
            std::size_t case_ = hachages[i] & masque();
            while (index[case_] != 0) case_ = (case_ + 1) & masque();
            index[case_] = static_cast<std::uint32_t>(i + 1);
        }

        std::optional<std::size_t> chercher(std::string_view nom, std::size_t h) const {
            for (std::size_t case_ = h & masque(); index[case_] != 0; case_ = (case_ + 1) & masque()) {
                const std::size_t i = index[case_] - 1;
                if (hachages[i] == h && membres[i].first == nom) return i;
            }
            return std::nullopt;
        }

        // The member just appended, of hash `h`.
        void ranger(std::size_t h) {
            hachages.push_back(h);
            if (2 * membres.size() > index.size()) agrandir(2 * index.size());
            else placer_position(membres.size() - 1);
        }
    };

    // Puts `v` where the document says: the root, the end of the open array, or the member just
    // named. An open container never moves while a value inside it is being built, so the
    // pointers kept to open containers stay good.
    bool placer(Reglages&& v) { return poser(std::move(v)) != nullptr; }

    Reglages* poser(Reglages&& v) {
        if (profondeur_ == 0) {
            racine_ = std::move(v);
            return &racine_;
        }
        Reglages& haut = *ouverts_[profondeur_ - 1].valeur;
        if (haut.is_array()) {
            Liste& elements = haut.get_ref<Liste&>();
            elements.push_back(std::move(v));
            return &elements.back();
        }
        *emplacement_ = std::move(v);
        return emplacement_;
    }

    bool ouvrir(Reglages&& conteneur) {
        if (profondeur_ >= PROFONDEUR_MAX) return false;
        Reglages* place = poser(std::move(conteneur));
        if (profondeur_ == ouverts_.size()) ouverts_.emplace_back();
        ouverts_[profondeur_++].reprendre(place);
        return true;
    }

    Reglages racine_;
    std::vector<Ouvert> ouverts_;  // the first profondeur_ are open, outermost first
    std::size_t profondeur_ = 0;
    Reglages* emplacement_ = nullptr;
};

void aller_a_la_ligne(std::string& sortie, int pas, std::size_t niveau) {
    if (pas < 0) return;
    sortie += '\n';
    sortie.append(niveau * static_cast<std::size_t>(pas), ' ');
}

// A scalar in the library's own form: escapes only where JSON requires them, reals with a decimal
// point or an exponent, a text that is not UTF-8 with U+FFFD in place of its bad bytes (rather
// than making every later save fail).
void ecrire_scalaire(std::string& sortie, const Reglages& v) {
    sortie += v.dump(-1, ' ', false, Reglages::error_handler_t::replace);
}

// A text: as it is between its quotes when it is UTF-8 and needs no escape (most names), else in
// the library's form.
void ecrire_texte(std::string& sortie, const std::string& texte) {
    const bool tel_quel = std::none_of(texte.begin(), texte.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
    });
    if (tel_quel && tam_texte::est_utf8_valide(texte)) {
        sortie += '"';
        sortie += texte;
        sortie += '"';
        return;
    }
    ecrire_scalaire(sortie, Reglages(texte));
}

template <class Entier>
void ecrire_entier(std::string& sortie, Entier n) {
    char chiffres[24];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, n).ptr;
    sortie.append(chiffres, fin);
}

void ecrire(std::string& sortie, const Reglages& v, int pas, std::size_t niveau) {
    const bool objet = v.is_object();
    if (objet || v.is_array()) {
        if (v.empty()) {
            sortie += objet ? "{}" : "[]";
            return;
        }
        sortie += objet ? '{' : '[';
        bool premier = true;
        const auto suivant = [&] {
            if (!premier) sortie += ',';
            premier = false;
            aller_a_la_ligne(sortie, pas, niveau + 1);
        };
        if (objet) {
            for (const auto& [cle, valeur] : v.get_ref<const Objet&>()) {
                suivant();
                ecrire_texte(sortie, cle);
                sortie += pas < 0 ? ":" : ": ";
                ecrire(sortie, valeur, pas, niveau + 1);
            }
        } else {
            for (const Reglages& element : v.get_ref<const Liste&>()) {
                suivant();
                ecrire(sortie, element, pas, niveau + 1);
            }
        }
        aller_a_la_ligne(sortie, pas, niveau);
        sortie += objet ? '}' : ']';
        return;
    }
    switch (v.type()) {
    case Reglages::value_t::string:
        ecrire_texte(sortie, v.get_ref<const std::string&>());
        return;
    case Reglages::value_t::number_integer:
        ecrire_entier(sortie, v.get<std::int64_t>());
        return;
    case Reglages::value_t::number_unsigned:
        ecrire_entier(sortie, v.get<std::uint64_t>());
        return;
    case Reglages::value_t::binary:
        if (const auto chiffres = chiffres_entier_long(v)) {
            sortie += *chiffres;
            return;
        }
        break;
    default:
        break;
    }
    ecrire_scalaire(sortie, v);
}

} // namespace

std::optional<Reglages> lire_document_json(std::string_view texte) {
    Constructeur c;
    if (!Reglages::sax_parse(texte.data(), texte.data() + texte.size(), &c)) return std::nullopt;
    return c.resultat();
}

std::string texte_json(const Reglages& cfg) {
    std::string sortie;
    ecrire(sortie, cfg, 1, 0);
    return sortie;
}

std::string texte_json_ligne(const Reglages& v) {
    std::string sortie;
    ecrire(sortie, v, -1, 0);
    return sortie;
}

} // namespace tam_config
