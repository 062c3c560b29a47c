// A sound's samples cut to its trim, cut once per trim and kept for the next plays. The kept cuts
// are bounded by count and by bytes (outside the decoded-sound cache's own limit, a few long
// trimmed sounds would otherwise hold gigabytes); past either bound they are forgotten whole.
#include "app/fenetre/fenetre.h"

#include "audio/extrait.h"

namespace tambrel {

tam_audio::Decode Fenetre::donnees_coupees(const tam_library::Son& s, const tam_audio::Decode& donnees) {
    if (!s.debut && !s.fin) return donnees;
    CleCoupe cle{s.chemin(), s.mtime(), s.debut, s.fin};
    if (!_cache_coupes) _cache_coupes.emplace();
    if (const auto it = _cache_coupes->d.find(cle); it != _cache_coupes->d.end()) return it->second;
    tam_audio::Decode coupe = tam_audio::extrait(donnees, s.debut, s.fin);
    if (_cache_coupes->d.size() > MAX_COUPES || _cache_coupes->octets + coupe->octets() > _limite_coupes) {
        _cache_coupes->d.clear();
        _cache_coupes->octets = 0;
    }
    _cache_coupes->d.emplace(std::move(cle), coupe);
    _cache_coupes->octets += coupe->octets();
    return coupe;
}

} // namespace tambrel
