// Reading the server's nodes and ports: one connection of its own, the registry's globals up to a round
// trip with the server (which it answers once every global known at the start has been sent),
// then the connection is closed. Clients are read for their process: a node is this process's
// when its client's process id, which the server itself notes, is this process's.
#include "plateforme/noeuds_pipewire.h"

#include <pipewire/pipewire.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace tam_plateforme {

namespace {

// How long the server may take to answer: a server that does not answer in that time is no server.
constexpr long DELAI_NS = 1'000'000'000;

std::string valeur(const spa_dict* props, const char* cle) {
    const char* v = spa_dict_lookup(props, cle);
    return v != nullptr ? v : "";
}

// The number in property `cle`; `sinon` without it.
std::uint32_t nombre(const spa_dict* props, const char* cle, std::uint32_t sinon) {
    const char* v = spa_dict_lookup(props, cle);
    return v != nullptr && *v != '\0' ? static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10)) : sinon;
}

struct Lecture {
    pw_main_loop* boucle = nullptr;
    int attente = 0;
    bool fini = false;
    bool rate = false;
    GraphePipeWire graphe;
    std::vector<std::uint32_t> clients_des_noeuds; // beside `noeuds`: each node's client id
    std::map<std::uint32_t, bool> clients_a_nous;  // client id → its process is this one
};

Lecture& lecture(void* data) { return *static_cast<Lecture*>(data); }

void global(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t, const spa_dict* props) {
    Lecture& l = lecture(data);
    if (props == nullptr || type == nullptr) return;
    try {
        if (std::strcmp(type, PW_TYPE_INTERFACE_Client) == 0) {
            const std::string pid = valeur(props, PW_KEY_SEC_PID);
            l.clients_a_nous[id] = !pid.empty() && std::strtol(pid.c_str(), nullptr, 10) == ::getpid();
        } else if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
            NoeudPipeWire n;
            n.id = id;
            n.serie = nombre(props, PW_KEY_OBJECT_SERIAL, SPA_ID_INVALID);
            n.classe = valeur(props, PW_KEY_MEDIA_CLASS);
            n.nom = valeur(props, PW_KEY_NODE_NAME);
            n.description = valeur(props, PW_KEY_NODE_DESCRIPTION);
            l.clients_des_noeuds.push_back(nombre(props, PW_KEY_CLIENT_ID, SPA_ID_INVALID));
            l.graphe.noeuds.push_back(std::move(n));
        } else if (std::strcmp(type, PW_TYPE_INTERFACE_Port) == 0) {
            l.graphe.ports.push_back(
                PortPipeWire{nombre(props, PW_KEY_OBJECT_SERIAL, SPA_ID_INVALID), nombre(props, PW_KEY_NODE_ID, SPA_ID_INVALID)});
        }
    } catch (...) {
        // Out of memory inside the library's callback: no answer rather than half of one.
        l.rate = true;
        pw_main_loop_quit(l.boucle);
    }
}

void info(void* data, const pw_core_info* i) {
    if (i != nullptr) lecture(data).graphe.cookie = i->cookie;
}

void fait(void* data, std::uint32_t id, int seq) {
    Lecture& l = lecture(data);
    if (id != PW_ID_CORE || seq != l.attente) return;
    l.fini = true;
    pw_main_loop_quit(l.boucle);
}

void erreur(void* data, std::uint32_t id, int, int, const char*) {
    Lecture& l = lecture(data);
    if (id != PW_ID_CORE) return;
    l.rate = true;
    pw_main_loop_quit(l.boucle);
}

void trop_tard(void* data, std::uint64_t) {
    Lecture& l = lecture(data);
    l.rate = true;
    pw_main_loop_quit(l.boucle);
}

const pw_registry_events EVENEMENTS_REGISTRE = {
    .version = PW_VERSION_REGISTRY_EVENTS,
    .global = global,
    .global_remove = nullptr,
};

pw_core_events evenements_coeur() {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.info = info;
    e.done = fait;
    e.error = erreur;
    return e;
}

} // namespace

ReponsePipeWire graphe_pipewire() {
    static std::once_flag initialise;
    std::call_once(initialise, [] { pw_init(nullptr, nullptr); });

    Lecture l;
    const std::unique_ptr<pw_main_loop, void (*)(pw_main_loop*)> boucle(pw_main_loop_new(nullptr), pw_main_loop_destroy);
    if (!boucle) return {};
    l.boucle = boucle.get();
    pw_loop* tour = pw_main_loop_get_loop(boucle.get());
    const std::unique_ptr<pw_context, void (*)(pw_context*)> contexte(pw_context_new(tour, nullptr, 0), pw_context_destroy);
    if (!contexte) return {};
    // No server there: the connection fails at once (PipeWire says "host down" when no socket
    // answers; a socket left behind refuses).
    errno = 0;
    const std::unique_ptr<pw_core, int (*)(pw_core*)> coeur(pw_context_connect(contexte.get(), nullptr, 0), pw_core_disconnect);
    if (!coeur) {
        const int e = errno;
        return ReponsePipeWire{e == EHOSTDOWN || e == ECONNREFUSED || e == ENOENT, std::nullopt};
    }

    const pw_core_events ev_coeur = evenements_coeur();
    spa_hook ecoute_coeur{};
    pw_core_add_listener(coeur.get(), &ecoute_coeur, &ev_coeur, &l);
    pw_registry* registre = pw_core_get_registry(coeur.get(), PW_VERSION_REGISTRY, 0);
    if (registre == nullptr) {
        spa_hook_remove(&ecoute_coeur);
        return {};
    }
    spa_hook ecoute_registre{};
    pw_registry_add_listener(registre, &ecoute_registre, &EVENEMENTS_REGISTRE, &l);
    l.attente = pw_core_sync(coeur.get(), PW_ID_CORE, 0);

    spa_source* minuteur = pw_loop_add_timer(tour, trop_tard, &l);
    if (minuteur != nullptr) {
        timespec delai{DELAI_NS / 1'000'000'000, DELAI_NS % 1'000'000'000};
        pw_loop_update_timer(tour, minuteur, &delai, nullptr, false);
        pw_main_loop_run(boucle.get());
        pw_loop_destroy_source(tour, minuteur);
    }

    spa_hook_remove(&ecoute_registre);
    spa_hook_remove(&ecoute_coeur);
    pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registre));
    if (!l.fini || l.rate) return {};

    for (std::size_t i = 0; i < l.graphe.noeuds.size(); ++i) {
        const auto client = l.clients_a_nous.find(l.clients_des_noeuds[i]);
        l.graphe.noeuds[i].a_nous = client != l.clients_a_nous.end() && client->second;
    }
    return ReponsePipeWire{false, std::move(l.graphe)};
}

SensAppareil sens_appareil(const std::string& classe) {
    if (classe == "Audio/Sink") return {false, true};
    if (classe == "Audio/Source" || classe == "Audio/Source/Virtual") return {true, false};
    if (classe == "Audio/Duplex") return {true, true};
    return {};
}

} // namespace tam_plateforme
