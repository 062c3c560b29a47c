// The mouse blocker (see bloqueur_souris.h): the filter process with its pipes, the reader thread
// of each filter, the wait for the answer to "on", and the fallback to the in-process block.
#include "system/bloqueur_souris.h"

#include "config/ecriture.h"
#include "config/garde.h"
#include "config/journal.h"
#include "plateforme/dossiers_systeme.h"
#include "plateforme/fenetres.h"
#include "system/premier_plan.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <system_error>

// Spawns the filter process, sends it "on", "off" and "quit" through one pipe, and turns the lines
// it prints on another into movement and clicks. A reader thread parses those lines and stores
// running totals under _verrou; the polling calls hand out the difference from _base. Opening the
// wheel starts or reuses the filter, sends "on" and waits on _reponse for the matching answer,
// else blocks in-process through _local. Where both mutexes are needed, _verrou_lancement is taken
// before _verrou, so _verrou must be free before _envoyer or _lancer is called.
extern char** environ;

namespace tam_systeme {

namespace {

using namespace std::chrono_literals;

constexpr auto ATTENTE_REPONSE = 1500ms;
constexpr auto ATTENTE_FIN = 1000ms;
// After "off" the filter frees the pointer on its own time; until then the cursor is held where the
// filter found it and a move is cut short, so the move is tried again for a little while.
constexpr auto ATTENTE_CURSEUR = 250ms;

// Takes the descriptor by reference and leaves -1 in it, so closing twice does nothing; a stale
// number could by then belong to another open file.
void fermer_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The words point into the given text and are valid only while it is unchanged. Runs of blanks
// count as one separator, and a blank line gives an empty list.
std::vector<std::string_view> mots(std::string_view ligne) {
    std::vector<std::string_view> liste;
    std::size_t i = ligne.find_first_not_of(BLANCS_LIGNE);
    while (i != std::string_view::npos) {
        const std::size_t fin = ligne.find_first_of(BLANCS_LIGNE, i);
        liste.push_back(ligne.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i));
        i = fin == std::string_view::npos ? fin : ligne.find_first_not_of(BLANCS_LIGNE, fin);
    }
    return liste;
}

// The whole word must be a number that fits: "-7" is accepted, while "12x", an empty word or an
// overflowing value gives nothing.
std::optional<std::int64_t> entier(std::string_view mot) {
    std::int64_t valeur = 0;
    const auto [fin, erreur] = std::from_chars(mot.data(), mot.data() + mot.size(), valeur);
    if (erreur != std::errc() || fin != mot.data() + mot.size()) return std::nullopt;
    return valeur;
}

} // namespace

// Shared by the blocker and its reader thread, which holds a bare reference: the object must stay
// in _proc or _anciens until lecteur is joined. Destroying it earlier would end the program, since
// a std::thread may not be destroyed while joinable.
struct BloqueurSouris::Filtre {
    pid_t pid = -1;
    int entree = -1;  // the filter's standard input
    int sortie = -1;  // its standard output, read by the reader
    int reveil[2] = {-1, -1};  // ends the reader when the blocker closes
    std::uint64_t numero = 0;
    bool fini = false;  // ended and reaped (under _verrou_lancement)
    std::atomic<bool> lu{false};  // the reader has ended
    std::thread lecteur;

    ~Filtre() {
        fermer_fd(entree);
        fermer_fd(sortie);
        fermer_fd(reveil[0]);
        fermer_fd(reveil[1]);
    }

    // Whether the process has ended; reaps it when it has.
    bool a_fini() {
        // WNOHANG gives 0 only while the child runs. An error counts as ended too, so a child that
        // can no longer be waited for does not keep the callers waiting.
        if (!fini) fini = ::waitpid(pid, nullptr, WNOHANG) != 0;
        return fini;
    }

    bool attendre_fin(std::chrono::milliseconds delai) {
        const auto limite = std::chrono::steady_clock::now() + delai;
        while (!a_fini()) {
            if (std::chrono::steady_clock::now() >= limite) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    void terminer() {
        // Once reaped, the pid may be given to an unrelated process, so it must not be signalled
        // again.
        if (fini) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        fini = true;
    }

    void arreter_lecteur() {
        const char octet = 1;
        // The byte is written even when the reader has already ended; the join then returns at
        // once.
        [[maybe_unused]] const ssize_t n = ::write(reveil[1], &octet, 1);
        if (lecteur.joinable()) lecteur.join();
    }
};

BloqueurSouris::BloqueurSouris(std::filesystem::path programme, FabriquePrise fabrique)
    : _programme(std::move(programme)), _local(std::move(fabrique)) {
    std::signal(SIGPIPE, SIG_IGN);
}

BloqueurSouris::~BloqueurSouris() {
    fermer();
}

std::vector<std::string> BloqueurSouris::_commande_filtre() const {
    // The file to run, then the arguments: the program's name first, so that ps and top show the
    // filter as "tambrel --crochet-souris".
    const tam_plateforme::ProgrammeLance lance = tam_plateforme::programme_a_lancer(_programme);
    return {lance.chemin.string(), lance.nom, std::string(ARG_FILTRE)};
}

void BloqueurSouris::prechauffer() {
    if (_fil_prechauffage.joinable() || !bureau_disponible()) return;
    _fil_prechauffage = std::thread([this] { tam_journal::garder_fil("prechauffage souris", [this] { _lancer(); }); });
}

bool BloqueurSouris::_lancer() {
    std::lock_guard<std::mutex> lancement(_verrou_lancement);
    // A running filter is reused. One that has ended goes to _anciens rather than being destroyed,
    // because its reader may still be using it.
    if (_proc) {
        if (!_proc->a_fini()) return true;
        fermer_fd(_proc->entree);
        _anciens.push_back(std::move(_proc));
    }
    std::erase_if(_anciens, [](const std::shared_ptr<Filtre>& f) {
        // Only readers that have set lu are joined, so this cleanup does not hold up the launch
        // behind a reader still waiting in poll.
        if (!f->lu) return false;
        f->lecteur.join();
        return true;
    });

    auto filtre = std::make_shared<Filtre>();
    int entree[2] = {-1, -1}, sortie[2] = {-1, -1};
    int erreur = 0;
    // The tests stop at the first failure; descriptors not yet opened stay at -1, which fermer_fd
    // skips. O_CLOEXEC keeps the parent's ends out of the child: with a copy of its own input's
    // writing end, the filter would never see that input close.
    if (::pipe2(entree, O_CLOEXEC) != 0 || ::pipe2(sortie, O_CLOEXEC) != 0 || ::pipe2(filtre->reveil, O_CLOEXEC) != 0) {
        erreur = errno;
    } else {
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributs;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributs);
        posix_spawn_file_actions_adddup2(&actions, entree[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, sortie[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The child starts with the default signal handling, whatever this process changed.
        sigset_t defaut, vide;
        sigemptyset(&defaut);
        sigaddset(&defaut, SIGPIPE);
        sigemptyset(&vide);
        // An ignored signal stays ignored across exec, so the constructor's SIG_IGN on SIGPIPE
        // would otherwise pass to the filter. The empty mask likewise undoes whatever the spawning
        // thread blocks.
        posix_spawnattr_setsigdefault(&attributs, &defaut);
        posix_spawnattr_setsigmask(&attributs, &vide);
        posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const std::vector<std::string> commande = _commande_filtre();
        std::vector<char*> arguments;
        // Element 0 is the file to run and is not an argument; argv starts at element 1, giving
        // name, option, null. The pointers refer to commande, which must live until the spawn
        // returns.
        for (std::size_t i = 1; i < commande.size(); ++i) arguments.push_back(const_cast<char*>(commande[i].c_str()));
        arguments.push_back(nullptr);
        erreur = ::posix_spawn(&filtre->pid, commande.front().c_str(), &actions, &attributs, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributs);
    }
    // The child's ends are closed here too. Were sortie[1] kept open, the reader would not see end
    // of file when the filter exits.
    fermer_fd(entree[0]);
    fermer_fd(sortie[1]);
    filtre->entree = entree[1];
    filtre->sortie = sortie[0];
    if (erreur != 0) {
        tam_journal::diagnostic("Filtre souris impossible à lancer : " + std::error_code(erreur, std::generic_category()).message());
        return false;
    }

    {
        std::lock_guard<std::mutex> v(_verrou);
        // The new number and the zeroed counts change together, before the new reader starts. A
        // base of 300 left from the old filter against a new total of 10 would give a movement of
        // -290.
        filtre->numero = ++_numero;
        _totaux = {};
        _base = {};
        _ons = 0;
        _reponses = 0;
        _reponse_ok = false;
    }
    Filtre* f = filtre.get();
    filtre->lecteur = std::thread([this, f] {
        tam_journal::garder_fil("filtre souris", [this, f] { _lire(*f); });
        f->lu = true;
    });
    _proc = std::move(filtre);
    return true;
}

void BloqueurSouris::_lire(Filtre& filtre) {
    std::string tampon;
    char bloc[512];
    for (;;) {
        pollfd attente[2] = {{filtre.sortie, POLLIN, 0}, {filtre.reveil[0], POLLIN, 0}};
        if (::poll(attente, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The wake-up is looked at before the output, so a filter that keeps writing cannot delay
        // the stop.
        if (attente[1].revents != 0) return;
        const ssize_t n = ::read(filtre.sortie, bloc, sizeof bloc);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!tampon.empty()) _traiter_ligne(filtre, tampon);
            return;
        }
        tampon.append(bloc, static_cast<std::size_t>(n));
        // A read may end in the middle of a line: after "ok\nm 1", the "ok" is handled and "m 1"
        // waits in tampon for the rest. At end of file a remainder without a newline is handled as
        // a line.
        for (std::size_t fin; (fin = tampon.find('\n')) != std::string::npos;) {
            if (!_traiter_ligne(filtre, std::string_view(tampon).substr(0, fin))) return;
            tampon.erase(0, fin + 1);
        }
    }
}

// False when the line cannot be read (a total that is not an integer): the reader then stops.
bool BloqueurSouris::_traiter_ligne(const Filtre& filtre, std::string_view ligne) {
    const std::vector<std::string_view> m = mots(ligne);
    if (m.empty()) return true;
    if (m[0] == "m" && m.size() == 7) {
        // The six numbers are running totals: movement right and down, left presses, right
        // presses, notches up, notches down. A new line therefore replaces the previous one
        // instead of adding to it, and all six are parsed before storing, so a bad number leaves
        // _totaux untouched.
        Totaux t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::optional<std::int64_t> valeur = entier(m[i + 1]);
            if (!valeur) return false;
            t[i] = *valeur;
        }
        std::lock_guard<std::mutex> v(_verrou);
        if (filtre.numero == _numero) _totaux = t;
    } else if (m[0] == "ok" || m[0] == "err") {
        {
            std::lock_guard<std::mutex> v(_verrou);
            if (filtre.numero != _numero) return true;
            _reponse_ok = m[0] == "ok";
            ++_reponses;
        }
        _reponse.notify_all();
    }
    return true;
}

// Takes _verrou_lancement, which is not recursive: a caller that already holds it would deadlock.
bool BloqueurSouris::_envoyer(std::string_view commande) {
    std::lock_guard<std::mutex> lancement(_verrou_lancement);
    if (!_proc || _proc->entree < 0) return false;
    return tam_journal::ecrire_tout(_proc->entree, commande) == 0;
}

bool BloqueurSouris::demarrer(std::optional<std::pair<int, int>> centre) {
    if (_actif) return true;
    if (!bureau_disponible()) return false;
    _pos_avant = tam_plateforme::position_curseur();
    // If the cursor could not be moved there is nothing to put back, so the saved position is
    // dropped.
    if (_pos_avant && centre && !tam_plateforme::deplacer_curseur(centre->first, centre->second)) _pos_avant.reset();

    if (_lancer()) {
        int attendu = 0;
        {
            std::lock_guard<std::mutex> v(_verrou);
            // Movement and clicks already reported before the opening are counted as handed out.
            // If an earlier "on" is still unanswered, _ons goes from 1 to 2 and attendu is 2: the
            // late answer brings _reponses to 1 and the wait goes on.
            _base = _totaux;
            attendu = ++_ons;
        }
        if (_envoyer("on\n")) {
            std::unique_lock<std::mutex> v(_verrou);
            // Answers come one for each "on", in order: only the answer to this one counts.
            const bool repondu = _reponse.wait_for(v, ATTENTE_REPONSE, [&] { return _reponses >= attendu; });
            const bool ok = repondu && _reponse_ok;
            v.unlock();
            if (ok) {
                _mode = "separe";
                _actif = true;
                return true;
            }
            // An answer that is only late would leave the filter blocking the mouse after the wheel
            // closed: the "off" that follows withdraws it.
            if (!repondu) _envoyer("off\n");
        } else {
            std::lock_guard<std::mutex> v(_verrou);
            // This "on" was not delivered, so no answer will come for it; left counted, it would
            // make the next opening expect one answer too many.
            --_ons;
        }
    }
    // No centre is passed, since the cursor is already there. _local thus saves the centre as its
    // own position, and _remettre_curseur restores the real one after it has stopped.
    if (_local.demarrer()) {
        _mode = "local";
        _actif = true;
        return true;
    }
    _remettre_curseur();
    return false;
}

void BloqueurSouris::arreter() {
    if (_mode == "separe") _envoyer("off\n");
    else if (_mode == "local") _local.arreter();
    if (_actif) _remettre_curseur();
    _mode.reset();
    _actif = false;
}

void BloqueurSouris::_remettre_curseur() {
    if (!_pos_avant) return;
    const auto [x, y] = *_pos_avant;
    // Cleared before the loop so that a second call does nothing. The loop moves, then checks, and
    // stops when the move fails, the cursor is in place or the delay is over.
    _pos_avant.reset();
    const auto limite = std::chrono::steady_clock::now() + ATTENTE_CURSEUR;
    while (tam_plateforme::deplacer_curseur(x, y) && tam_plateforme::position_curseur() != std::pair{x, y} &&
           std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(2ms);
    }
}

std::pair<std::int64_t, std::int64_t> BloqueurSouris::mouvement() {
    if (_mode == "local") return _local.mouvement();
    std::lock_guard<std::mutex> v(_verrou);
    const std::pair<std::int64_t, std::int64_t> d{_totaux[0] - _base[0], _totaux[1] - _base[1]};
    // Only the movement part of the base advances; the clicks wait for clics.
    _base[0] = _totaux[0];
    _base[1] = _totaux[1];
    return d;
}

std::vector<ClicSouris> BloqueurSouris::clics() {
    if (_mode == "local") return _local.clics();
    std::array<std::int64_t, 4> nombres{};
    {
        std::lock_guard<std::mutex> v(_verrou);
        for (std::size_t i = 0; i < nombres.size(); ++i) {
            // With totals of 3, 1, 0, 2 and a base of 2, 1, 0, 0, the list is one left press
            // followed by two notches down.
            nombres[i] = _totaux[i + 2] - _base[i + 2];
            _base[i + 2] = _totaux[i + 2];
        }
    }
    constexpr std::array<ClicSouris, 4> GENRES = {ClicSouris::gauche, ClicSouris::droit, ClicSouris::molette_haut,
                                                  ClicSouris::molette_bas};
    std::vector<ClicSouris> liste;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        for (std::int64_t k = 0; k < nombres[i]; ++k) liste.push_back(GENRES[i]);
    }
    return liste;
}

std::optional<std::string> BloqueurSouris::mode() const {
    return _actif ? _mode : std::nullopt;
}

void BloqueurSouris::fermer() {
    arreter();
    // Joined before the lock is taken, because that thread needs the same lock in _lancer, and so
    // that no filter is started after this point.
    if (_fil_prechauffage.joinable()) _fil_prechauffage.join();
    std::lock_guard<std::mutex> lancement(_verrou_lancement);
    if (_proc) {
        const std::string_view quit = "quit\n";
        // Written directly, as the lock _envoyer takes is already held. A failure is ignored: a
        // filter that has already gone is simply reaped below.
        [[maybe_unused]] const ssize_t n = ::write(_proc->entree, quit.data(), quit.size());
        if (!_proc->attendre_fin(ATTENTE_FIN)) _proc->terminer();
        fermer_fd(_proc->entree);
        _anciens.push_back(std::move(_proc));
    }
    // Every filter has ended; a reader whose pipe another process still holds is told to stop.
    for (const std::shared_ptr<Filtre>& f : _anciens) f->arreter_lecteur();
    _anciens.clear();
}

} // namespace tam_systeme
