// Line assembly of the journal's stream wrapper (see sortie.h).
#include "config/sortie.h"

#include "config/ecriture.h"
#include "config/journal.h"
#include "config/texte.h"

#include <unistd.h>

#include <cerrno>

namespace tam_journal {

_Sortie::_Sortie(int origine, bool tout_noter) : origine_(origine), tout_noter_(tout_noter) {}

std::size_t _Sortie::write(std::string_view s) {
    std::lock_guard verrou(verrou_);
    // A failed echo is ignored: the line is still considered for the journal.
    if (origine_ >= 0) ecrire_tout(origine_, s);
    _tampon.append(s);
    std::size_t debut = 0;
    for (std::size_t fin = _tampon.find('\n'); fin != std::string::npos; fin = _tampon.find('\n', debut)) {
        const std::string_view ligne(_tampon.data() + debut, fin - debut);
        debut = fin + 1;
        if (tam_texte::est_vide_ou_blanc(ligne)) continue;
        if (tout_noter_ || tam_texte::lstrip(ligne).starts_with("[!]")) noter(ligne);
    }
    _tampon.erase(0, debut);
    return s.size();
}

void _Sortie::flush() {
    // The echo goes straight to the descriptor, so nothing waits here; the pending partial line is
    // deliberately not noted.
}

} // namespace tam_journal
