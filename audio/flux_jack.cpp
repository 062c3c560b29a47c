// The JACK layer's streams (couche_jack.h): the client's own ports for each stream, their
// connections to the devices' ports, the process callback that runs the engine's callbacks on
// them, and the watch that tells a stream whose device went away.
//
// A stream is put in its place when it is opened and taken out when it is closed; the process
// callback runs what the places hold. A stream taken out is freed only once the callback has been
// seen outside its run, so that no callback reaches a stream, or the engine behind it, after
// `fermer` returned.
#include "audio/couche_jack.h"

#include "audio/bibliotheque_jack.h"
#include "audio/flux_jack.h"
#include "audio/moteur.h"
#include "config/i18n.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace tam_audio {

namespace {

// The longest wait for the process callback to leave its run; a callback never takes that long
// unless its thread is stuck, and the stream is then never freed.
constexpr auto ATTENTE_RAPPEL = std::chrono::seconds(1);
// How long a stream's new connections may take to show.
constexpr auto ATTENTE_LIAISONS = std::chrono::seconds(2);

float* tampon(jack_port_t* port, jack_nframes_t trames) {
    return static_cast<float*>(jack_port_get_buffer(port, trames));
}

std::string nom_port(jack_port_t* p) {
    const char* n = jack_port_name(p);
    return n != nullptr ? n : "";
}

} // namespace

void FluxJack::traiter(jack_nframes_t trames) noexcept {
    const bool en_marche = demarre.load(std::memory_order_acquire) && !fini.load(std::memory_order_relaxed);
    if (role == Role::principal) {
        const float* micro = tampon(ports[0], trames);
        float* gauche = tampon(ports[1], trames);
        float* droite = tampon(ports[2], trames);
        if (!en_marche) {
            std::fill_n(gauche, trames, 0.0f);
            std::fill_n(droite, trames, 0.0f);
            return;
        }
        // A server period longer than the engine's working blocks goes through in pieces.
        for (std::size_t debut = 0; debut < trames; debut += Moteur::TRAMES_MAX) {
            const std::size_t n = std::min<std::size_t>(trames - debut, Moteur::TRAMES_MAX);
            moteur->callback_principal(micro + debut, bloc.data(), n);
            for (std::size_t i = 0; i < n; ++i) {
                gauche[debut + i] = bloc[i * 2];
                droite[debut + i] = bloc[i * 2 + 1];
            }
        }
        return;
    }
    for (std::size_t k = 0; k < canaux; ++k) tampons[k] = tampon(ports[k], trames);
    // The frames filled so far; the rest of the cycle is silence.
    std::size_t fait = 0;
    while (en_marche && fait < trames) {
        const std::size_t n = std::min<std::size_t>(trames - fait, Moteur::TRAMES_MAX);
        if (!moteur->callback_casque(bloc.data(), n, canaux)) {
            // What the end of a stream is elsewhere: from now on the stream no longer runs.
            fini.store(true, std::memory_order_relaxed);
            break;
        }
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t k = 0; k < canaux; ++k) tampons[k][fait + i] = bloc[i * canaux + k];
        fait += n;
    }
    for (std::size_t k = 0; k < canaux; ++k) std::fill(tampons[k] + fait, tampons[k] + trames, 0.0f);
}

// Main streams first: the headset then hears this very cycle's mix through the ring buffer.
void CoucheJack::traiter(std::uint32_t trames) noexcept {
    dans_rappel_.store(true);
    for (const FluxJack::Role role : {FluxJack::Role::principal, FluxJack::Role::casque})
        for (auto& place : places_)
            if (FluxJack* f = place.load(); f != nullptr && f->role == role) f->traiter(trames);
    dans_rappel_.store(false);
}

void CoucheJack::verifier_pret() const {
    if (!connecte()) throw ErreurFlux(tam_i18n::t("jack_injoignable").toStdString());
    const std::uint32_t taux = notes_->taux.load();
    if (taux != static_cast<std::uint32_t>(SAMPLERATE))
        throw ErreurFlux(tam_i18n::t("jack_taux", taux, SAMPLERATE).toStdString());
}

FluxJack* CoucheJack::enregistrer(FluxJack* f) {
    // The ports first: a failure leaves nothing behind.
    const std::size_t n = f->cibles.size();
    for (std::size_t k = 0; k < n; ++k) {
        const bool entree = f->role == FluxJack::Role::principal && k == 0;
        const std::string nom = f->role == FluxJack::Role::casque ? "casque_" + std::to_string(k + 1)
                                : entree                          ? std::string("micro")
                                                                  : "cable_" + std::to_string(k);
        jack_port_t* p = jack_port_register(client_, nom.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                            entree ? JackPortIsInput : JackPortIsOutput, 0);
        if (p == nullptr) {
            for (jack_port_t* deja : f->ports) jack_port_unregister(client_, deja);
            f->ports.clear();
            throw ErreurFlux(tam_i18n::t("jack_port", nom).toStdString());
        }
        f->ports.push_back(p);
    }
    for (auto& place : places_) {
        FluxJack* libre = nullptr;
        if (place.compare_exchange_strong(libre, f)) return f;
    }
    for (jack_port_t* p : f->ports) jack_port_unregister(client_, p);
    throw ErreurFlux(tam_i18n::t("jack_trop").toStdString());
}

void* CoucheJack::ouvrir_principal(const ParametresFlux& entree, const ParametresFlux& sortie, int blocksize,
                                   Moteur& moteur) {
    demander_periode(blocksize);
    verifier_pret();
    const Appareil& micro = appareil(entree.peripherique);
    const Appareil& cable = appareil(sortie.peripherique);
    // No input channel: the microphone's port stays unconnected (JACK gives it silence).
    const bool avec_micro = entree.canaux == 1;
    if ((!avec_micro && entree.canaux != 0) || sortie.canaux != 2 || (avec_micro && micro.sorties.empty()) ||
        cable.entrees.size() < 2)
        throw ErreurFlux(tam_i18n::t("jack_canaux").toStdString());
    auto f = std::make_unique<FluxJack>();
    f->role = FluxJack::Role::principal;
    f->moteur = &moteur;
    f->micro = micro.sorties.empty() ? std::string() : micro.sorties[0];
    f->cibles = {avec_micro ? f->micro : std::string(), cable.entrees[0], cable.entrees[1]};
    f->bloc.assign(Moteur::TRAMES_MAX * 2, 0.0f);
    enregistrer(f.get());
    return f.release();
}

void* CoucheJack::ouvrir_casque(const ParametresFlux& sortie, int blocksize, Moteur& moteur) {
    demander_periode(blocksize);
    verifier_pret();
    const Appareil& casque = appareil(sortie.peripherique);
    if (sortie.canaux < 2 || static_cast<std::size_t>(sortie.canaux) > casque.entrees.size())
        throw ErreurFlux(tam_i18n::t("jack_canaux").toStdString());
    auto f = std::make_unique<FluxJack>();
    f->role = FluxJack::Role::casque;
    f->moteur = &moteur;
    f->canaux = static_cast<std::size_t>(sortie.canaux);
    f->cibles.assign(casque.entrees.begin(), casque.entrees.begin() + sortie.canaux);
    f->tampons.assign(f->canaux, nullptr);
    f->bloc.assign(Moteur::TRAMES_MAX * f->canaux, 0.0f);
    enregistrer(f.get());
    return f.release();
}

void CoucheJack::demarrer(void* flux) {
    auto* f = static_cast<FluxJack*>(flux);
    verifier_pret();
    if (f->orphelin) throw ErreurFlux(tam_i18n::t("jack_injoignable").toStdString());
    if (!active_) {
        if (jack_activate(client_) != 0) throw ErreurFlux(tam_i18n::t("jack_client").toStdString());
        active_ = true;
    }
    // The callback runs the stream from now on; its ports carry the engine's blocks before they
    // reach the device, never what their buffers held.
    f->demarre.store(true, std::memory_order_release);
    for (std::size_t k = 0; k < f->ports.size(); ++k) {
        if (f->cibles[k].empty()) continue;
        const std::string nous = nom_port(f->ports[k]);
        const bool entree = f->role == FluxJack::Role::principal && k == 0;
        const std::string& de = entree ? f->cibles[k] : nous;
        const std::string& vers = entree ? nous : f->cibles[k];
        const int r = jack_connect(client_, de.c_str(), vers.c_str());
        if (r != 0 && r != EEXIST) {
            f->demarre.store(false);
            for (jack_port_t* p : f->ports) jack_port_disconnect(client_, p);
            throw ErreurFlux(tam_i18n::t("jack_connexion", de, vers).toStdString());
        }
    }
    f->depart = std::chrono::steady_clock::now();
    f->vues = false;
}

void CoucheJack::fermer(void* flux) noexcept {
    auto* f = static_cast<FluxJack*>(flux);
    if (f == nullptr) return;
    if (f->orphelin) {
        delete f;
        return;
    }
    // Disconnected first: the device then never hears a block repeated while the stream ends.
    for (jack_port_t* p : f->ports) jack_port_disconnect(client_, p);
    for (auto& place : places_) {
        FluxJack* meme = f;
        place.compare_exchange_strong(meme, nullptr);
    }
    if (active_) {
        const auto limite = std::chrono::steady_clock::now() + ATTENTE_RAPPEL;
        while (dans_rappel_.load()) {
            if (std::chrono::steady_clock::now() > limite) return; // never freed: see ATTENTE_RAPPEL
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    for (jack_port_t* p : f->ports) jack_port_unregister(client_, p);
    delete f;
    // A client without streams leaves the server's graph: it costs the server nothing then.
    if (active_ && !ouverts()) {
        jack_deactivate(client_);
        active_ = false;
    }
}

bool CoucheJack::liaisons_intactes(const FluxJack& f) const {
    for (std::size_t k = 0; k < f.ports.size(); ++k)
        if (!f.cibles[k].empty() && jack_port_connected_to(f.ports[k], f.cibles[k].c_str()) == 0) return false;
    return true;
}

bool CoucheJack::actif(void* flux) {
    auto* f = static_cast<FluxJack*>(flux);
    if (!connecte() || f->orphelin) return false;
    if (!f->demarre.load() || f->fini.load()) return false;
    if (notes_->taux.load() != static_cast<std::uint32_t>(SAMPLERATE)) return false;
    // A device that went away took its ports and their connections with it. Once they were all
    // seen, looked at again only after the server said something changed.
    const std::uint64_t m = notes_->modifications.load();
    if (!f->debranche && (!f->vues || m != f->vu)) {
        f->vu = m;
        if (liaisons_intactes(*f)) f->vues = true;
        else if (f->vues || std::chrono::steady_clock::now() - f->depart > ATTENTE_LIAISONS) f->debranche = true;
    }
    return !f->debranche;
}

bool CoucheJack::relier_micro(void* flux, bool relier) {
    auto* f = static_cast<FluxJack*>(flux);
    if (!connecte() || f->orphelin || f->role != FluxJack::Role::principal || f->micro.empty()) return false;
    const std::string nous = nom_port(f->ports[0]);
    if (relier) {
        const int r = jack_connect(client_, f->micro.c_str(), nous.c_str());
        if (r != 0 && r != EEXIST) return false;
        f->cibles[0] = f->micro;
        // Its connection is looked for again, with the time a new one may take to show.
        f->vues = false;
        f->depart = std::chrono::steady_clock::now();
    } else {
        f->cibles[0].clear();
        jack_port_disconnect(client_, f->ports[0]);
    }
    return true;
}

double CoucheJack::latence(const std::string& nom, bool capture) const {
    jack_port_t* p = jack_port_by_name(client_, nom.c_str());
    if (p == nullptr) return 0.0;
    jack_latency_range_t r{};
    jack_port_get_latency_range(p, capture ? JackCaptureLatency : JackPlaybackLatency, &r);
    const std::uint32_t taux = notes_->taux.load();
    return taux != 0 ? r.max / static_cast<double>(taux) : 0.0;
}

std::pair<double, double> CoucheJack::latences(void* flux) {
    auto* f = static_cast<FluxJack*>(flux);
    if (!connecte() || f->orphelin) throw ErreurFlux(tam_i18n::t("jack_injoignable").toStdString());
    std::pair<double, double> ports{0.0, 0.0};
    for (std::size_t k = 0; k < f->cibles.size(); ++k) {
        if (f->cibles[k].empty()) continue;
        if (f->role == FluxJack::Role::principal && k == 0) ports.first = latence(f->cibles[k], true);
        else ports.second = std::max(ports.second, latence(f->cibles[k], false));
    }
    // A block waits one period on its way in and one on its way out, beside what the devices'
    // ports hold (nothing, on a virtual sink): the period the server runs at now, which PipeWire
    // may change once the stream is in its graph.
    const std::uint32_t taux = notes_->taux.load();
    const double periode = taux != 0 ? bloc(flux).trames / static_cast<double>(taux) : 0.0;
    return {periode + ports.first, periode + ports.second};
}

BlocFlux CoucheJack::bloc(void*) {
    // The server's period now; the callback's note when the client cannot be asked.
    const std::uint32_t periode = connecte() ? jack_get_buffer_size(client_) : notes_ != nullptr ? notes_->periode.load() : 0;
    return BlocFlux{jack_de_pipewire() ? BlocFlux::Source::pipewire : BlocFlux::Source::serveur_jack,
                    static_cast<int>(periode)};
}

} // namespace tam_audio
