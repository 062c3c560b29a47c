// The time that a player feels: from a sound hotkey pressed through XTEST to the first sample of
// that sound in "CABLE Input", the sound decoded already, on the JACK server that
// JACK_DEFAULT_SERVER names and the display that DISPLAY names (scripts/latence starts both).
// First without the game's push-to-talk key, then with one, where the delay comes first.
//   latence [appuis]   (50 by default)
// The program runs the application role itself, its window observed once shown; this program
// owns the cable and the microphone as JACK clients, and presses the keys through a keyboard
// service of its own.
#include "bench/wav_constant.h"
#include "app/application.h"
#include "app/fenetre/fenetre.h"
#include "app/unite.h"
#include "audio/decodage.h"
#include "plateforme/clavier.h"

#include <QMetaObject>

#include <jack/jack.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double BLOC_MS = 256.0 * 1000.0 / 48000.0;
constexpr int DELAI_PTT_MS = 150;

std::int64_t maintenant_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The cable: notes the monotonic time of the first cycle whose input holds a sample of the sound
// once armed, which is when the game, recording the cable, receives it.
struct Cable {
    jack_client_t* client = nullptr;
    jack_port_t* ports[2] = {};
    std::atomic<bool> arme{false};
    std::atomic<std::int64_t> recu_ns{0};

    static int traiter(jack_nframes_t n, void* arg) {
        auto* c = static_cast<Cable*>(arg);
        if (!c->arme.load(std::memory_order_acquire)) return 0;
        const std::int64_t t = maintenant_ns();
        for (jack_port_t* p : c->ports) {
            const auto* x = static_cast<const float*>(jack_port_get_buffer(p, n));
            for (jack_nframes_t i = 0; i < n; ++i) {
                if (std::abs(x[i]) > 0.01f) {
                    c->recu_ns.store(t, std::memory_order_relaxed);
                    c->arme.store(false, std::memory_order_release);
                    return 0;
                }
            }
        }
        return 0;
    }
};

// The microphone: silence, so that whatever reaches the cable is the sound.
int silence(jack_nframes_t n, void* arg) {
    auto* port = static_cast<jack_port_t*>(arg);
    std::fill_n(static_cast<float*>(jack_port_get_buffer(port, n)), n, 0.0f);
    return 0;
}

bool ouvrir_clients(Cable& cable, jack_client_t*& micro) {
    jack_status_t etat{};
    const auto options = static_cast<jack_options_t>(JackNoStartServer | JackUseExactName);
    cable.client = jack_client_open("CABLE Input", options, &etat);
    micro = jack_client_open("Micro test", options, &etat);
    if (cable.client == nullptr || micro == nullptr) return false;
    for (int k = 0; k < 2; ++k) {
        cable.ports[k] = jack_port_register(cable.client, k == 0 ? "in_1" : "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (cable.ports[k] == nullptr) return false;
    }
    jack_port_t* sortie = jack_port_register(micro, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    return sortie != nullptr && jack_set_process_callback(cable.client, Cable::traiter, &cable) == 0 &&
           jack_set_process_callback(micro, silence, sortie) == 0 && jack_activate(cable.client) == 0 &&
           jack_activate(micro) == 0;
}

struct Mesures {
    std::vector<double> ms;        // press to the first sample in the cable
    std::vector<double> mix_ms;    // press to the sound in the engine's mix (the window's part)
    int perdus = 0;
};

// `n` presses of the hotkey, each once the previous sound and its push-to-talk hold are over.
Mesures presser(tam_plateforme::Clavier& injecteur, tambrel::Fenetre& f, Cable& cable, int n, int pause_ms) {
    Mesures m;
    // Each press at another point of the server's cycle: a fixed pause after the previous sound
    // would press at the same point every time.
    std::mt19937 hasard(12345);
    std::uniform_int_distribution<int> decalage(0, static_cast<int>(BLOC_MS * 1000.0));
    for (int i = 0; i < n; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms) + std::chrono::microseconds(decalage(hasard)));
        cable.recu_ns.store(0);
        cable.arme.store(true, std::memory_order_release);
        const std::int64_t t0 = maintenant_ns();
        injecteur.appuyer("f8");
        injecteur.relacher("f8");
        std::int64_t mix = 0;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (cable.recu_ns.load() == 0 && std::chrono::steady_clock::now() < limite) {
            // The engine's play count is an atomic that the GUI thread sets in the same step.
            if (mix == 0 && f.moteur->actif()) mix = maintenant_ns();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        const std::int64_t t1 = cable.recu_ns.load();
        cable.arme.store(false);
        if (t1 == 0) {
            ++m.perdus;
            continue;
        }
        m.ms.push_back(static_cast<double>(t1 - t0) / 1e6);
        if (mix != 0) m.mix_ms.push_back(static_cast<double>(mix - t0) / 1e6);
    }
    return m;
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void imprimer(const char* titre, Mesures m, double retrait_ms) {
    if (m.ms.empty()) {
        std::printf("%s : aucune mesure (%d appuis sans son)\n", titre, m.perdus);
        return;
    }
    std::sort(m.ms.begin(), m.ms.end());
    const double milieu = mediane(m.ms);
    const double pire = m.ms.back();
    const double p90 = m.ms[std::min(m.ms.size() - 1, m.ms.size() * 9 / 10)];
    std::printf("%s : %zu appuis, médiane %.2f ms (%.2f blocs), 90e centile %.2f ms (%.2f blocs), pire %.2f ms (%.2f blocs), "
                "meilleur %.2f ms",
                titre, m.ms.size(), milieu, (milieu - retrait_ms) / BLOC_MS, p90, (p90 - retrait_ms) / BLOC_MS, pire,
                (pire - retrait_ms) / BLOC_MS, m.ms.front());
    if (retrait_ms > 0) std::printf(" ; au-delà du délai : médiane %.2f ms, pire %.2f ms", milieu - retrait_ms, pire - retrait_ms);
    if (!m.mix_ms.empty())
        std::printf(" ; dans le mélange après %.2f ms (médiane), pire %.2f ms", mediane(m.mix_ms),
                    *std::max_element(m.mix_ms.begin(), m.mix_ms.end()));
    if (m.perdus) std::printf(" ; %d appuis sans son", m.perdus);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const int appuis = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    if (!std::getenv("DISPLAY") || !std::getenv("JACK_DEFAULT_SERVER")) {
        std::fprintf(stderr, "DISPLAY et JACK_DEFAULT_SERVER doivent nommer l'affichage et le serveur (scripts/latence)\n");
        return 2;
    }
    char modele[] = "/tmp/tambrel-latence-XXXXXX";
    if (::mkdtemp(modele) == nullptr) return 1;
    const fs::path tmp = modele;
    const fs::path config = tmp / "config";
    const fs::path audio = tmp / "Documents" / "Tambrel" / "Audio" / "Cat";
    fs::create_directories(config / "Tambrel");
    fs::create_directories(audio);
    fs::create_directories(tmp / "run");
    ::chmod((tmp / "run").c_str(), 0700);
    ::setenv("HOME", tmp.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (tmp / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::setenv("PULSE_SERVER", ("unix:" + (tmp / "aucun").string()).c_str(), 1);
    // 100 ms of a constant quarter of full scale.
    tam_bench::ecrire_wav(audio / "son.wav", 4800, 8192);
    std::ofstream(config / "Tambrel" / "padboard_config.json")
        << R"({"micro": "Micro test", "ptt": null, "ptt_delai": )" << DELAI_PTT_MS
        << R"(, "ptt_demande": true, "meta": {"Cat/son.wav": {"touche": "f8"}}})";

    Cable cable;
    jack_client_t* micro = nullptr;
    if (!ouvrir_clients(cable, micro)) {
        std::fprintf(stderr, "clients JACK impossibles sur « %s »\n", std::getenv("JACK_DEFAULT_SERVER"));
        return 1;
    }
    auto injecteur = tam_plateforme::ouvrir_clavier();
    if (!injecteur) {
        std::fprintf(stderr, "pas de service de clavier sur %s\n", std::getenv("DISPLAY"));
        return 1;
    }
    tambrel::programme_filtre = TAMBREL;
    tam_audio::configurer_decodeur(TAMBREL);

    std::thread mesure;
    const int code = tambrel::role_application(1, argv, [&](tambrel::Fenetre& f) {
        if (!f.moteur->en_marche()) {
            std::fprintf(stderr, "l'audio ne démarre pas\n");
            QMetaObject::invokeMethod(&f, [&f] { f.close(); }, Qt::QueuedConnection);
            return;
        }
        const auto son = f.bib->sons.trouver("Cat/son.wav");
        f.vue = "Cat";
        f.liste_vue = {son};
        f.cache->obtenir(*son);
        mesure = std::thread([&f, &cable, &injecteur, appuis] {
            std::printf("blocs de 256 trames (%.2f ms), son de 100 ms déjà décodé\n", BLOC_MS);
            imprimer("sans touche PTT", presser(*injecteur, f, cable, appuis, 250), 0.0);
            QMetaObject::invokeMethod(&f, [&f] { f.cfg["ptt"] = "n"; }, Qt::BlockingQueuedConnection);
            imprimer("avec touche PTT (délai 150 ms)", presser(*injecteur, f, cable, appuis, 800), DELAI_PTT_MS);
            std::fflush(stdout);
            QMetaObject::invokeMethod(&f, [&f] { f.close(); }, Qt::QueuedConnection);
        });
    });
    if (mesure.joinable()) mesure.join();
    jack_client_close(cable.client);
    jack_client_close(micro);
    std::error_code e;
    fs::remove_all(tmp, e);
    return code;
}
