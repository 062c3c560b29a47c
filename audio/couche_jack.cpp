// The JACK layer's client and its devices: opening the client on whatever server answers (a JACK
// server, or PipeWire's JACK layer), the snapshot of the other clients' audio ports that the
// device lists read, and the notifications that JACK's threads deliver. Streams: flux_jack.cpp.
#include "audio/couche_jack.h"

#include "audio/bibliotheque_jack.h"
#include "audio/flux_jack.h"
#include "audio/son_decode.h"
#include "config/i18n.h"
#include "plateforme/noeuds_pipewire.h"

#include <jack/jack.h>
#include <jack/session.h>
#include <jack/uuid.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace tam_audio {

struct CoucheJack::Rappels {
    // The notifications reach the client's notes, which outlive the layer when the client is
    // left to the process's end; the process callback reaches the layer, and never runs once the
    // client is deactivated.
    static Notes& notes(void* arg) { return *static_cast<Notes*>(arg); }

    // The server is gone: every call on this client fails from now on, quickly.
    static void perte(void* arg) noexcept {
        notes(arg).perdu.store(true);
        notes(arg).modifications.fetch_add(1);
    }
    static void arret(void* arg) noexcept { perte(arg); }
    static void arret_info(jack_status_t, const char*, void* arg) noexcept { perte(arg); }

    // A client, a port or a connection came or went: the streams look at their connections again.
    static void changement(void* arg) noexcept { notes(arg).modifications.fetch_add(1); }
    static void client(const char*, int, void* arg) noexcept { changement(arg); }
    static void port(jack_port_id_t, int, void* arg) noexcept { changement(arg); }
    static void liaison(jack_port_id_t, jack_port_id_t, int, void* arg) noexcept { changement(arg); }
    static int periode(jack_nframes_t trames, void* arg) noexcept {
        notes(arg).periode.store(trames);
        return 0;
    }
    static int taux(jack_nframes_t taux, void* arg) noexcept {
        notes(arg).taux.store(taux);
        changement(arg);
        return 0;
    }

    static int traiter(jack_nframes_t trames, void* arg) noexcept {
        static_cast<CoucheJack*>(arg)->traiter(trames);
        return 0;
    }
};

namespace {

void taire(const char*) {}

// Whether `port` is one of a sink's monitor ports ("monitor_FL"…).
bool est_moniteur(jack_port_t* port) {
    const char* court = jack_port_short_name(port);
    return court != nullptr && std::strncmp(court, "monitor_", 8) == 0;
}

// The name of the client that owns `port`: its full name without ":" and its short name (a
// client's name may itself hold a colon under PipeWire).
std::string client_du_port(jack_port_t* port, const char* nom) {
    const std::string complet = nom;
    const char* court = jack_port_short_name(port);
    const std::size_t n = court != nullptr ? std::strlen(court) : 0;
    if (n + 1 <= complet.size() && complet.compare(complet.size() - n, n, court) == 0 &&
        complet[complet.size() - n - 1] == ':')
        return complet.substr(0, complet.size() - n - 1);
    return complet.substr(0, complet.find(':'));
}

using tam_plateforme::GraphePipeWire;
using tam_plateforme::NoeudPipeWire;
using tam_plateforme::PortPipeWire;

// The serial that PipeWire's JACK layer carries in a client's or a port's identity: its low 32
// bits hold the serial plus one (bit 30 marks a sink's monitor shown as a client of its own).
std::optional<std::uint32_t> serie_jack(jack_uuid_t uuid) {
    const auto bas = static_cast<std::uint32_t>(uuid & 0xffffffffu) & ~(1u << 30);
    if (bas == 0) return std::nullopt;
    return bas - 1;
}

// Whether PipeWire's JACK layer could show node `n` under the client name `nom`: its description
// or its node name, maybe behind the program's name ("Firefox/…") or before a number that tells
// two nodes of one name apart.
bool nom_plausible(const NoeudPipeWire& n, const std::string& nom) {
    return (!n.description.empty() && nom.find(n.description) != std::string::npos) ||
           (!n.nom.empty() && nom.find(n.nom) != std::string::npos);
}

// The node that PipeWire's JACK layer shows as client `nom`: the one whose serial the client's
// identity carries, else the one of that very description or name.
const NoeudPipeWire* noeud_du_client(jack_client_t* c, const GraphePipeWire& g, const std::string& nom) {
    char* texte = jack_get_uuid_for_client_name(c, nom.c_str());
    jack_uuid_t uuid = 0;
    const bool lu = texte != nullptr && jack_uuid_parse(texte, &uuid) == 0;
    if (texte != nullptr) jack_free(texte);
    if (const std::optional<std::uint32_t> serie = lu ? serie_jack(uuid) : std::nullopt)
        for (const NoeudPipeWire& n : g.noeuds)
            if (n.serie == *serie && nom_plausible(n, nom)) return &n;
    for (const NoeudPipeWire& n : g.noeuds)
        if (n.description == nom || n.nom == nom) return &n;
    return nullptr;
}

// The node that `port` of client `client` belongs to. One JACK client may gather several nodes of
// one name (a loopback's source and its capture stream are both "Micro"): the port's own identity
// names its node; without it, the client's node.
const NoeudPipeWire* noeud_du_port(jack_client_t* c, const GraphePipeWire& g, jack_port_t* port, const std::string& client) {
    if (const std::optional<std::uint32_t> serie = serie_jack(jack_port_uuid(port)))
        for (const PortPipeWire& p : g.ports) {
            if (p.serie != *serie) continue;
            for (const NoeudPipeWire& n : g.noeuds)
                if (n.id == p.noeud && nom_plausible(n, client)) return &n;
            break;
        }
    return noeud_du_client(c, g, client);
}

// The serial of client `c`'s own node, from its own identity.
std::optional<std::uint32_t> serie_du_client(jack_client_t* c) {
    char* texte = jack_client_get_uuid(c);
    jack_uuid_t uuid = 0;
    const bool lu = texte != nullptr && jack_uuid_parse(texte, &uuid) == 0;
    if (texte != nullptr) jack_free(texte);
    return lu ? serie_jack(uuid) : std::nullopt;
}

// Whether graph `g` holds the node of serial `serie` as one of this process's.
bool a_le_noeud(const GraphePipeWire& g, const std::optional<std::uint32_t>& serie) {
    if (!serie) return false;
    for (const NoeudPipeWire& n : g.noeuds)
        if (n.serie == *serie && n.a_nous) return true;
    return false;
}

// Under PipeWire every node is a client: another program's stream (a voice chat's recording, a
// player) would be taken for a device, and so would the input of a source, whose sound comes back
// as the source's own: an automatic headset there feeds the program's sound into the microphone.
// A port counts only on the side of a device node that is not this program's.
bool cote_d_appareil(jack_client_t* c, const GraphePipeWire& g, jack_port_t* port, const std::string& client, bool sortie) {
    const NoeudPipeWire* n = noeud_du_port(c, g, port, client);
    if (n == nullptr || n->a_nous) return false;
    const tam_plateforme::SensAppareil sens = tam_plateforme::sens_appareil(n->classe);
    return sortie ? sens.enregistre : sens.joue;
}

} // namespace

CoucheJack::CoucheJack() {
    // JACK prints every failed connection ("Cannot connect to server socket"), which is how a
    // client learns that no server runs; the layer's own failures come back as results.
    jack_set_error_function(taire);
    jack_set_info_function(taire);
}

CoucheJack::~CoucheJack() {
    for (auto& place : places_)
        if (FluxJack* f = place.load()) fermer(f);
    if (connecte()) laisser_client();
    else fermer_client();
}

bool CoucheJack::connecte() const noexcept { return client_ != nullptr && !notes_->perdu.load(); }

std::uint64_t CoucheJack::pertes() const noexcept {
    return pertes_ + (client_ != nullptr && notes_->perdu.load() ? 1 : 0);
}

std::uint64_t CoucheJack::version_appareils() const noexcept {
    return (ouvertures_ << 32) + (notes_ != nullptr ? notes_->modifications.load() : 0);
}

std::string CoucheJack::nom_client() const {
    if (client_ == nullptr) return {};
    const char* nom = jack_get_client_name(client_);
    return nom != nullptr ? nom : "";
}

bool CoucheJack::ouverts() const noexcept {
    for (const auto& place : places_)
        if (place.load() != nullptr) return true;
    return false;
}

void CoucheJack::relire() noexcept {
    // Under PipeWire, the graph first: it tells a client that runs no stream that its server is
    // gone, and the devices from the other programs' streams.
    suivre_graphe();
    // A client whose server went away is closed whatever is open: JACK's library frees what its
    // clients share at the first client that fails to open after the loss, and a client closed
    // after that takes the process down. A live client stays, streams open or not: only the list
    // is read again.
    if (client_ != nullptr && notes_->perdu.load()) orpheliner();
    if (client_ == nullptr) {
        ouvrir_client();
        suivre_graphe();
    }
    appareils_.clear();
    avec_hote_ = false;
    if (!connecte()) return;
    try {
        lire_appareils();
        avec_hote_ = true;
    } catch (...) {
        // Out of memory while listing: no device rather than half a list.
        appareils_.clear();
    }
}

void CoucheJack::verifier_serveur() noexcept {
    // An active client hears of its server's end by itself.
    if (!active_) suivre_graphe();
}

void CoucheJack::suivre_graphe() noexcept {
    if (!connecte() || !jack_de_pipewire()) return;
    tam_plateforme::ReponsePipeWire r;
    try {
        r = tam_plateforme::graphe_pipewire();
    } catch (...) {
        return;
    }
    // The server that answers is no longer the client's: it restarted (its cookie changed, or it
    // knows no node of the client), or none answers at all.
    const bool autre_serveur =
        r.graphe && ((cookie_ && r.graphe->cookie != *cookie_) || !a_le_noeud(*r.graphe, serie_));
    if (r.aucun_serveur || autre_serveur) {
        // An active client is told by its server's end, and its process callback may be running
        // until then; a client that runs none is counted lost here.
        if (!active_) Rappels::perte(notes_);
        return;
    }
    // No answer in time: the graph read last stays.
    if (!r.graphe) return;
    try {
        cookie_ = r.graphe->cookie;
        graphe_ = std::make_unique<GraphePipeWire>(std::move(*r.graphe));
    } catch (...) {
        // Out of memory: the graph read last stays.
    }
}

void CoucheJack::ouvrir_client() noexcept {
    std::unique_ptr<Notes> notes;
    try {
        notes = std::make_unique<Notes>();
    } catch (...) {
        return;
    }
    jack_status_t etat{};
    // Never a server of our own: without a server (or PipeWire) there is simply no JACK host.
    jack_client_t* c = jack_client_open(NOM_CLIENT, JackNoStartServer, &etat);
    if (c == nullptr) return;
    notes->taux.store(jack_get_sample_rate(c));
    notes->periode.store(jack_get_buffer_size(c));
    // Both shutdown callbacks: JACK calls the one with the reason, PipeWire's JACK layer only the
    // other one.
    jack_on_shutdown(c, Rappels::arret, notes.get());
    jack_on_info_shutdown(c, Rappels::arret_info, notes.get());
    if (jack_set_process_callback(c, Rappels::traiter, this) != 0 ||
        jack_set_client_registration_callback(c, Rappels::client, notes.get()) != 0 ||
        jack_set_port_registration_callback(c, Rappels::port, notes.get()) != 0 ||
        jack_set_port_connect_callback(c, Rappels::liaison, notes.get()) != 0 ||
        jack_set_sample_rate_callback(c, Rappels::taux, notes.get()) != 0 ||
        jack_set_buffer_size_callback(c, Rappels::periode, notes.get()) != 0) {
        // Never activated and nothing on the server moves it yet: closing it now is safe.
        jack_client_close(c);
        return;
    }
    periode_demandee_ = periode_pipewire_demandee();
    serie_ = serie_du_client(c);
    client_ = c;
    notes_ = notes.release();
    active_ = false;
    ++ouvertures_;
}

void CoucheJack::demander_periode(int trames) noexcept {
    if (trames <= 0 || trames == periode_demandee_ || !connecte() || ouverts() || !jack_de_pipewire()) return;
    demander_periode_pipewire(trames);
    // PipeWire reads a client's request only when it opens: a new client asks for the new size.
    // The old one is closed once the server has finished with it (its streams just left the
    // graph, and the server moves the client's node a moment after that).
    attendre_repos();
    fermer_client();
    ouvrir_client();
}

void CoucheJack::attendre_repos() const noexcept {
    // Quiet: no notification for REPOS in a row, within LIMITE at the most.
    constexpr auto REPOS = std::chrono::milliseconds(150);
    constexpr auto LIMITE = std::chrono::seconds(1);
    const auto debut = std::chrono::steady_clock::now();
    auto calme = debut;
    std::uint64_t vu = notes_->modifications.load();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto maintenant = std::chrono::steady_clock::now();
        if (const std::uint64_t m = notes_->modifications.load(); m != vu) {
            vu = m;
            calme = maintenant;
        }
        if (maintenant - calme >= REPOS || maintenant - debut >= LIMITE) return;
    }
}

void CoucheJack::orpheliner() noexcept {
    // The server is gone, and with it the process callback: the streams leave their places (a new
    // client's callback must never meet them), their ports are forgotten, not unregistered, and
    // they only wait for their `fermer`.
    for (auto& place : places_)
        if (FluxJack* f = place.exchange(nullptr)) f->orphelin = true;
    ++pertes_;
    fermer_client();
}

void CoucheJack::fermer_client() noexcept {
    if (client_ == nullptr) return;
    // On a server that went away both calls fail at once; the client's memory is freed all the same.
    if (active_) jack_deactivate(client_);
    jack_client_close(client_);
    // No callback runs once the client is closed: its notes go with it.
    delete notes_;
    notes_ = nullptr;
    client_ = nullptr;
    active_ = false;
    oublier_serveur();
}

void CoucheJack::laisser_client() noexcept {
    // Streams closed; a deactivated client runs no process callback, and its notifications reach
    // only its own notes. Both stay reachable until the process ends.
    if (active_) jack_deactivate(client_);
    struct Laisse {
        jack_client_t* client;
        Notes* notes;
    };
    static std::vector<Laisse>* laisses = new std::vector<Laisse>;
    try {
        laisses->push_back(Laisse{client_, notes_});
    } catch (...) {
        // Out of memory: the client is lost to the leak checker, never closed all the same.
    }
    client_ = nullptr;
    notes_ = nullptr;
    active_ = false;
    oublier_serveur();
}

void CoucheJack::oublier_serveur() noexcept {
    serie_.reset();
    cookie_.reset();
    graphe_.reset();
}

void CoucheJack::lire_appareils() {
    const double taux = static_cast<double>(notes_->taux.load() != 0 ? notes_->taux.load() : SAMPLERATE);
    const std::unique_ptr<const char*, void (*)(const char**)> noms(
        jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, 0), [](const char** p) { jack_free(p); });
    if (!noms) return;
    // Under PipeWire only the graph tells a device from another program's stream: without one
    // (the server never answered in time), read again once, and without it still, no device.
    const bool pipewire = jack_de_pipewire();
    if (pipewire && !graphe_) suivre_graphe();
    if (pipewire && !graphe_) return;
    const GraphePipeWire* graphe = pipewire ? graphe_.get() : nullptr;
    for (const char** nom = noms.get(); *nom != nullptr; ++nom) {
        jack_port_t* port = jack_port_by_name(client_, *nom);
        if (port == nullptr || jack_port_is_mine(client_, port)) continue;
        const int drapeaux = jack_port_flags(port);
        // PipeWire gives each sink output ports "monitor_FL", "monitor_FR"… that carry what the
        // sink plays: what the user hears, never a microphone (an automatic choice would send it
        // to the game). A sink is an output device only.
        if ((drapeaux & JackPortIsOutput) != 0 && est_moniteur(port)) continue;
        const std::string client = client_du_port(port, *nom);
        if (graphe != nullptr && !cote_d_appareil(client_, *graphe, port, client, (drapeaux & JackPortIsOutput) != 0)) continue;
        // Devices in the order their first port is listed, as the server lists them.
        Appareil* a = nullptr;
        for (Appareil& existant : appareils_)
            if (existant.nom == client) a = &existant;
        if (a == nullptr) a = &appareils_.emplace_back(Appareil{client, {}, {}, 0.0, 0.0});
        jack_latency_range_t r{};
        if ((drapeaux & JackPortIsOutput) != 0) {
            if (a->sorties.empty()) {
                jack_port_get_latency_range(port, JackCaptureLatency, &r);
                a->latence_capture = r.max / taux;
            }
            a->sorties.emplace_back(*nom);
        } else if ((drapeaux & JackPortIsInput) != 0) {
            if (a->entrees.empty()) {
                jack_port_get_latency_range(port, JackPlaybackLatency, &r);
                a->latence_lecture = r.max / taux;
            }
            a->entrees.emplace_back(*nom);
        }
    }
}

int CoucheJack::nb_hotes() { return avec_hote_ ? 1 : 0; }

HoteAudio CoucheJack::hote(int index) {
    if (index != 0 || !avec_hote_) throw ErreurFlux(tam_i18n::t("audio_hote_inconnu").toStdString());
    return HoteAudio{NOM_HOTE};
}

int CoucheJack::nb_peripheriques() { return static_cast<int>(appareils_.size()); }

const CoucheJack::Appareil& CoucheJack::appareil(int index) const {
    if (index < 0 || index >= static_cast<int>(appareils_.size())) throw ErreurFlux(tam_i18n::t("audio_inconnu").toStdString());
    return appareils_[static_cast<std::size_t>(index)];
}

PeripheriqueAudio CoucheJack::peripherique(int index) {
    const Appareil& a = appareil(index);
    PeripheriqueAudio p;
    p.nom = a.nom;
    p.hote = 0;
    p.entrees = static_cast<int>(a.sorties.size());
    p.sorties = static_cast<int>(a.entrees.size());
    // A JACK port has one latency: the low and the high are the same.
    p.latence_basse_entree = p.latence_haute_entree = a.latence_capture;
    p.latence_basse_sortie = p.latence_haute_sortie = a.latence_lecture;
    return p;
}

std::optional<DefautSysteme> CoucheJack::defaut_systeme(bool) { return std::nullopt; }

} // namespace tam_audio
