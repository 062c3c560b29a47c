// The pieces of the decoder exchange that both sides use: whole writes to the socket, the memory
// limit's message and the memory figures of a process.
#include "audio/protocole_decodage.h"

#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <fstream>

namespace tam_audio {

// Loops because send may take only part of the bytes. After false, part of the data may already be
// sent, so the message can't simply be sent again on that socket.
bool envoyer_tout(int fd, const void* donnees, std::size_t n) noexcept {
    const char* p = static_cast<const char*>(donnees);
    while (n > 0) {
        // With MSG_NOSIGNAL, a peer that has closed gives an EPIPE error here instead of a SIGPIPE
        // that would by default end the process.
        const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

std::string texte_limite_memoire(std::uint64_t memoire) {
    return "Décodage abandonné : plus de " + std::to_string(memoire / (1024 * 1024)) + " Mio de mémoire";
}

std::optional<std::uint64_t> memoire_processus(const std::string& processus, std::string_view champ) {
    std::ifstream statut("/proc/" + processus + "/status");
    std::string ligne;
    while (std::getline(statut, ligne)) {
        const std::string_view l(ligne);
        // The colon must follow at once, so "VmR" does not match "VmRSS:".
        if (!l.starts_with(champ) || l.size() <= champ.size() || l[champ.size()] != ':') continue;
        const std::size_t debut = l.find_first_of("0123456789", champ.size());
        if (debut == std::string_view::npos) return std::nullopt;
        std::uint64_t ko = 0;
        const auto [fin, erreur] = std::from_chars(l.data() + debut, l.data() + l.size(), ko);
        if (erreur != std::errc()) return std::nullopt;
        // The kernel's kB are 1024 bytes: "VmRSS: 2048 kB" gives 2097152.
        return ko * 1024;
    }
    // Reached when the process is gone or lacks the field; recevoir then skips its memory check.
    return std::nullopt;
}

} // namespace tam_audio
