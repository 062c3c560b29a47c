// The decoded-sound cache: decoded sounds kept in memory by sound file and file version, the least
// recently used forgotten first once their samples pass a byte limit; the last one stays, however
// large. Shared by the GUI thread and the preloader; decoding never happens under its lock.
#pragma once

#include "audio/son_decode.h"
#include "audio/son_fichier.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace tam_audio {

class Cache {
public:
    // (path, modification time in nanoseconds): a changed file gets a new key.
    using Cle = std::pair<std::string, std::int64_t>;
    // Decodes one file, raising on failure; `decoder` unless a test gives another.
    using Decodeur = std::function<Decode(const std::filesystem::path&)>;

    explicit Cache(std::size_t limite_mo = 400);
    Cache(std::size_t limite_mo, Decodeur decodeur);
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    static Cle _cle(const SonFichier& son);

    // The cached decoded sound of `son`, now the most recently used; none (and no change) when it
    // is not cached. Never decodes.
    Decode get(const SonFichier& son);
    // The decoded sound of `son`, decoded (outside the lock) and stored when missing. A decoding
    // failure reaches the caller and leaves the cache as it was.
    Decode obtenir(const SonFichier& son);

    // The limit in bytes (limite_mo × 1024 × 1024) and the bytes of samples held (frames × 4).
    std::size_t limite() const noexcept { return limite_; }
    std::size_t taille() const;
    std::size_t nombre() const;

private:
    using Entree = std::pair<Cle, Decode>;

    const std::size_t limite_;
    const Decodeur decodeur_;
    // Guards d, index_ and taille_, only for map and counter work.
    mutable std::mutex verrou;
    // Least recently used first.
    std::list<Entree> d;
    std::map<Cle, std::list<Entree>::iterator> index_;
    std::size_t taille_ = 0;
};

} // namespace tam_audio
