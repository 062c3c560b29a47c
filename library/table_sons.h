// The library's sounds by sound key, iterated in discovery order: a key keeps the place it got
// when first found, later keys are appended, vanished keys are removed.
#pragma once

#include "library/son.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tam_library {

class TableSons {
public:
    // The sound of `cle`, or null.
    PtrSon trouver(const std::string& cle) const;
    bool contient(const std::string& cle) const { return index_.count(cle) != 0; }

    // Appends the sound under its key; a sound already under that key is replaced in place.
    void ajouter(PtrSon son);
    // Removes the sounds of these keys, keeping the order of the others.
    void retirer(const std::unordered_set<std::string>& cles);

    std::size_t size() const { return ordre_.size(); }
    bool empty() const { return ordre_.empty(); }
    auto begin() const { return ordre_.cbegin(); }
    auto end() const { return ordre_.cend(); }
    const std::vector<PtrSon>& liste() const { return ordre_; }

private:
    std::vector<PtrSon> ordre_;
    std::unordered_map<std::string, PtrSon> index_;
};

} // namespace tam_library
