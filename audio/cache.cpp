// The cache's map work: a list in order of use with an index by key, and the byte count of the
// samples held. Evicted sounds stay valid for whoever still holds them (play entries, previews).
#include "audio/cache.h"

#include "audio/decodage.h"

namespace tam_audio {

Cache::Cache(std::size_t limite_mo) : Cache(limite_mo, [](const std::filesystem::path& p) { return decoder(p); }) {}

Cache::Cache(std::size_t limite_mo, Decodeur decodeur)
    : limite_(limite_mo * 1024 * 1024), decodeur_(std::move(decodeur)) {}

Cache::Cle Cache::_cle(const SonFichier& son) { return Cle{son.chemin(), son.mtime()}; }

Decode Cache::get(const SonFichier& son) {
    const Cle cle = _cle(son);
    std::lock_guard<std::mutex> garde(verrou);
    const auto it = index_.find(cle);
    if (it == index_.end()) return nullptr;
    d.splice(d.end(), d, it->second);
    return it->second->second;
}

Decode Cache::obtenir(const SonFichier& son) {
    if (Decode deja = get(son)) return deja;
    Decode nouveau = decodeur_(son.chemin());
    // Forgotten entries are released after the lock: the last holder frees their samples.
    std::list<Entree> oublies;
    Decode doublon;
    {
        const Cle cle = _cle(son);
        std::lock_guard<std::mutex> garde(verrou);
        // Another thread may have stored the same sound meanwhile: its entry stays where it is and
        // is the one returned, so that one file is never held twice.
        if (const auto deja = index_.find(cle); deja != index_.end()) {
            doublon = std::exchange(nouveau, deja->second->second);
        } else {
            d.emplace_back(cle, nouveau);
            try {
                index_.emplace(cle, std::prev(d.end()));
            } catch (...) {
                d.pop_back();
                throw;
            }
            taille_ += nouveau->octets();
        }
        while (taille_ > limite_ && d.size() > 1) {
            taille_ -= d.front().second->octets();
            index_.erase(d.front().first);
            oublies.splice(oublies.end(), d, d.begin());
        }
    }
    return nouveau;
}

std::size_t Cache::taille() const {
    std::lock_guard<std::mutex> garde(verrou);
    return taille_;
}

std::size_t Cache::nombre() const {
    std::lock_guard<std::mutex> garde(verrou);
    return d.size();
}

} // namespace tam_audio
