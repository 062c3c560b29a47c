// Speed of the recovery after the sound server went away, and the engine lock's longest hold by the
// GUI thread. On a JACK server of its own (and with --pipewire on a PipeWire server of its own,
// PipeWire's whole session: PipeWire, WirePlumber, its PulseAudio layer), it plays into the cable,
// stops the server, starts it again after a delay that moves from round to round against the
// watchdog's ticks, and prints the time from the server's return (devices back) to the first mixed
// block heard on the cable. The watchdog is the main window's: a tick every 2 s, a reopening at the
// loss, then a look for the server at every tick while none answers (and a reopening at every
// second tick while the audio is down on a server that answers, or at the next tick when the
// devices changed; the server in use checked at every tick while the streams are closed). Then
// 1 000 plays and stops on a running engine, and the longest time one of them held the engine's
// lock.
//
//   bench_reprise [--pipewire]
#include "audio/bibliotheque_jack.h"
#include "audio/couche.h"
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"
#include "tests/harness/commande.h"
#include "tests/harness/pilote_clients_jack.h"
#include "tests/outils/dossier_temporaire.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace tam_audio;
using Horloge = std::chrono::steady_clock;

class SourceFixe : public SourceAudio {
public:
    double volume() const noexcept override { return 1.0; }
};

// The microphone (0.25) plus a playing sound (8192 / 32768 × gain_sons 0.8), on both channels.
constexpr float MELANGE = 0.25f + 0.25f * 0.8f;

double secondes(Horloge::duration d) { return std::chrono::duration<double>(d).count(); }

void pause(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// The sound server under test: started, stopped and started again in one folder.
class Serveur {
public:
    virtual ~Serveur() = default;
    virtual void demarrer() = 0;
    virtual void arreter() = 0;
    virtual const char* nom() const = 0;
    // The test devices of this server: a microphone, and a listener of what reaches the cable.
    virtual std::unique_ptr<tam_tests::ClientsJack> appareils() = 0;
};

class ServeurJack final : public Serveur {
public:
    ServeurJack() : nom_("tambrel-reprise-" + std::to_string(::getpid())), variable_("JACK_DEFAULT_SERVER", nom_) {}
    ~ServeurJack() override { arreter(); }
    void demarrer() override { script("demarrer"); }
    void arreter() override { script("arreter"); }
    const char* nom() const override { return "JACK"; }
    std::unique_ptr<tam_tests::ClientsJack> appareils() override {
        return std::make_unique<tam_tests::ClientsJack>(
            std::vector<std::string>{"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0.25"});
    }

private:
    void script(const char* action) {
        if (tam_tests::executer({"bash", SCRIPT_JACK, action, nom_, dossier_.chemin().string()}).code != 0)
            throw std::runtime_error(std::string("jack_serveur.sh ") + action);
    }
    tam_tests::DossierTemporaire dossier_;
    std::string nom_;
    tam_tests::Variable variable_;
};

// Runs inside the world of the PipeWire server that `dossier` holds (see main).
class ServeurPipeWire final : public Serveur {
public:
    explicit ServeurPipeWire(std::string dossier) : dossier_(std::move(dossier)) {}
    void demarrer() override { script("demarrer"); }
    void arreter() override { script("arreter"); }
    const char* nom() const override { return "PipeWire"; }
    std::unique_ptr<tam_tests::ClientsJack> appareils() override {
        auto a = std::make_unique<tam_tests::ClientsJack>(
            std::vector<std::string>{"--ecoute", "Ecoute cable", "2", "--micro", "Micro test", "0.25"});
        // What the cable's sink receives, through its monitor.
        a->relier("CABLE Input:monitor_FL", "Ecoute cable:in_1");
        a->relier("CABLE Input:monitor_FR", "Ecoute cable:in_2");
        return a;
    }
    const char* cable() const { return "Ecoute cable"; }

private:
    void script(const char* action) {
        if (tam_tests::executer({"bash", SCRIPT_PIPEWIRE, action, dossier_}).code != 0)
            throw std::runtime_error(std::string("pipewire_serveur.sh ") + action);
    }
    std::string dossier_;
};

// The engine as the main window runs it: its watchdog, and its reopening by device names.
class Fenetre {
public:
    Fenetre() : source_(std::make_shared<SourceFixe>()), son_(son_long()) {}
    Moteur m;

    void reouvrir() {
        m.arreter();
        rafraichir_audio();
        const ListeAppareils sorties = lister(false);
        m.demarrer(trouver(lister(true), "Micro test"), trouver(sorties, choix_auto_sortie(sorties)), std::nullopt);
        if (m.en_marche()) m.jouer(source_, son_);
        version_ = couche().version_appareils();
    }

    // One tick of the watchdog; true when the loss was seen at this tick. While no server answers,
    // each tick looks for one and the devices open as soon as one does.
    bool tic() {
        CoucheAudio& c = couche();
        // With the streams closed, the server in use is checked; one gone is followed at once.
        const bool joignable = c.serveur_joignable();
        if (!m.en_marche() && joignable) c.verifier_serveur();
        if (!m.en_marche() && joignable && !c.serveur_joignable()) {
            reouvrir();
            return false;
        }
        if (!m.en_marche() && !c.serveur_joignable()) {
            c.relire_appareils();
            if (c.serveur_joignable()) reouvrir();
            return false;
        }
        if (m.en_marche() && m.flux_bloque()) {
            reprise_ = true;
            essais_ = 0;
            reouvrir();
            return true;
        }
        if (reprise_) {
            if (m.en_marche() && !m.erreur) {
                if (m.rappels_recus()) reprise_ = false;
            } else if (++essais_ % 2 == 0 || (!m.en_marche() && c.version_appareils() != version_)) {
                reouvrir();
            }
        }
        return false;
    }

private:
    static Decode son_long() {
        return faire_decode(std::vector<std::int16_t>(static_cast<std::size_t>(SAMPLERATE) * 600 * 2, 8192));
    }
    Source source_;
    Decode son_;
    bool reprise_ = false;
    int essais_ = 0;
    std::uint64_t version_ = 0;
};

bool melange_au_bout(tam_tests::ClientsJack& a, const std::string& cable) {
    const std::vector<float> t = a.derniere_trame(cable);
    return t.size() == 2 && std::fabs(t[0] - MELANGE) < 1e-4f && std::fabs(t[1] - MELANGE) < 1e-4f;
}

// One round: the server stops during playback and comes back `retard` seconds after the loss was
// seen. Gives the time from its return to the first mixed block on the cable (negative: never).
double manche(Serveur& s, const std::string& cable, double retard) {
    auto appareils = s.appareils();
    Fenetre f;
    f.reouvrir();
    if (!f.m.en_marche()) throw std::runtime_error("le moteur ne démarre pas");
    while (!melange_au_bout(*appareils, cable)) pause(0.01);

    // The watchdog ticks on its own thread, every 2 s whatever happens, as the window's timer does;
    // the engine is touched there only.
    std::atomic<bool> fin{false}, perte_vue{false};
    std::thread veille([&] {
        auto prochain = Horloge::now() + std::chrono::seconds(2);
        while (!fin.load()) {
            std::this_thread::sleep_until(prochain);
            prochain += std::chrono::seconds(2);
            if (f.tic()) perte_vue.store(true);
        }
    });
    s.arreter();
    while (!perte_vue.load()) pause(0.01);
    appareils.reset();
    pause(retard);
    s.demarrer();
    appareils = s.appareils();
    const auto retour = Horloge::now();
    double duree = -1.0;
    while (Horloge::now() - retour < std::chrono::seconds(30)) {
        if (melange_au_bout(*appareils, cable)) {
            duree = secondes(Horloge::now() - retour);
            break;
        }
        pause(0.01);
    }
    fin.store(true);
    veille.join();
    return duree;
}

// The program's own part: from a reopening, once the server is back, to the first mixed block.
double reouverture(Serveur& s, const std::string& cable) {
    auto appareils = s.appareils();
    Fenetre f;
    f.reouvrir();
    while (!melange_au_bout(*appareils, cable)) pause(0.01);
    s.arreter();
    while (!f.m.flux_bloque()) pause(0.01);
    appareils.reset();
    s.demarrer();
    appareils = s.appareils();
    const auto debut = Horloge::now();
    f.reouvrir();
    while (!melange_au_bout(*appareils, cable)) {
        if (Horloge::now() - debut > std::chrono::seconds(30)) return -1.0;
        pause(0.001);
    }
    return secondes(Horloge::now() - debut);
}

// 1 000 plays and stops from this thread while the server's thread mixes, 16 sounds at once.
std::chrono::nanoseconds tenue(Serveur& s, const std::string& cable) {
    auto appareils = s.appareils();
    Fenetre f;
    f.reouvrir();
    if (!f.m.en_marche()) throw std::runtime_error("le moteur ne démarre pas");
    while (!melange_au_bout(*appareils, cable)) pause(0.01);
    const Decode son = faire_decode(std::vector<std::int16_t>(static_cast<std::size_t>(SAMPLERATE) * 2 * 2, 100));
    std::vector<Source> sources;
    for (int i = 0; i < 16; ++i) sources.push_back(std::make_shared<SourceFixe>());
    const auto avant = f.m.tenue_max();
    for (int i = 0; i < 1000; ++i) {
        const Source& src = sources[static_cast<std::size_t>(i) % sources.size()];
        if (i % 2 == 0) f.m.jouer(src, son);
        else f.m.retirer_source(sources[static_cast<std::size_t>(i * 7) % sources.size()].get());
        f.m.en_cours();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const auto apres = f.m.tenue_max();
    return std::max(avant, apres);
}

int mesurer(Serveur& s, const std::string& cable) {
    s.demarrer();
    std::printf("%s : du retour du serveur au premier bloc mixé dans le câble\n", s.nom());
    std::printf("%14s %12s\n", "retour après", "secondes");
    std::vector<double> durees;
    for (double retard : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5}) {
        const double d = manche(s, cable, retard);
        durees.push_back(d);
        std::printf("%12.1f s %12.2f\n", retard, d);
        std::fflush(stdout);
    }
    std::sort(durees.begin(), durees.end());
    std::printf("%14s %12.2f\n%14s %12.2f\n%14s %12.2f   (cible : 4 s au plus)\n", "min", durees.front(), "médiane",
                (durees[3] + durees[4]) / 2, "max", durees.back());
    std::printf("%s : d'une réouverture, le serveur revenu, au premier bloc mixé dans le câble : %.3f s\n", s.nom(),
                reouverture(s, cable));
    const auto t = tenue(s, cable);
    std::printf("%s : plus longue tenue du verrou du moteur par le fil de l'interface, 1 000 lectures et arrêts : "
                "%.1f µs (cible : 50 µs au plus)\n\n",
                s.nom(), static_cast<double>(t.count()) / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string_view option = argc > 1 ? argv[1] : "";
        if (option == "--pipewire") {
            // A PipeWire session of its own, whose world this program enters again, on PipeWire's
            // JACK library, to measure inside it.
            tam_tests::DossierTemporaire dossier;
            if (tam_tests::executer({"bash", SCRIPT_PIPEWIRE, "demarrer", dossier.chemin().string()}).code != 0)
                throw std::runtime_error("pipewire_serveur.sh demarrer");
            const tam_tests::Sortie r =
                tam_tests::executer({"bash", SCRIPT_PIPEWIRE, "lancer", dossier.chemin().string(),
                                     std::filesystem::read_symlink("/proc/self/exe").string(), "--dans-pipewire",
                                     dossier.chemin().string()});
            tam_tests::executer({"bash", SCRIPT_PIPEWIRE, "arreter", dossier.chemin().string()});
            std::fputs(r.texte.c_str(), stdout);
            return r.code;
        }
        if (option == "--dans-pipewire" && argc > 2) {
            if (!jack_de_pipewire()) throw std::runtime_error("la bibliothèque JACK n'est pas celle de PipeWire");
            ServeurPipeWire s(argv[2]);
            return mesurer(s, s.cable());
        }
        ServeurJack s;
        return mesurer(s, "CABLE Input");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reprise : %s\n", e.what());
        return 1;
    }
}
