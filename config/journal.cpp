// The journal file, its entries, its rotation and the one-time alert (see journal.h).
#include "config/journal.h"

#include "config/capture.h"
#include "config/constantes.h"
#include "config/ecriture.h"
#include "config/garde.h"
#include "config/texte.h"

#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>

namespace tam_journal {

namespace fs = std::filesystem;

namespace {

// Not recursive: a thread holding it must not call noter or chemin, which is why installer closes
// its block before noting the banner.
std::mutex _verrou;                 // every access to the journal files
std::optional<fs::path> _chemin;    // guarded by _verrou

std::mutex verrou_alerte;           // makes "test and set" of the alert one step
Alerte _rappel_alerte;
// Guarded by verrou_alerte like the function, and not reset by definir_alerte: a new function set
// after an alert is not called.
bool _deja_alerte = false;

std::string horodatage() {
    const std::time_t maintenant = std::time(nullptr);
    // localtime_r fills this local struct, not a buffer shared between threads, so entree can run
    // without a lock.
    std::tm local{};
    localtime_r(&maintenant, &local);
    char texte[32];
    std::strftime(texte, sizeof texte, "%Y-%m-%d %H:%M:%S", &local);
    return texte;
}

bool ajouter(const fs::path& fichier, std::string_view contenu) {
    // Opened anew for each entry, so after a rotation O_CREAT starts a fresh file; O_APPEND puts
    // each write at the current end.
    const int fd = ::open(fichier.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = ecrire_tout(fd, contenu) == 0;
    // close stands first so that the descriptor is released even when the write failed.
    return ::close(fd) == 0 && ok;
}

std::string description_systeme() {
    std::string texte;
    utsname u{};
    if (::uname(&u) == 0) texte = std::string(u.sysname) + " " + u.release + " " + u.version + " " + u.machine;
    std::ifstream os_release("/etc/os-release");
    for (std::string ligne; std::getline(os_release, ligne);) {
        if (!ligne.starts_with("PRETTY_NAME=")) continue;
        std::string nom = ligne.substr(12);
        // PRETTY_NAME="Arch Linux" leaves 12 characters with the quotes, and substr(1, 10) keeps
        // Arch Linux. The size test stops a lone quote from counting as both ends.
        if (nom.size() >= 2 && nom.front() == '"' && nom.back() == '"') nom = nom.substr(1, nom.size() - 2);
        texte += " (" + nom + ")";
    }
    return texte.empty() ? "système inconnu" : texte;
}

std::string description_execution() {
    return std::string("C++ ") + __VERSION__ + ", glibc " + gnu_get_libc_version();
}

} // namespace

std::string entree(std::string_view texte) {
    return "[" + horodatage() + "] " + tam_texte::rstrip(texte) + "\n";
}

void noter(std::string_view texte) noexcept {
    try {
        std::lock_guard verrou(_verrou);
        if (!_chemin) return;
        struct stat infos {};
        // Checked before the append: a file of exactly 524288 bytes still takes this entry, and
        // the next one rotates it. The rename replaces the former old file, so one generation is
        // kept. A missing file fails stat and skips the rotation.
        if (::stat(_chemin->c_str(), &infos) == 0 && static_cast<std::uintmax_t>(infos.st_size) > TAILLE_MAX) {
            // A failed rename is tried again before the next entry; this one goes in all the same.
            ::rename(_chemin->c_str(), (_chemin->parent_path() / "erreurs_ancien.txt").c_str());
        }
        ajouter(*_chemin, entree(texte));
    } catch (...) {
        // the entry is lost; the caller never sees the failure
    }
}

void installer(const fs::path& dossier, std::string_view version, Alerte alerte) {
    {
        std::lock_guard verrou(_verrou);
        std::error_code err;
        fs::create_directories(dossier, err);
        if (err || !fs::is_directory(dossier, err)) {
            _chemin.reset();
            // Leaves the whole function: the alert is not stored, and neither the capture nor the
            // handlers start.
            return;
        }
        _chemin = dossier / "erreurs.txt";
    }
    {
        // Stored before the capture and the handlers start, so a failure they report finds the
        // alert in place.
        std::lock_guard verrou(verrou_alerte);
        _rappel_alerte = std::move(alerte);
    }
    noter("===== " + std::string(tam_config::NOM_APP) + " " + std::string(version) + " démarré  ·  " +
          description_systeme() + "  ·  " + description_execution() + " =====");
    capture::demarrer();
    installer_gestionnaires();
}

std::optional<fs::path> chemin() {
    std::lock_guard verrou(_verrou);
    return _chemin;
}

void definir_alerte(Alerte fonction) {
    std::lock_guard verrou(verrou_alerte);
    _rappel_alerte = std::move(fonction);
}

void _exception(std::string_view type_, std::string_view valeur, std::string_view tb,
                std::string_view contexte) noexcept {
    try {
        std::string rapport = "!!! " + tam_texte::majuscules(contexte) + " !!!\n";
        rapport += tb;
        // An empty call chain adds no blank line, as the title already ends with one.
        if (!rapport.ends_with('\n')) rapport += '\n';
        rapport += std::string(type_);
        if (!valeur.empty()) rapport += ": " + std::string(valeur);
        // Noted before the alert is considered, so later failures are still written once it has
        // been raised.
        noter(rapport);

        Alerte fonction;
        {
            std::lock_guard verrou(verrou_alerte);
            // Without a function the flag stays false, so one set later can still be raised by the
            // next failure.
            if (!_rappel_alerte || _deja_alerte) return;
            _deja_alerte = true;
            // Copied so that the call runs outside the lock; an alert that calls definir_alerte
            // would otherwise deadlock.
            fonction = _rappel_alerte;
        }
        fonction(std::string(type_) + ": " + std::string(valeur));
    } catch (...) {
        // a failing alert is not tried again
    }
}

void definir_interruption(std::function<void()> fonction) { capture::definir_interruption(std::move(fonction)); }

void arreter_capture() noexcept { capture::arreter(); }

void diagnostic(std::string_view texte) {
    std::string ligne = "[!] ";
    ligne.append(texte);
    ligne += '\n';
    // The line goes out in one call, so that other threads' stdio output cannot split it.
    std::fwrite(ligne.data(), 1, ligne.size(), stdout);
    std::fflush(stdout);
}

} // namespace tam_journal
