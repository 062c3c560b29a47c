// The keys that the keyboard service holds down for the game (the push-to-talk key), with their
// auto-repeat and the record of them. The X server repeats a held key, one pressed through XTEST
// as much as the user's own, and every repeat reaches the focused program as one more press (a
// talk key "n" held for a clip typed "nnnnnnnn" in a chat box). So the repeat of each key the
// service presses is cut just before the press and given back just after the release.
//
// A key pressed through XTEST stays down when the program that pressed it ends without its
// release (killed, crashed): the game's microphone would stay open. So a record file names, at
// each moment, the keys held and those whose repeat is cut, and the next run of the program on
// the same display that meets the record releases the keys still down and gives their repeat
// back. The run that keeps a record locks it for its whole life (the kernel lets the lock go
// however the run ends), so that no other run ever touches the keys of a run that lives. Internal
// to this folder.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

struct _XDisplay;

namespace tam_plateforme::x11 {

// The record of the display `affichage` (a display name as Xlib gives it) for the user's record
// path `releve`: `releve` followed by "-" and the display's name, each character that a file name
// should not hold made "_". The record's lock is that path followed by ".verrou".
std::filesystem::path chemin_releve(const std::filesystem::path& releve, std::string_view affichage);

class TouchesTenues {
public:
    // `affichage` is the connection the presses go through; the caller serialises every call with
    // its own use of that connection. `xtest`: whether the server has XTEST, through which keys
    // left down are released.
    TouchesTenues(_XDisplay* affichage, bool xtest) : affichage_(affichage), xtest_(xtest) {}
    ~TouchesTenues();
    TouchesTenues(const TouchesTenues&) = delete;
    TouchesTenues& operator=(const TouchesTenues&) = delete;

    // Mends what the record of this display beside `releve` names (see reparer), then keeps this
    // run's own record there, locked. When another run that lives keeps that record (a copy that
    // runs without the single-instance guard), after a short wait for a copy that only mends it,
    // nothing is mended or recorded here. A record that cannot be written costs the mending after
    // a crash only.
    void suivre(const std::filesystem::path& releve);
    // Unless a run that lives keeps it, mends the record of this display beside `releve` that a
    // run which ended without its releases left: each key it names that is still down is
    // released, then the repeat of each key it names as cut comes back, and the record goes.
    // Records nothing.
    void reparer(const std::filesystem::path& releve);

    // Before the press of `code`: it is recorded as held and its repeat goes off when it is on now.
    void avant_appui(unsigned code);
    // After the release of `code`: it is no longer recorded, and its repeat comes back when
    // avant_appui cut it.
    void apres_relache(unsigned code);
    // The service ends: every key still held is released, every repeat still cut comes back, and
    // the record goes.
    void tout_relacher();
    // The display went away with the keys it held: the record goes, nothing is sent.
    void oublier();

private:
    void reparer_fichier(const std::filesystem::path& fichier);
    void ecrire_releve() const;

    _XDisplay* const affichage_;
    const bool xtest_;
    std::set<unsigned> tenues_;
    std::set<unsigned> coupees_;  // always among tenues_
    std::optional<std::filesystem::path> releve_;
    int verrou_ = -1;  // the lock of releve_, held while this run keeps it
};

} // namespace tam_plateforme::x11
