// Hashed positions of the records of "meta" (see index_meta.h).
#include "library/index_meta.h"

namespace tam_library {

using tam_config::Reglages;

IndexMeta::IndexMeta(Reglages& meta) : membres_(meta.get_ref<Reglages::object_t&>()) {
    positions_.reserve(membres_.size());
    std::size_t i = 0;
    for (const auto& [cle, valeur] : membres_) positions_.try_emplace(cle, i++);
}

Reglages* IndexMeta::trouver(const std::string& cle) {
    const auto it = positions_.find(cle);
    return it == positions_.end() ? nullptr : &membres_.begin()[it->second].second;
}

void IndexMeta::ranger(const std::string& cle, Reglages valeur) {
    if (Reglages* r = trouver(cle)) {
        *r = std::move(valeur);
        return;
    }
    positions_.emplace(cle, membres_.size());
    // Appended to the vector directly: the map's own insertion would search it again.
    membres_.emplace_back(cle, std::move(valeur));
}

Reglages& IndexMeta::objet(const std::string& cle) {
    Reglages* r = trouver(cle);
    if (r == nullptr) {
        ranger(cle, Reglages::object());
        r = trouver(cle);
    } else if (!r->is_object()) {
        *r = Reglages::object();
    }
    return *r;
}

} // namespace tam_library
