// The keyboard layout as the X server holds it, read once into a value: which keys a name stands
// for, and which name a key has, plain or as typed with the modifiers held. Internal to the X11
// keyboard service; it names Xlib's types without including any X11 header.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _XDisplay;
struct _XkbDesc;

namespace tam_plateforme::x11 {

// The service's name of one keysym: a word for the keys that type no character ("ctrl", "page up",
// "f1", "num 7"), else the character it types ("a", "A", "²", "^" for a dead circumflex), else the
// X name of the keysym in lower case; empty for no symbol.
std::string nom_keysym(unsigned long keysym);

class CarteClavier {
public:
    // Reads the current layout of the core keyboard; fails with tam_config::Erreur.
    explicit CarteClavier(_XDisplay* affichage);
    ~CarteClavier();
    CarteClavier(CarteClavier&& autre) noexcept;
    CarteClavier& operator=(CarteClavier&& autre) noexcept;
    CarteClavier(const CarteClavier&) = delete;
    CarteClavier& operator=(const CarteClavier&) = delete;

    // The key codes of every key that types `nom` at some level of some group of the layout; the
    // key that types it with the fewest modifiers comes first. Empty when the name is unknown.
    std::vector<unsigned> touches(std::string_view nom) const;

    // True when the key types the name (already in the form of normaliser_nom) at some level.
    bool designe(unsigned touche, std::string_view nom_normalise) const;

    // The name of the key's first level, in normalised form.
    std::string nom_principal(unsigned touche) const;

    // The name of the first level of the key at the keyboard's place `place` (an XKB key name:
    // "TLDE" for the key left of 1); empty when no key is there or it types nothing.
    std::string nom_a_la_place(std::string_view place) const;

    // The name of the key as typed with the real modifiers `mods` and the group `groupe`: only
    // shift, caps lock, num lock and the third and fifth level shifts change a name.
    std::string nom_tape(unsigned touche, unsigned mods, int groupe) const;

    // The real modifiers that the held keys set.
    unsigned modificateurs_tenus(const std::set<unsigned>& touches) const;

private:
    void liberer();

    _XkbDesc* desc_ = nullptr;
    unsigned min_ = 0;
    // For each key code from min_: its names in normalised form, each with the rank of the first
    // level that types it (group times 64 plus level).
    std::vector<std::vector<std::pair<std::string, int>>> noms_;
    std::vector<std::string> places_;  // for each key code from min_, its place's XKB name
    unsigned masque_nommage_ = 0;
};

} // namespace tam_plateforme::x11
