// The system's stream and device layer: the JACK layer's host API and devices first, then
// PortAudio's, under one numbering; each stream goes to the part that owns its devices.
#include "audio/systeme_audio.h"

#include "audio/couche.h"
#include "audio/couche_jack.h"
#include "audio/defauts_systeme.h"
#include "audio/portaudio.h"
#include "config/i18n.h"
#include "config/journal.h"
#include "plateforme/son_pactl.h"

#include <memory>

namespace tam_audio {

namespace {

std::optional<DefautSysteme> demander_au_serveur(bool entree) {
    const std::optional<tam_plateforme::PeripheriqueSon> p = tam_plateforme::peripherique_son_defaut(entree);
    if (!p) return std::nullopt;
    return DefautSysteme{p->nom, p->description};
}

// A stream and the part that opened it.
struct FluxSysteme {
    CoucheAudio* part;
    void* flux;
};

FluxSysteme& poignee(void* flux) { return *static_cast<FluxSysteme*>(flux); }

class CoucheSysteme final : public CoucheAudio {
public:
    CoucheSysteme() : defauts_(demander_au_serveur) {
        jack_.relire();
        suivre_portaudio();
        defauts_.demander();
    }

    bool serveur_joignable() override { return jack_.connecte(); }
    std::uint64_t version_appareils() override { return jack_.version_appareils(); }
    void relire_appareils() override { jack_.relire(); }
    void verifier_serveur() override { jack_.verifier_serveur(); }

    void rafraichir() override {
        jack_.relire();
        defauts_.demander();
        suivre_portaudio();
    }

    int nb_hotes() override { return jack_.nb_hotes() + nb_hotes_secours(); }

    HoteAudio hote(int index) override {
        const int j = jack_.nb_hotes();
        return index < j ? jack_.hote(index) : couche_secours().hote(index - j);
    }

    int nb_peripheriques() override { return jack_.nb_peripheriques() + nb_secours(); }

    PeripheriqueAudio peripherique(int index) override {
        const int j = jack_.nb_peripheriques();
        if (index < j) return jack_.peripherique(index);
        PeripheriqueAudio p = couche_secours().peripherique(index - j);
        p.hote += jack_.nb_hotes();
        return p;
    }

    std::optional<DefautSysteme> defaut_systeme(bool entree) override { return defauts_.lire(entree); }

    void* ouvrir_principal(const ParametresFlux& entree, const ParametresFlux& sortie, int blocksize,
                           Moteur& moteur) override {
        auto [part, e] = local(entree);
        auto [autre, s] = local(sortie);
        // One stream runs on one host API.
        if (part != autre) throw ErreurFlux(tam_i18n::t("audio_interfaces").toStdString());
        return garder(part, part->ouvrir_principal(e, s, blocksize, moteur));
    }

    void* ouvrir_casque(const ParametresFlux& sortie, int blocksize, Moteur& moteur) override {
        auto [part, s] = local(sortie);
        return garder(part, part->ouvrir_casque(s, blocksize, moteur));
    }

    void demarrer(void* flux) override { poignee(flux).part->demarrer(poignee(flux).flux); }

    void fermer(void* flux) noexcept override {
        std::unique_ptr<FluxSysteme> f(&poignee(flux));
        f->part->fermer(f->flux);
    }

    bool actif(void* flux) override { return poignee(flux).part->actif(poignee(flux).flux); }

    bool relier_micro(void* flux, bool relier) override {
        return poignee(flux).part->relier_micro(poignee(flux).flux, relier);
    }

    std::pair<double, double> latences(void* flux) override {
        return poignee(flux).part->latences(poignee(flux).flux);
    }

    BlocFlux bloc(void* flux) override { return poignee(flux).part->bloc(poignee(flux).flux); }

private:
    // PortAudio's part counts only once PortAudio runs (the unit's set-up starts it).
    static int nb_hotes_secours() { return portaudio_initialise() ? couche_secours().nb_hotes() : 0; }
    static int nb_secours() { return portaudio_initialise() ? couche_secours().nb_peripheriques() : 0; }

    // The part that owns device `p.peripherique`, and the parameters in its own numbering.
    std::pair<CoucheAudio*, ParametresFlux> local(ParametresFlux p) {
        const int j = jack_.nb_peripheriques();
        if (p.peripherique < j) return {&jack_, p};
        p.peripherique -= j;
        return {&couche_secours(), p};
    }

    static void* garder(CoucheAudio* part, void* flux) {
        try {
            return new FluxSysteme{part, flux};
        } catch (...) {
            part->fermer(flux);
            throw;
        }
    }

    // PortAudio serves only where the JACK layer reaches no server (ALSA, OSS): beside a server
    // its own JACK host would be a second client of the program in the server's graph, running
    // every cycle for nothing.
    void suivre_portaudio() {
        if (jack_.connecte()) {
            if (portaudio_initialise()) terminer_portaudio_si_sur();
            return;
        }
        if (portaudio_initialise()) {
            if (!terminer_portaudio_si_sur()) return;
        }
        initialiser_portaudio();
        // A server that came up during the initialisation met PortAudio's JACK host: PortAudio
        // leaves it at once, while that server is known to answer.
        if (portaudio_sur_jack()) terminer_portaudio();
    }

    // Terminates PortAudio unless its JACK host still holds a client (it could not be terminated
    // right after it met a server): that server may have gone since, and PortAudio would then
    // abort the process. It is left as it is, with one diagnostic line. True when PortAudio was
    // terminated.
    bool terminer_portaudio_si_sur() {
        if (portaudio_sur_jack()) {
            if (!gele_signale_) {
                gele_signale_ = true;
                tam_journal::diagnostic("Serveur audio perdu : les appareils ALSA et OSS ne seront relus qu'au prochain démarrage du programme.");
            }
            return false;
        }
        terminer_portaudio();
        return !portaudio_initialise();
    }

    CoucheJack jack_;
    DefautsSysteme defauts_;
    bool gele_signale_ = false;
};

// Never destroyed: its JACK client, left to the process's end, is the server's to drop (see
// couche_jack.h), and the exit handlers must not race the client's threads over it.
CoucheSysteme& systeme() {
    static CoucheSysteme* c = new CoucheSysteme;
    return *c;
}

} // namespace

CoucheAudio& couche_systeme() { return systeme(); }

void rafraichir_audio() { systeme().rafraichir(); }

} // namespace tam_audio
