// The ordered table of sounds (see table_sons.h).
#include "library/table_sons.h"

#include <algorithm>

namespace tam_library {

PtrSon TableSons::trouver(const std::string& cle) const {
    const auto it = index_.find(cle);
    return it == index_.end() ? nullptr : it->second;
}

void TableSons::ajouter(PtrSon son) {
    const auto [it, nouveau] = index_.try_emplace(son->cle, son);
    if (nouveau) {
        ordre_.push_back(std::move(son));
        return;
    }
    // The index still holds the old pointer here, and that pointer is how the sound's place in the
    // list is found, so the list must be updated before the index entry is overwritten.
    std::replace(ordre_.begin(), ordre_.end(), it->second, son);
    it->second = std::move(son);
}

void TableSons::retirer(const std::unordered_set<std::string>& cles) {
    if (cles.empty()) return;
    // Keys absent from the table are ignored by both steps.
    std::erase_if(ordre_, [&](const PtrSon& s) { return cles.count(s->cle) != 0; });
    for (const auto& cle : cles) index_.erase(cle);
}

} // namespace tam_library
