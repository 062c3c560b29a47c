// The auto-repeat of the keys that the keyboard service holds for the game. The X server repeats a
// held key, one pressed through XTEST as much as the user's own, and every repeat reaches the
// focused program as one more press (a talk key "n" held for a clip typed "nnnnnnnn" in a chat box).
// So the repeat of each key the service presses is cut just before the press and given back just
// after the release. A record file names the keys cut at each moment, so that a run that ended
// without giving them back (a crash) is mended by the next start. Internal to this folder.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

struct _XDisplay;

namespace tam_plateforme::x11 {

class RepetitionsCoupees {
public:
    // `affichage` is the connection the presses go through; the caller serialises every call with
    // its own use of that connection.
    explicit RepetitionsCoupees(_XDisplay* affichage) : affichage_(affichage) {}
    RepetitionsCoupees(const RepetitionsCoupees&) = delete;
    RepetitionsCoupees& operator=(const RepetitionsCoupees&) = delete;

    // Gives back the repeat of the keys that a record at `releve`, written on this same display,
    // names (what a run that ended without its releases left cut), then keeps the record of this
    // run's cut keys there. A record that cannot be written costs the mending after a crash only.
    void suivre(const std::filesystem::path& releve);

    // Before the press of `code`: its repeat goes off when it is on now.
    void couper(unsigned code);
    // After the release of `code`: the repeat comes back when couper cut it.
    void rendre(unsigned code);
    // Every key still cut (the service ends).
    void tout_rendre();

private:
    void ecrire_releve() const;

    _XDisplay* const affichage_;
    std::set<unsigned> coupees_;
    std::optional<std::filesystem::path> releve_;
};

} // namespace tam_plateforme::x11
