// The keys held for the game, their auto-repeat and their record (see touches_tenues_x11.h). The
// record holds the display's name on its first line, the codes of the keys whose repeat is cut on
// the second and the codes of the keys held on the third.
#include "plateforme/touches_tenues_x11.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

namespace tam_plateforme::x11 {

namespace {

using namespace std::chrono_literals;

// A copy that only mends a record holds its lock for a moment: the run that keeps it waits that long.
constexpr auto ATTENTE_VERROU = 1000ms;

bool se_repete(Display* d, unsigned code) {
    XKeyboardState etat{};
    XGetKeyboardControl(d, &etat);
    return ((static_cast<unsigned char>(etat.auto_repeats[code / 8]) >> (code % 8)) & 1) != 0;
}

void repetition(Display* d, unsigned code, bool active) {
    XKeyboardControl c{};
    c.key = static_cast<int>(code);
    c.auto_repeat_mode = active ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl(d, KBKey | KBAutoRepeatMode, &c);
}

std::string nom_affichage(Display* d) {
    const char* nom = DisplayString(d);
    return nom != nullptr ? nom : "";
}

std::set<unsigned> codes_de(const std::string& ligne) {
    std::set<unsigned> codes;
    std::istringstream liste(ligne);
    for (unsigned code = 0; liste >> code;) {
        if (code < 256) codes.insert(code);
    }
    return codes;
}

// The lock of a record, taken within `attente`: its descriptor, or -1. Closed on exec, so that
// the helper processes the program starts never hold it.
int prendre_verrou(const std::filesystem::path& releve, std::chrono::milliseconds attente) {
    std::filesystem::path chemin = releve;
    chemin += ".verrou";
    const int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    const auto limite = std::chrono::steady_clock::now() + attente;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= limite) break;
        std::this_thread::sleep_for(10ms);
    }
    ::close(fd);
    return -1;
}

} // namespace

std::filesystem::path chemin_releve(const std::filesystem::path& releve, std::string_view affichage) {
    std::string suffixe(affichage);
    for (char& c : suffixe) {
        const bool sur = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == ':' || c == '-';
        if (!sur) c = '_';
    }
    std::filesystem::path chemin = releve;
    chemin += "-" + suffixe;
    return chemin;
}

TouchesTenues::~TouchesTenues() {
    if (verrou_ >= 0) ::close(verrou_);
}

void TouchesTenues::suivre(const std::filesystem::path& releve) {
    if (releve_) return;
    const std::filesystem::path fichier = chemin_releve(releve, nom_affichage(affichage_));
    verrou_ = prendre_verrou(fichier, ATTENTE_VERROU);
    if (verrou_ < 0) return;
    reparer_fichier(fichier);
    releve_ = fichier;
    ecrire_releve();
}

void TouchesTenues::reparer(const std::filesystem::path& releve) {
    const std::filesystem::path fichier = chemin_releve(releve, nom_affichage(affichage_));
    if (releve_ == fichier) return;
    const int fd = prendre_verrou(fichier, 0ms);
    if (fd < 0) return;
    reparer_fichier(fichier);
    ::close(fd);
}

void TouchesTenues::reparer_fichier(const std::filesystem::path& fichier) {
    std::string affichage, coupees, tenues;
    {
        std::ifstream lu(fichier);
        if (!lu) return;
        std::getline(lu, affichage);
        std::getline(lu, coupees);
        std::getline(lu, tenues);
    }
    if (affichage != nom_affichage(affichage_)) return;
    // Released before their repeat comes back: a key down whose repeat is on would repeat.
    if (xtest_) {
        char etat[32] = {};
        XQueryKeymap(affichage_, etat);
        for (const unsigned code : codes_de(tenues)) {
            const bool enfoncee = ((static_cast<unsigned char>(etat[code / 8]) >> (code % 8)) & 1) != 0;
            if (enfoncee && tenues_.count(code) == 0) XTestFakeKeyEvent(affichage_, code, False, CurrentTime);
        }
    }
    for (const unsigned code : codes_de(coupees)) {
        if (coupees_.count(code) == 0) repetition(affichage_, code, true);
    }
    XSync(affichage_, False);
    std::error_code err;
    std::filesystem::remove(fichier, err);
}

void TouchesTenues::avant_appui(unsigned code) {
    if (code >= 256) return;
    const bool nouvelle = tenues_.insert(code).second;
    const bool couper = coupees_.count(code) == 0 && se_repete(affichage_, code);
    if (couper) coupees_.insert(code);
    // Recorded before it is pressed or cut: a crash in between leaves a record of one key too
    // many, never a key down or cut that no record names.
    if (nouvelle || couper) ecrire_releve();
    if (couper) repetition(affichage_, code, false);
}

void TouchesTenues::apres_relache(unsigned code) {
    const bool tenue = tenues_.erase(code) > 0;
    const bool coupee = coupees_.erase(code) > 0;
    if (coupee) repetition(affichage_, code, true);
    if (tenue || coupee) ecrire_releve();
}

void TouchesTenues::tout_relacher() {
    if (xtest_) {
        for (const unsigned code : tenues_) XTestFakeKeyEvent(affichage_, code, False, CurrentTime);
    }
    for (const unsigned code : coupees_) repetition(affichage_, code, true);
    tenues_.clear();
    coupees_.clear();
    XFlush(affichage_);
    ecrire_releve();
}

void TouchesTenues::oublier() {
    tenues_.clear();
    coupees_.clear();
    ecrire_releve();
}

void TouchesTenues::ecrire_releve() const {
    if (!releve_) return;
    std::error_code err;
    if (tenues_.empty()) {
        std::filesystem::remove(*releve_, err);
        return;
    }
    std::filesystem::path provisoire = *releve_;
    provisoire += ".tmp";
    {
        std::ofstream f(provisoire, std::ios::trunc);
        f << nom_affichage(affichage_) << '\n';
        for (const unsigned code : coupees_) f << code << ' ';
        f << '\n';
        for (const unsigned code : tenues_) f << code << ' ';
        f << '\n';
        if (!f.flush()) return;
    }
    std::filesystem::rename(provisoire, *releve_, err);
}

} // namespace tam_plateforme::x11
