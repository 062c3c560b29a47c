// Opening and closing the engine's two streams and watching them: the main duplex stream
// (microphone in, cable out) through the trial list of essais.cpp, the optional headset output,
// the stall watch and the silent-microphone watch. GUI thread only; the callbacks run elsewhere.
#include "audio/couche.h"
#include "audio/moteur.h"
#include "config/i18n.h"

#include <cmath>
#include <exception>
#include <iterator>

namespace tam_audio {

namespace {

constexpr auto relache = std::memory_order_relaxed;

// Seconds as the whole milliseconds of `latence_ms`, cut toward zero.
int en_ms(double secondes) { return static_cast<int>(std::trunc(secondes * 1000.0)); }

ParametresFlux cote(const PeripheriqueAudio& p, int index, int canaux, bool entree, Latence l) {
    const bool basse = l == Latence::basse;
    const double latence = entree ? (basse ? p.latence_basse_entree : p.latence_haute_entree)
                                  : (basse ? p.latence_basse_sortie : p.latence_haute_sortie);
    return ParametresFlux{index, canaux, latence};
}

} // namespace

Moteur::~Moteur() { arreter(); }

bool Moteur::demarrer(std::optional<int> micro, std::optional<int> sortie, std::optional<int> casque) {
    arreter();
    erreur.reset();
    if (!micro) {
        erreur = ErreurMoteur{"no_mic", ""};
        return false;
    }
    if (!sortie) {
        erreur = ErreurMoteur{"no_cable", ""};
        return false;
    }
    // The callbacks' working blocks hold TRAMES_MAX frames: any larger block would be silence,
    // and the headset would abort at once, start after start.
    if (blocksize < 0 || static_cast<std::size_t>(blocksize) > TRAMES_MAX) {
        erreur = ErreurMoteur{"flux", tam_i18n::t("audio_bloc", blocksize, TRAMES_MAX).toStdString()};
        return false;
    }
    mode_secours.reset();
    frames_silence.store(0, relache);

    // Reading the device list may fail too; the user must then see why the audio did not start.
    std::vector<EssaiFlux> essais;
    try {
        essais = _essais_flux(*micro, *sortie);
    } catch (const std::exception& e) {
        erreur = ErreurMoteur{"flux", e.what()};
        return false;
    }

    CoucheAudio& c = couche();
    std::string derniere;
    for (const EssaiFlux& essai : essais) {
        void* f = nullptr;
        try {
            const ParametresFlux e = cote(c.peripherique(essai.entree), essai.entree, micro_ecarte ? 0 : 1, true, essai.latence);
            const ParametresFlux s = cote(c.peripherique(essai.sortie), essai.sortie, 2, false, essai.latence);
            f = c.ouvrir_principal(e, s, blocksize, *this);
            c.demarrer(f);
            mode_secours = essai.mode;
            flux = f;
            break;
        } catch (const std::exception& ex) {
            derniere = ex.what();
            if (f != nullptr) c.fermer(f);
        }
    }
    if (flux == nullptr) {
        erreur = ErreurMoteur{"flux", derniere};
        return false;
    }
    _debut_flux = horloge();
    dernier_rappel.store(_debut_flux, relache);
    // A layer that cannot tell gives one block each way, so the figure shown stays meaningful.
    latence_ms = _latence_lue().value_or(en_ms(2.0 * blocksize / SAMPLERATE));

    if (casque) {
        void* fc = nullptr;
        try {
            fc = _ouvrir_casque(*casque);
            c.demarrer(fc);
            flux_casque = fc;
            dernier_rappel_casque.store(horloge(), relache);
        } catch (const std::exception& ex) {
            if (fc != nullptr) c.fermer(fc);
            flux_casque = nullptr;
            erreur = ErreurMoteur{"casque", ex.what()};
        }
    }
    return true;
}

std::optional<int> Moteur::_latence_lue() {
    // A latency no stream can have (a back end's wrong report) counts as one block.
    const double bloc = static_cast<double>(blocksize) / SAMPLERATE;
    auto plausible = [bloc](double l) { return std::isfinite(l) && l >= 0.0 && l <= LATENCE_MAX ? l : bloc; };
    try {
        const auto [entree, sortie] = couche().latences(flux);
        return en_ms(plausible(entree) + plausible(sortie));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool Moteur::suivre_latence() {
    if (flux == nullptr) return false;
    const std::optional<int> lue = _latence_lue();
    if (!lue || *lue == latence_ms) return false;
    latence_ms = *lue;
    return true;
}

void Moteur::arreter() noexcept {
    CoucheAudio& c = couche();
    for (void** f : {&flux, &flux_casque}) {
        if (*f != nullptr) c.fermer(*f);
        *f = nullptr;
    }
    // Only now, with both streams closed, the lock; the removed entries are freed after it.
    try {
        _sous_verrou([&](std::vector<Lecture>& a_liberer) {
            std::move(lectures.begin(), lectures.end(), std::back_inserter(a_liberer));
            lectures.clear();
            std::move(locaux.begin(), locaux.end(), std::back_inserter(a_liberer));
            locaux.clear();
        });
    } catch (...) {
        // Only a failing lock or allocation can land here: the lists then stay as they are.
    }
}

bool Moteur::flux_bloque(double delai) {
    const double maintenant = horloge();
    CoucheAudio& c = couche();
    const std::pair<void*, const std::atomic<double>*> paires[] = {{flux, &dernier_rappel},
                                                                  {flux_casque, &dernier_rappel_casque}};
    for (const auto& [f, rappel] : paires) {
        if (f == nullptr) continue;
        bool actif = false;
        try {
            actif = c.actif(f);
        } catch (const std::exception&) {
        }
        if (!actif || maintenant - rappel->load(relache) > delai) return true;
    }
    return false;
}

BlocFlux Moteur::bloc_flux() {
    if (flux == nullptr) return {};
    try {
        return couche().bloc(flux);
    } catch (const std::exception&) {
        return {};
    }
}

bool Moteur::rappels_recus() const noexcept { return flux != nullptr && dernier_rappel.load(relache) > _debut_flux; }

bool Moteur::relier_micro(bool relier) {
    if (flux == nullptr) return false;
    bool fait = false;
    try {
        fait = couche().relier_micro(flux, relier);
    } catch (const std::exception&) {
    }
    if (!fait) return false;
    micro_ecarte = !relier;
    // The microphone's own silence is counted from now on.
    frames_silence.store(0, relache);
    if (relier) _debut_flux = horloge();
    return true;
}

bool Moteur::micro_silencieux() const noexcept {
    return flux != nullptr && !micro_ecarte && frames_silence.load(relache) > 5 * static_cast<std::int64_t>(SAMPLERATE);
}

} // namespace tam_audio
