// Peak columns of a decoded sound (see pics_coupe.h): one pass over the frames, in 32-bit
// integers so that a sample of -32768 counts as 32768.
#include "widgets/editeur/pics_coupe.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tam_widgets {

PicsCoupe calculer_pics(const tam_audio::SonDecode& donnees, std::stop_token arret) {
    PicsCoupe r;
    const std::size_t n = donnees.frames();
    if (n == 0) return r;
    const std::size_t pas = std::max<std::size_t>(1, n / COLONNES_VISEES);
    const std::size_t colonnes = n / pas;
    const std::int16_t* s = donnees.donnees();
    std::vector<std::int32_t> valeurs(colonnes);
    std::int32_t m = 0;
    for (std::size_t c = 0; c < colonnes; ++c) {
        if (arret.stop_requested()) return r;
        std::int32_t v = 0;
        const std::int16_t* p = s + c * pas * 2;
        for (std::size_t k = 0; k < pas * 2; ++k) v = std::max(v, std::abs(static_cast<std::int32_t>(p[k])));
        valeurs[c] = v;
        m = std::max(m, v);
    }
    const double echelle = m == 0 ? 1.0 : static_cast<double>(m);
    r.crete = echelle / 32768.0;
    r.pics.resize(colonnes);
    for (std::size_t c = 0; c < colonnes; ++c) r.pics[c] = static_cast<float>(valeurs[c] / echelle);
    return r;
}

} // namespace tam_widgets
