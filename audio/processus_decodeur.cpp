// The decoder process seen from the program (see processus_decodeur.h): starting it with its
// socket and its error stream, the exchange for one file under the time limit, the watch of its
// memory while it decodes, the reading of why it ended, and its messages brought to the journal.
#include "audio/processus_decodeur.h"

#include "audio/protocole_decodage.h"
#include "plateforme/dossiers_systeme.h"
#include "config/journal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tam_audio {

namespace {

using namespace std::chrono_literals;

// How often the decoder process's memory is looked at while the program waits for it.
constexpr auto PERIODE_SURVEILLANCE = 20ms;
// A decoder process that does not say it is ready within this time (or the file's time limit,
// when shorter) is not one.
constexpr auto ATTENTE_DEMARRAGE = std::chrono::milliseconds(10000);
// What is kept of the messages of one file: its first line is what the journal gets.
constexpr std::size_t MESSAGES_MAX = 16384;
constexpr std::size_t LIGNE_MAX = 300;
// The files and first lines already in the journal; forgotten whole past this many.
constexpr std::size_t SIGNALES_MAX = 4096;

void fermer_fd(int& fd) noexcept {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::string texte_secondes(std::chrono::milliseconds duree) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%g s", static_cast<double>(duree.count()) / 1000.0);
    return texte;
}

// Why a decoder process ended, from its wait status.
std::string texte_fin(int statut) {
    char texte[96];
    if (WIFSIGNALED(statut)) {
        const int s = WTERMSIG(statut);
        if (const char* nom = ::sigabbrev_np(s)) std::snprintf(texte, sizeof texte, "signal SIG%s", nom);
        else std::snprintf(texte, sizeof texte, "signal %d", s);
    } else if (WIFEXITED(statut)) {
        std::snprintf(texte, sizeof texte, "code %d", WEXITSTATUS(statut));
    } else {
        std::snprintf(texte, sizeof texte, "cause inconnue");
    }
    return std::string("Le décodeur s'est arrêté sur ce fichier (") + texte + ")";
}

template <class T>
void ajouter(std::string& tampon, const T& valeur) {
    tampon.append(reinterpret_cast<const char*>(&valeur), sizeof valeur);
}

} // namespace

ProcessusDecodeur::ProcessusDecodeur(std::filesystem::path programme, LimitesDecodage limites)
    : programme_(std::move(programme)), limites_(limites) {}

ProcessusDecodeur::~ProcessusDecodeur() {
    arreter();
    fermer_fd(messages_fd_);
}

void ProcessusDecodeur::rediriger_erreurs(std::filesystem::path fichier) { erreurs_ = std::move(fichier); }

std::optional<pid_t> ProcessusDecodeur::pid() const {
    if (pid_ < 0) return std::nullopt;
    return pid_;
}

bool ProcessusDecodeur::vivant() {
    if (pid_ < 0) return false;
    int statut = 0;
    if (::waitpid(pid_, &statut, WNOHANG) == 0) return true;
    pid_ = -1;
    fermer_fd(socket_);
    return false;
}

// The wait status of the decoder process once it has ended, killing it after `delai`; the process
// is then forgotten. -1 when it was reaped elsewhere.
int ProcessusDecodeur::attendre_fin(std::chrono::milliseconds delai) noexcept {
    int statut = -1;
    if (pid_ < 0) return statut;
    const auto limite = std::chrono::steady_clock::now() + delai;
    for (;;) {
        const pid_t r = ::waitpid(pid_, &statut, WNOHANG);
        if (r == pid_) break;
        if (r < 0 && errno != EINTR) {
            statut = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= limite) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, &statut, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    pid_ = -1;
    fermer_fd(socket_);
    return statut;
}

void ProcessusDecodeur::arreter() noexcept {
    if (pid_ < 0) return;
    // Its end of the socket closing ends the decoder process between two files.
    fermer_fd(socket_);
    attendre_fin(1000ms);
}

// Kills the decoder process and raises `message` for the file.
void ProcessusDecodeur::echouer(const std::string& message) {
    if (pid_ >= 0) ::kill(pid_, SIGKILL);
    attendre_fin(1000ms);
    throw ErreurDecodage(message);
}

// The decoder process closed its side: raises why it ended.
void ProcessusDecodeur::echouer_fin() {
    // A process that crashed closes its socket as it ends: its status follows at once.
    const int statut = attendre_fin(2000ms);
    throw ErreurDecodage(statut == -1 ? std::string("Le décodeur s'est arrêté sur ce fichier") : texte_fin(statut));
}

void ProcessusDecodeur::demarrer(Instant fin) {
    if (std::getenv(VARIABLE_DECODEUR) != nullptr)
        throw ErreurDecodage("Décodeur impossible à lancer : un décodeur n'en lance pas d'autre");
    int paire[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0)
        throw ErreurDecodage("Décodeur impossible à lancer : " + std::error_code(errno, std::generic_category()).message());
    int enfant = paire[1];
    int erreur = 0;
    // Duplicating a descriptor onto itself would keep its close-on-exec flag.
    if (enfant == FD_DECODEUR) {
        enfant = ::fcntl(paire[1], F_DUPFD_CLOEXEC, FD_DECODEUR + 1);
        if (enfant < 0) erreur = errno;
        ::close(paire[1]);
    }

    // The decoder process gets this program's environment, marked so that it never starts another.
    const std::string marque = std::string(VARIABLE_DECODEUR) + "=1";
    std::vector<char*> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (std::strncmp(*e, marque.c_str(), std::strlen(VARIABLE_DECODEUR) + 1) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(marque.c_str()));
    env.push_back(nullptr);

    // Named after the program, so that ps and top show it as "tambrel --decodeur".
    const tam_plateforme::ProgrammeLance lance = tam_plateforme::programme_a_lancer(programme_);
    const std::string programme = lance.chemin.string();
    const std::string role(ARG_DECODEUR);
    char* arguments[] = {const_cast<char*>(lance.nom.c_str()), const_cast<char*>(role.c_str()), nullptr};
    const std::string erreurs = erreurs_ ? erreurs_->string() : std::string();
    // The error stream of the one before, read to its end, belongs to the file it failed on.
    lire_messages();
    fermer_fd(messages_fd_);
    int messages[2] = {-1, -1};
    if (!erreurs_ && erreur == 0) {
        if (::pipe2(messages, O_CLOEXEC) != 0) {
            erreur = errno;
        } else {
            ::fcntl(messages[0], F_SETFL, O_NONBLOCK);
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributs;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributs);
    // Standard input and output are not the exchange: what a library prints goes nowhere.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (erreurs_) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, erreurs.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    else if (messages[1] >= 0) posix_spawn_file_actions_adddup2(&actions, messages[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, enfant, FD_DECODEUR);
    // The decoder process starts with the default handling of every signal, whatever this one set.
    sigset_t tous, aucun;
    sigfillset(&tous);
    sigemptyset(&aucun);
    posix_spawnattr_setsigdefault(&attributs, &tous);
    posix_spawnattr_setsigmask(&attributs, &aucun);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    if (erreur == 0) erreur = ::posix_spawn(&pid, programme.c_str(), &actions, &attributs, arguments, env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributs);
    fermer_fd(enfant);
    fermer_fd(messages[1]);
    messages_fd_ = messages[0];
    if (erreur != 0) {
        ::close(paire[0]);
        throw ErreurDecodage("Décodeur impossible à lancer : " + std::error_code(erreur, std::generic_category()).message());
    }
    pid_ = pid;
    socket_ = paire[0];

    char type = 0;
    const Instant pret = std::chrono::steady_clock::now() + ATTENTE_DEMARRAGE;
    demarrage_ = pret < fin;
    recevoir(&type, 1, std::min(fin, pret), std::nullopt);
    demarrage_ = false;
    if (type == MSG_ERREUR) {
        std::uint32_t n = 0;
        recevoir(&n, sizeof n, fin, std::nullopt);
        std::string message(std::min(n, TAILLE_MAX_MESSAGE), '\0');
        recevoir(message.data(), message.size(), fin, std::nullopt);
        echouer(message);
    }
    std::uint32_t version = 0;
    if (type == MSG_PRET) recevoir(&version, sizeof version, fin, std::nullopt);
    if (type != MSG_PRET || version != VERSION_PROTOCOLE) echouer("Réponse illisible du décodeur");
}

// Reads exactly `n` bytes before `fin`, killing the decoder process on a time-out and when its
// resident memory passes `base` by more than the limit. For the `premiere` bytes of an answer,
// raises DemandeNonLue when the process ended without reading the request.
void ProcessusDecodeur::recevoir(void* donnees, std::size_t n, Instant fin, std::optional<std::uint64_t> base,
                                 bool premiere) {
    char* p = static_cast<char*>(donnees);
    while (n > 0) {
        const auto maintenant = std::chrono::steady_clock::now();
        if (maintenant >= fin) {
            if (demarrage_) echouer("Le décodeur n'a pas démarré");
            echouer("Décodage abandonné : plus de " + texte_secondes(limites_.duree));
        }
        if (base && maintenant >= prochaine_mesure_) {
            prochaine_mesure_ = maintenant + PERIODE_SURVEILLANCE;
            const std::optional<std::uint64_t> residente = memoire_processus(std::to_string(pid_), "VmRSS");
            if (residente && *residente > *base && *residente - *base > limites_.memoire)
                echouer(texte_limite_memoire(limites_.memoire));
        }
        const auto reste = std::chrono::ceil<std::chrono::milliseconds>(fin - maintenant);
        // Its error stream is read as it comes: a decoder process that prints a lot would
        // otherwise stop on a full pipe.
        pollfd attente[2] = {{socket_, POLLIN, 0}, {messages_fd_, POLLIN, 0}};
        const int r = ::poll(attente, 2, static_cast<int>(std::min<std::chrono::milliseconds>(reste, PERIODE_SURVEILLANCE).count()));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) echouer("Décodeur injoignable : " + std::error_code(errno, std::generic_category()).message());
        if (attente[1].revents != 0) lire_messages();
        if ((attente[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const ssize_t k = ::recv(socket_, p, n, 0);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // The socket says so when the process ended with the request still unread.
        if (k < 0 && errno == ECONNRESET && premiere) throw DemandeNonLue{};
        if (k <= 0) echouer_fin();
        p += k;
        n -= static_cast<std::size_t>(k);
    }
}

void ProcessusDecodeur::lire_messages() noexcept {
    char bloc[4096];
    while (messages_fd_ >= 0) {
        const ssize_t k = ::read(messages_fd_, bloc, sizeof bloc);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // The decoder process has ended (or the pipe broke): nothing more will come.
        if (k <= 0) {
            fermer_fd(messages_fd_);
            return;
        }
        if (messages_.size() < MESSAGES_MAX) {
            try {
                messages_.append(bloc, std::min(static_cast<std::size_t>(k), MESSAGES_MAX - messages_.size()));
            } catch (...) {
            }
        }
    }
}

std::optional<std::string> ProcessusDecodeur::_ligne_journal(const std::string& chemin, std::string_view texte) {
    std::string_view premiere;
    std::size_t autres = 0;
    while (!texte.empty()) {
        const std::size_t fin_ligne = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin_ligne);
        texte = fin_ligne == std::string_view::npos ? std::string_view() : texte.substr(fin_ligne + 1);
        while (!ligne.empty() && static_cast<unsigned char>(ligne.back()) <= ' ') ligne.remove_suffix(1);
        while (!ligne.empty() && static_cast<unsigned char>(ligne.front()) <= ' ') ligne.remove_prefix(1);
        if (ligne.empty()) continue;
        if (premiere.empty()) premiere = ligne.substr(0, LIGNE_MAX);
        else ++autres;
    }
    if (premiere.empty()) return std::nullopt;
    std::string cle = chemin + '\n';
    cle += premiere;
    if (signales_.count(cle) != 0) return std::nullopt;
    if (signales_.size() >= SIGNALES_MAX) signales_.clear();
    signales_.insert(std::move(cle));
    std::string ligne = "Décodeur, « " + chemin + " » : ";
    ligne += premiere;
    if (autres > 0) ligne += " (+" + std::to_string(autres) + (autres == 1 ? " ligne)" : " lignes)");
    return ligne;
}

void ProcessusDecodeur::signaler_messages(const std::string& chemin) {
    lire_messages();
    // A line the journal cannot take is lost; the file's own result stands.
    try {
        const std::string texte = std::exchange(messages_, std::string());
        if (const auto ligne = _ligne_journal(chemin, texte)) tam_journal::diagnostic(*ligne);
    } catch (...) {
    }
}

Decode ProcessusDecodeur::decoder(const std::filesystem::path& chemin) {
    // What it printed between two files (a decoder process ending, say) belongs to no file.
    lire_messages();
    messages_.clear();
    Decode resultat;
    try {
        resultat = decoder_fichier(chemin);
    } catch (...) {
        signaler_messages(chemin.string());
        throw;
    }
    signaler_messages(chemin.string());
    return resultat;
}

Decode ProcessusDecodeur::decoder_fichier(const std::filesystem::path& chemin) {
    const Instant fin = std::chrono::steady_clock::now() + limites_.duree;
    const std::string texte = chemin.string();
    if (texte.size() > TAILLE_MAX_CHEMIN) throw ErreurDecodage("Chemin trop long");
    std::string demande(1, MSG_DEMANDE);
    ajouter(demande, limites_.octets);
    ajouter(demande, limites_.memoire);
    ajouter(demande, static_cast<std::uint32_t>(texte.size()));
    demande += texte;

    // A decoder process that ended before it took the request (since the previous file, killed
    // from outside say) is replaced once; the file is not blamed for it.
    std::optional<std::uint64_t> base;
    char type = 0;
    for (int essai = 0;; ++essai) {
        if (!vivant()) demarrer(fin);
        if (envoyer_tout(socket_, demande.data(), demande.size())) {
            base = memoire_processus(std::to_string(pid_), "VmRSS");
            prochaine_mesure_ = {};
            try {
                recevoir(&type, 1, fin, base, true);
                break;
            } catch (const DemandeNonLue&) {
            }
        }
        if (essai > 0) echouer_fin();
        attendre_fin(1000ms);
    }
    if (type == MSG_ERREUR) {
        std::uint32_t n = 0;
        recevoir(&n, sizeof n, fin, base);
        if (n > TAILLE_MAX_MESSAGE) echouer("Réponse illisible du décodeur");
        std::string message(n, '\0');
        recevoir(message.data(), n, fin, base);
        throw ErreurDecodage(message.empty() ? std::string("Fichier audio illisible") : message);
    }
    if (type != MSG_SON) echouer("Réponse illisible du décodeur");
    std::uint64_t trames = 0;
    recevoir(&trames, sizeof trames, fin, base);
    // The decoder process already kept to these bounds: anything else is not its answer.
    if (trames == 0 || trames > limites_.octets / 4) echouer("Réponse illisible du décodeur");
    std::vector<std::int16_t> echantillons(static_cast<std::size_t>(trames) * 2);
    recevoir(echantillons.data(), echantillons.size() * sizeof(std::int16_t), fin, base);
    return faire_decode(std::move(echantillons));
}

} // namespace tam_audio
