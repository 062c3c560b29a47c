// The text table, the current language and the look-up with its fallbacks (see i18n.h).
#include "config/i18n.h"

#include "config/erreur.h"
#include "config/tables_textes.h"

#include <atomic>
#include <utility>

namespace tam_i18n {

namespace {

// Index in TXT() of the current language; 0 is French. Written on the GUI thread; read also by the
// lower layers' threads, which word their failures in the interface's language.
std::atomic<std::size_t> courante{0};

constexpr std::string_view EMPLACEMENT = "{}";

} // namespace

// The index stores positions in textes_, not pointers, so it stays right when the object is moved
// into the table. Its keys are views, as is Texte::cle: the characters behind them must outlive
// the object. With a duplicate key, emplace keeps the first entry.
Langue::Langue(std::string_view code, std::vector<Texte> textes) : code_(code), textes_(std::move(textes)) {
    index_.reserve(textes_.size());
    for (std::size_t i = 0; i < textes_.size(); ++i) index_.emplace(textes_[i].cle, i);
}

const std::string* Langue::trouver(std::string_view cle) const {
    const auto it = index_.find(cle);
    return it == index_.end() ? nullptr : &textes_[it->second].texte;
}

// The language initialises the local static once even when several threads arrive together, and
// nothing alters it afterwards, so reading needs no lock.
const std::vector<Langue>& TXT() {
    static const std::vector<Langue> tables = [] {
        std::vector<Langue> l;
        l.emplace_back("fr", detail::textes_fr());
        l.emplace_back("en", detail::textes_en());
        return l;
    }();
    return tables;
}

void set_langue(std::string_view code) {
    const auto& tables = TXT();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].code() == code) {
            // Relaxed order is enough: the index is the only thing published, and the tables it
            // points into never change.
            courante.store(i, std::memory_order_relaxed);
            return;
        }
    }
}

std::string langue() { return std::string(TXT()[courante.load(std::memory_order_relaxed)].code()); }

QString t(std::string_view cle) { return QString::fromStdString(detail::choisir(TXT(), langue(), cle)); }

// An empty list returns the text with its "{}" left in, without the error that remplir raises.
QString t(std::string_view cle, const std::vector<Argument>& arguments) {
    const std::string texte = detail::choisir(TXT(), langue(), cle);
    if (arguments.empty()) return QString::fromStdString(texte);
    return QString::fromStdString(detail::remplir(texte, cle, arguments));
}

namespace detail {

// An empty text counts as missing in the current language, but not in French: a key whose French
// text is empty gives an empty result, not the key.
std::string choisir(const std::vector<Langue>& tables, std::string_view code, std::string_view cle) {
    const Langue* francais = nullptr;
    for (const Langue& l : tables) {
        if (l.code() == "fr") francais = &l;
        if (l.code() != code) continue;
        if (const std::string* texte = l.trouver(cle); texte != nullptr && !texte->empty()) return *texte;
    }
    if (francais != nullptr) {
        if (const std::string* texte = francais->trouver(cle)) return *texte;
    }
    return std::string(cle);
}

std::string remplir(std::string_view texte, std::string_view cle, const std::vector<Argument>& arguments) {
    std::string resultat;
    resultat.reserve(texte.size());
    std::size_t suivant = 0;
    std::size_t debut = 0;
    for (std::size_t pos = texte.find(EMPLACEMENT); pos != std::string_view::npos;
         pos = texte.find(EMPLACEMENT, debut)) {
        // Counts the placeholders for the message: those already filled, then those from here on.
        // For "{} / {} / {}" with one argument, n starts at 1 and ends at 3.
        if (suivant == arguments.size()) {
            std::size_t n = suivant;
            for (std::size_t p = pos; p != std::string_view::npos; p = texte.find(EMPLACEMENT, p + 2)) ++n;
            throw tam_config::Erreur("Texte « " + std::string(cle) + " » : " + std::to_string(n) +
                                     " emplacement(s) pour " + std::to_string(arguments.size()) + " argument(s)");
        }
        resultat.append(texte.substr(debut, pos - debut));
        resultat.append(arguments[suivant++].texte());
        debut = pos + EMPLACEMENT.size();
    }
    // Adds what follows the last placeholder, or the whole text when it has none.
    resultat.append(texte.substr(debut));
    return resultat;
}

} // namespace detail

} // namespace tam_i18n
