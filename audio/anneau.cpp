// The ring buffer's copies: at most two contiguous pieces each way, under the buffer's own lock.
#include "audio/anneau.h"

#include "config/erreur.h"

#include <algorithm>
#include <cstring>

namespace tam_audio {

Anneau::Anneau(std::size_t capacite) : cap_(capacite) {
    if (capacite == 0) throw tam_config::Erreur("anneau sans capacité");
    // Two floats per frame; r, w and n count frames, so offsets into buf are doubled.
    buf.assign(capacite * 2, 0.0f);
}

void Anneau::ecrire(std::span<const float> bloc) {
    const std::size_t trames = bloc.size() / 2;
    const std::size_t k = std::min(trames, cap_);
    if (k == 0) return;
    const float* depart = bloc.data() + (trames - k) * 2;
    std::lock_guard<VerrouPrioritaire> garde(verrou);
    // Frames that fit before the end of the storage; the rest wrap to its start. With cap_ 8, w 6
    // and k 4, two go to slots 6 and 7, two to 0 and 1.
    const std::size_t premier = std::min(k, cap_ - w);
    std::memcpy(buf.data() + w * 2, depart, premier * 2 * sizeof(float));
    std::memcpy(buf.data(), depart + premier * 2, (k - premier) * 2 * sizeof(float));
    w = (w + k) % cap_;
    n += k;
    if (n > cap_) {
        // The n - cap_ oldest frames were just overwritten, so r skips them: from r 0, n 6, cap_
        // 8, writing 4 gives n 10 and r 2, equal to w.
        r = (r + n - cap_) % cap_;
        n = cap_;
    }
}

void Anneau::lire(std::span<float> sortie) {
    const std::size_t demande = sortie.size() / 2;
    // Silence goes in before the lock is taken, so a shortfall needs no work under it.
    std::fill(sortie.begin(), sortie.end(), 0.0f);
    std::lock_guard<VerrouPrioritaire> garde(verrou);
    const std::size_t k = std::min(demande, n);
    if (k == 0) return;
    const std::size_t premier = std::min(k, cap_ - r);
    std::memcpy(sortie.data(), buf.data() + r * 2, premier * 2 * sizeof(float));
    std::memcpy(sortie.data() + premier * 2, buf.data(), (k - premier) * 2 * sizeof(float));
    r = (r + k) % cap_;
    n -= k;
}

Anneau::Etat Anneau::etat() const {
    std::lock_guard<VerrouPrioritaire> garde(verrou);
    // r equals w both when empty and when full; n tells them apart.
    return {r, w, n};
}

} // namespace tam_audio
