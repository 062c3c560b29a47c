// Cutting and giving back the auto-repeat of single keys (see repetition_x11.h), with the record
// of the keys cut: the display's name on its first line, the key codes on the second.
#include "plateforme/repetition_x11.h"

#include <X11/Xlib.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace tam_plateforme::x11 {

namespace {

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

} // namespace

void RepetitionsCoupees::suivre(const std::filesystem::path& releve) {
    std::error_code err;
    if (std::ifstream lu(releve); lu) {
        std::string affichage, codes;
        std::getline(lu, affichage);
        std::getline(lu, codes);
        if (affichage == nom_affichage(affichage_)) {
            std::istringstream liste(codes);
            for (unsigned code = 0; liste >> code;) {
                if (code < 256 && coupees_.count(code) == 0) repetition(affichage_, code, true);
            }
            XFlush(affichage_);
            std::filesystem::remove(releve, err);
        }
    }
    releve_ = releve;
    ecrire_releve();
}

void RepetitionsCoupees::couper(unsigned code) {
    if (code >= 256 || coupees_.count(code) > 0 || !se_repete(affichage_, code)) return;
    // Recorded before it is cut: a crash in between leaves a record of one key too many, never a
    // key cut that no record names.
    coupees_.insert(code);
    ecrire_releve();
    repetition(affichage_, code, false);
}

void RepetitionsCoupees::rendre(unsigned code) {
    if (coupees_.erase(code) == 0) return;
    repetition(affichage_, code, true);
    ecrire_releve();
}

void RepetitionsCoupees::tout_rendre() {
    for (const unsigned code : coupees_) repetition(affichage_, code, true);
    coupees_.clear();
    XFlush(affichage_);
    ecrire_releve();
}

void RepetitionsCoupees::ecrire_releve() const {
    if (!releve_) return;
    std::error_code err;
    if (coupees_.empty()) {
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
        if (!f.flush()) return;
    }
    std::filesystem::rename(provisoire, *releve_, err);
}

} // namespace tam_plateforme::x11
