// The trial lists of the two streams. The primary host API is JACK; when its streams will not
// open, the same devices are looked for under the fallback host APIs "ALSA" and then "OSS" by
// their names, compared by their beginnings because back ends cut long device names.
#include "audio/couche.h"
#include "audio/moteur.h"
#include "config/texte.h"

#include <algorithm>

namespace tam_audio {

using tam_texte::contient;

namespace {

constexpr const char* SECOURS[] = {"ALSA", "OSS"};

} // namespace

std::vector<EssaiFlux> Moteur::_essais_flux(int micro, int sortie) {
    std::vector<EssaiFlux> essais{{micro, sortie, Latence::basse, std::nullopt},
                                  {micro, sortie, Latence::haute, std::nullopt}};
    // A fallback host API on which only one side is found gives no trial; fallbacks try the low
    // latency only.
    for (const char* nom : SECOURS) {
        const std::optional<int> m = _equivalent(micro, true, nom);
        const std::optional<int> s = _equivalent(sortie, false, nom);
        if (m && s) essais.push_back(EssaiFlux{*m, *s, Latence::basse, std::string(nom)});
    }
    return essais;
}

std::optional<int> Moteur::_equivalent(int index, bool entree, const std::string& nom_api) {
    CoucheAudio& c = couche();
    std::string nom;
    try {
        nom = tam_texte::minuscules(c.peripherique(index).nom);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::string debut = tam_texte::sous_texte(nom, 0, 24);
    const int n = c.nb_peripheriques();
    for (int i = 0; i < n; ++i) {
        PeripheriqueAudio p;
        std::string api;
        try {
            p = c.peripherique(i);
            api = c.hote(p.hote).nom;
        } catch (const std::exception&) {
            continue;
        }
        if (api != nom_api || (entree ? p.entrees : p.sorties) <= 0) continue;
        const std::string autre = tam_texte::minuscules(p.nom);
        if (contient(autre, debut) || contient(nom, tam_texte::sous_texte(autre, 0, 24))) return i;
    }
    return std::nullopt;
}

void* Moteur::_ouvrir_casque(int index) {
    CoucheAudio& c = couche();
    const PeripheriqueAudio casque = c.peripherique(index);
    // Without host-specific stream settings, the trials that differed only by them are one.
    std::vector<EssaiCasque> essais{{index, 2}};
    const int tous = std::max(2, casque.sorties);
    if (tous != 2) essais.push_back(EssaiCasque{index, tous});
    // The same headset under a fallback host API: its name's first 20 characters occur in the
    // other name (one way only), and every such device is a trial, in index order.
    const std::string debut = tam_texte::sous_texte(tam_texte::minuscules(casque.nom), 0, 20);
    const int n = c.nb_peripheriques();
    for (int i = 0; i < n; ++i) {
        if (i == index) continue;
        const PeripheriqueAudio p = c.peripherique(i);
        const std::string api = c.hote(p.hote).nom;
        if (p.sorties > 0 && (contient(api, "ALSA") || api == "OSS") && contient(tam_texte::minuscules(p.nom), debut))
            essais.push_back(EssaiCasque{i, 2});
    }

    std::string derniere;
    for (const EssaiCasque& essai : essais) {
        try {
            const double latence = (essai.peripherique == index ? casque : c.peripherique(essai.peripherique)).latence_basse_sortie;
            return c.ouvrir_casque(ParametresFlux{essai.peripherique, essai.canaux, latence}, blocksize, *this);
        } catch (const std::exception& e) {
            derniere = e.what();
        }
    }
    throw ErreurFlux(derniere);
}

} // namespace tam_audio
