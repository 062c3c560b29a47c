// The mouse filter process (see crochet_souris.h). The main thread reads the commands and blocks or
// frees the mouse through the platform's mouse block, whose reader thread adds what the mouse does
// to the totals; a sender thread writes the totals every 8 ms when they changed and watches the
// parent process.
#include "system/crochet_souris.h"

#include "config/ecriture.h"
#include "plateforme/affichage.h"
#include "plateforme/souris.h"
#include "system/premier_plan.h"
#include "system/souris_commun.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tam_systeme {

namespace {

using Totaux = std::array<std::int64_t, 6>;
using tam_plateforme::EvenementSouris;

constexpr auto PERIODE_TOTAUX = std::chrono::milliseconds(8);
// Above the normal priority, so that the mouse is served promptly while the game takes the
// processor; only a privileged process may raise it, and failing is no error.
constexpr int PRIORITE = -5;

std::mutex verrou_sortie;

// Writes one whole line and flushes it; when the parent has gone, the process ends here.
void ecrire(std::string_view ligne) {
    std::lock_guard<std::mutex> v(verrou_sortie);
    std::string texte(ligne);
    texte += '\n';
    if (tam_journal::ecrire_tout(STDOUT_FILENO, texte) != 0) ::_exit(0);
}

std::string_view sans_blancs(std::string_view ligne) {
    const std::size_t debut = ligne.find_first_not_of(BLANCS_LIGNE);
    if (debut == std::string_view::npos) return {};
    return ligne.substr(debut, ligne.find_last_not_of(BLANCS_LIGNE) - debut + 1);
}

struct Etat {
    std::mutex verrou;  // guards totaux and reste_molette
    Totaux totaux{};
    int reste_molette = 0;

    void proc(const EvenementSouris& e) {
        std::lock_guard<std::mutex> v(verrou);
        if (e.genre == EvenementSouris::Genre::mouvement) {
            totaux[0] += e.dx;
            totaux[1] += e.dy;
        } else if (const std::optional<ClicsBouton> c = trier_bouton(e.bouton, reste_molette)) {
            // Totals 2 to 5 count the clicks in the order of ClicSouris.
            totaux[2 + static_cast<std::size_t>(c->genre)] += c->nombre;
        }
    }

    Totaux copie() {
        std::lock_guard<std::mutex> v(verrou);
        return totaux;
    }
};

// Writes the totals when they changed, and ends the process when its parent has ended: the end of
// the input already says so, unless another process still holds the other end of the pipe.
class Envoi {
public:
    Envoi(Etat& etat, pid_t parent) : etat_(etat), parent_(parent), fil_([this] { boucle(); }) {}
    ~Envoi() {
        {
            std::lock_guard<std::mutex> v(verrou_);
            fin_ = true;
        }
        signal_.notify_all();
        fil_.join();
    }

private:
    void boucle() {
        std::optional<Totaux> dernier;
        std::unique_lock<std::mutex> v(verrou_);
        while (!signal_.wait_for(v, PERIODE_TOTAUX, [this] { return fin_; })) {
            if (::getppid() != parent_) ::_exit(0);
            const Totaux t = etat_.copie();
            if (t == dernier) continue;
            dernier = t;
            v.unlock();
            ecrire("m " + std::to_string(t[0]) + ' ' + std::to_string(t[1]) + ' ' + std::to_string(t[2]) + ' ' +
                   std::to_string(t[3]) + ' ' + std::to_string(t[4]) + ' ' + std::to_string(t[5]));
            v.lock();
        }
    }

    Etat& etat_;
    const pid_t parent_;
    std::mutex verrou_;
    std::condition_variable signal_;
    bool fin_ = false;
    std::thread fil_;
};

// The next command line of standard input, or none at its end or on a read error.
std::optional<std::string> lire_ligne(std::string& tampon) {
    for (;;) {
        if (const std::size_t fin = tampon.find('\n'); fin != std::string::npos) {
            std::string ligne = tampon.substr(0, fin);
            tampon.erase(0, fin + 1);
            return ligne;
        }
        char bloc[256];
        const ssize_t n = ::read(STDIN_FILENO, bloc, sizeof bloc);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (tampon.empty()) return std::nullopt;
            std::string ligne = std::move(tampon);
            tampon.clear();
            return ligne;
        }
        tampon.append(bloc, static_cast<std::size_t>(n));
    }
}

} // namespace

void serveur_crochet() {
    // A write to a closed pipe must fail with EPIPE (and end the process with status 0), not kill it.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t parent = ::getppid();
    if (!bureau_disponible()) return;
    // The display gone, the grab went with it: the filter has nothing left to block. It ends at
    // once, as it does when its parent has gone.
    tam_plateforme::sur_perte_affichage([] { ::_exit(0); });
    ::setpriority(PRIO_PROCESS, 0, PRIORITE);

    Etat etat;
    tam_plateforme::SaisieSouris saisie([&etat](const EvenementSouris& e) { etat.proc(e); });
    Envoi envoi(etat, parent);
    std::string tampon;
    while (const std::optional<std::string> ligne = lire_ligne(tampon)) {
        const std::string_view commande = sans_blancs(*ligne);
        if (commande == "on") {
            ecrire(saisie.demarrer() ? "ok" : "err");
        } else if (commande == "off") {
            saisie.arreter();
        } else if (commande == "quit") {
            break;
        }
    }
    saisie.arreter();
}

} // namespace tam_systeme
