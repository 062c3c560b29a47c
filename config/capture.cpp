// Pipes on descriptors 1 and 2, the reader thread and the handler of the signals that ask the
// program to end (see capture.h).
#include "config/capture.h"

#include "config/sortie.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace tam_journal::capture {

namespace {

// One stream sent through a pipe: `fd` is the process's descriptor (1 or 2), `lecture` the pipe's
// read end, `sortie` the wrapper that receives what comes out of it.
struct Flux {
    int fd;
    int lecture = -1;
    std::unique_ptr<_Sortie> sortie;
};

struct Etat {
    Flux flux[2] = {{1, -1, nullptr}, {2, -1, nullptr}};
    int reveil[2] = {-1, -1}; // the number of a signal that asks to end, or 's': stop
    std::thread lecteur;
    std::mutex verrou;
    std::function<void()> interruption;
    bool active = false;
};

// Never destroyed: the reader may still run while static objects are torn down at exit.
Etat* etat = nullptr;
std::mutex verrou_demarrage;

// Ctrl+C in a terminal, SIGTERM (kill, a task manager's "end", a session that closes) and SIGHUP
// (the terminal or the session gone) all ask for the same orderly end.
constexpr int SIGNAUX_DE_FIN[] = {SIGINT, SIGTERM, SIGHUP};

void sur_signal_de_fin(int numero) {
    const int sauve = errno;
    const char c = static_cast<char>(numero);
    [[maybe_unused]] const ssize_t n = ::write(etat->reveil[1], &c, 1);
    errno = sauve;
}

// Reads what the pipe holds now; false once its write ends are all closed.
bool vider(Flux& f) {
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::read(f.lecture, tampon, sizeof tampon);
        if (n > 0) {
            f.sortie->write(std::string_view(tampon, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0; // EAGAIN: empty for now; 0: no writer left
    }
}

void remettre_descripteurs() {
    std::fflush(nullptr);
    for (Flux& f : etat->flux) ::dup2(f.sortie->origine(), f.fd);
}

// The end that the signal itself gives, once what the pipes hold is written.
void quitter_sans_bruit(int numero) {
    for (Flux& f : etat->flux) vider(f);
    remettre_descripteurs();
    ::signal(numero, SIG_DFL);
    ::kill(::getpid(), numero);
    ::_exit(128 + numero);
}

void boucle() {
    bool ouvert[2] = {true, true};
    for (;;) {
        pollfd attente[3] = {{etat->reveil[0], POLLIN, 0},
                             {ouvert[0] ? etat->flux[0].lecture : -1, POLLIN, 0},
                             {ouvert[1] ? etat->flux[1].lecture : -1, POLLIN, 0}};
        if (::poll(attente, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int k = 0; k < 2; ++k) {
            if (ouvert[k] && (attente[k + 1].revents & (POLLIN | POLLHUP | POLLERR))) ouvert[k] = vider(etat->flux[k]);
        }
        if (attente[0].revents & POLLIN) {
            char c = 0;
            if (::read(etat->reveil[0], &c, 1) != 1) continue;
            if (c == 's') {
                for (Flux& f : etat->flux) vider(f);
                return;
            }
            std::function<void()> fonction;
            {
                std::lock_guard verrou(etat->verrou);
                fonction = etat->interruption;
            }
            const int numero = static_cast<unsigned char>(c);
            if (!fonction) quitter_sans_bruit(numero);
            try {
                fonction();
            } catch (...) {
                // a failing quit request must not end the reader; the same signal again ends the
                // process
                ::signal(numero, SIG_DFL);
            }
        }
    }
}

bool ouvrir_tube(Flux& f) {
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) return false;
    const int origine = ::fcntl(f.fd, F_DUPFD_CLOEXEC, 3);
    if (origine < 0 || ::dup2(tube[1], f.fd) < 0) {
        ::close(tube[0]);
        ::close(tube[1]);
        if (origine >= 0) ::close(origine);
        return false;
    }
    ::close(tube[1]);
    ::fcntl(tube[0], F_SETFL, ::fcntl(tube[0], F_GETFL) | O_NONBLOCK);
    f.lecture = tube[0];
    // Standard output keeps every line but the "[!] " ones out of the journal; standard error
    // keeps them all.
    f.sortie = std::make_unique<_Sortie>(origine, f.fd == 2);
    return true;
}

} // namespace

bool demarrer() {
    std::lock_guard verrou(verrou_demarrage);
    if (etat != nullptr) return etat->active;
    etat = new Etat;
    if (::pipe2(etat->reveil, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    std::fflush(nullptr);
    if (!ouvrir_tube(etat->flux[0])) return false;
    if (!ouvrir_tube(etat->flux[1])) {
        ::dup2(etat->flux[0].sortie->origine(), 1);
        return false;
    }
    // A pipe would make standard output fully buffered; diagnostic lines must arrive as they
    // are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    etat->active = true;
    etat->lecteur = std::thread(boucle);

    struct sigaction action {};
    action.sa_handler = sur_signal_de_fin;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int numero : SIGNAUX_DE_FIN) ::sigaction(numero, &action, nullptr);
    std::atexit([] { arreter(); });
    return true;
}

int erreur_d_origine() {
    if (etat == nullptr || !etat->active) return 2;
    return etat->flux[1].sortie->origine();
}

void definir_interruption(std::function<void()> fonction) {
    if (etat == nullptr) return;
    std::lock_guard verrou(etat->verrou);
    etat->interruption = std::move(fonction);
}

void arreter() noexcept {
    std::lock_guard verrou(verrou_demarrage);
    if (etat == nullptr || !etat->active) return;
    etat->active = false;
    remettre_descripteurs(); // our own write ends are closed now; children may still hold theirs
    const char c = 's';
    [[maybe_unused]] const ssize_t n = ::write(etat->reveil[1], &c, 1);
    if (etat->lecteur.joinable()) {
        if (etat->lecteur.get_id() == std::this_thread::get_id()) {
            etat->lecteur.detach();
        } else {
            etat->lecteur.join();
        }
    }
}

} // namespace tam_journal::capture
