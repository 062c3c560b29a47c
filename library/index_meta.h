// Hashed positions of the records of "meta". The settings map keeps its members in a vector and
// finds a key by a linear search; a scan or a save that touches every sound looks keys up through
// this index instead. Positions stay right as long as records are only appended or replaced
// through the index; a record reference is good until the next record is appended.
#pragma once

#include "config/reglages.h"

#include <string>
#include <unordered_map>

namespace tam_library {

class IndexMeta {
public:
    // `meta` is an object; it must not gain or lose members other than through this index while
    // the index is used.
    explicit IndexMeta(tam_config::Reglages& meta);

    // The record of `cle`, or null.
    tam_config::Reglages* trouver(const std::string& cle);
    // Stores `valeur` under `cle`: in place when the key exists, appended otherwise.
    void ranger(const std::string& cle, tam_config::Reglages valeur);
    // The record of `cle` as an object: a missing record is appended empty, and one that is not
    // an object (a hand-edited file) is replaced by an empty one.
    tam_config::Reglages& objet(const std::string& cle);

private:
    tam_config::Reglages::object_t& membres_;
    std::unordered_map<std::string, std::size_t> positions_;
};

} // namespace tam_library
