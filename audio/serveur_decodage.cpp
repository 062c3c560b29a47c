// The decoder process's loop (see serveur_decodage.h). Each file is decoded under an address-space
// limit and its peak resident memory is checked before its samples go out; a thread ends the
// process when the program that started it is gone, even in the middle of a file.
#include "audio/serveur_decodage.h"

#include "audio/decodage.h"
#include "audio/protocole_decodage.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <thread>

namespace tam_audio {

namespace {

// An address-space limit would leave no room for AddressSanitizer's shadow memory: builds with it
// keep only the check of the peak and the program's own watch.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LIMITE_ESPACE = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool LIMITE_ESPACE = false;
#else
constexpr bool LIMITE_ESPACE = true;
#endif
#else
constexpr bool LIMITE_ESPACE = true;
#endif

// The library reserves, untouched, the data size that a WAV header announces: up to 4 GiB for a
// file written while recording, whose header holds the largest size whatever the file holds.
constexpr std::uint64_t RESERVE_ESPACE = 4ull * 1024 * 1024 * 1024 + 64 * 1024 * 1024;

bool lire_tout(int fd, void* donnees, std::size_t n) {
    char* p = static_cast<char*>(donnees);
    while (n > 0) {
        const ssize_t k = ::read(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

void envoyer_erreur(int fd, std::string_view message) {
    if (message.size() > TAILLE_MAX_MESSAGE) message = message.substr(0, TAILLE_MAX_MESSAGE);
    const auto n = static_cast<std::uint32_t>(message.size());
    if (!envoyer_tout(fd, &MSG_ERREUR, 1) || !envoyer_tout(fd, &n, sizeof n) || !envoyer_tout(fd, message.data(), n))
        std::_Exit(0);
}

// Ends the process once its parent has gone: the process is then adopted by another one.
void surveiller_parent(pid_t parent) {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (::getppid() != parent) std::_Exit(0);
    }
}

// The address space may grow by `memoire` and RESERVE_ESPACE from now on; none: no limit. The
// limit that counts is on resident memory (checked here at the peak, watched by the program while
// it waits); this one makes an absurd allocation fail at once instead of being filled page by page.
void limiter_espace(std::optional<std::uint64_t> memoire) {
    if (!LIMITE_ESPACE) return;
    rlimit limite{};
    if (::getrlimit(RLIMIT_AS, &limite) != 0) return;
    limite.rlim_cur = limite.rlim_max;
    if (memoire) {
        if (const auto espace = memoire_processus("self", "VmSize")) {
            const std::uint64_t plafond = *espace + *memoire + RESERVE_ESPACE;
            if (limite.rlim_max == RLIM_INFINITY || plafond < limite.rlim_max) limite.rlim_cur = plafond;
        }
    }
    ::setrlimit(RLIMIT_AS, &limite);
}

// Makes the peak of resident memory start again from what is resident now; false when the system
// does not let it.
bool remettre_pic() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return f.good();
}

void servir(int fd, std::uint64_t octets, std::uint64_t memoire, const std::string& chemin) {
    const bool pic_mesurable = remettre_pic();
    const std::uint64_t base = memoire_processus("self", "VmRSS").value_or(0);
    limiter_espace(memoire);
    bool envoye = false;
    std::string erreur;
    try {
        decoder_sur_place(chemin, octets, [&](std::span<const std::int16_t> s) {
            const std::uint64_t pic = memoire_processus("self", "VmHWM").value_or(0);
            if (pic_mesurable && pic > base && pic - base > memoire) throw ErreurDecodage(texte_limite_memoire(memoire));
            const std::uint64_t trames = s.size() / 2;
            if (!envoyer_tout(fd, &MSG_SON, 1) || !envoyer_tout(fd, &trames, sizeof trames) ||
                !envoyer_tout(fd, s.data(), s.size_bytes()))
                std::_Exit(0);
            envoye = true;
        });
    } catch (const std::bad_alloc&) {
        erreur = texte_limite_memoire(memoire);
    } catch (const std::exception& e) {
        erreur = e.what();
        // What SDL says when an allocation failed, here most likely at the address-space limit.
        if (erreur == "Out of memory") erreur = texte_limite_memoire(memoire);
    } catch (...) {
        erreur = "Fichier audio illisible";
    }
    limiter_espace(std::nullopt);
    if (!envoye) envoyer_erreur(fd, erreur);
}

} // namespace

namespace {

int servir_tout() {
    const int fd = FD_DECODEUR;
    struct stat etat{};
    if (::fstat(fd, &etat) != 0 || !S_ISSOCK(etat.st_mode)) {
        std::fputs("Tambrel : le rôle --decodeur est lancé par le programme lui-même.\n", stderr);
        return 2;
    }
    ::setenv(VARIABLE_DECODEUR, "1", 1);
    std::thread(surveiller_parent, ::getppid()).detach();
    try {
        initialiser_mixeur();
    } catch (const std::exception& e) {
        envoyer_erreur(fd, e.what());
        return 1;
    }
    if (!envoyer_tout(fd, &MSG_PRET, 1) || !envoyer_tout(fd, &VERSION_PROTOCOLE, sizeof VERSION_PROTOCOLE)) return 0;
    for (;;) {
        char type = 0;
        if (!lire_tout(fd, &type, 1)) return 0;
        std::uint64_t octets = 0, memoire = 0;
        std::uint32_t n = 0;
        if (type != MSG_DEMANDE || !lire_tout(fd, &octets, sizeof octets) || !lire_tout(fd, &memoire, sizeof memoire) ||
            !lire_tout(fd, &n, sizeof n) || n > TAILLE_MAX_CHEMIN)
            return 1;
        std::string chemin(n, '\0');
        if (!lire_tout(fd, chemin.data(), n)) return 1;
        servir(fd, octets, memoire, chemin);
    }
}

} // namespace

void serveur_decodage() {
    const int statut = servir_tout();
    std::fflush(stderr);
    std::_Exit(statut);
}

} // namespace tam_audio
