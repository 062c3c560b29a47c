// The keyboard layout read from the X server (see clavier_x11_carte.h).
#include "plateforme/clavier_x11_carte.h"

#include "config/erreur.h"
#include "config/texte.h"
#include "plateforme/noms_touches.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

namespace tam_plateforme::x11 {

namespace {

// Reads the X keyboard layout once, in the constructor, then translates between key codes and
// names. Name and place look-ups search noms_ and places_, both indexed by key code minus min_,
// while nom_tape and modificateurs_tenus go back to the XKB description in desc_. The object owns
// that description: a move hands it over, and those two methods must not be called on a moved-from
// object. A rank is group times 64 plus level, so group 1, level 2 gives 66 and sorts after the
// levels of group 0.
constexpr int NIVEAUX_PAR_GROUPE = 64;

bool est_touche_de_niveau(KeySym ks) {
    return ks == XK_Num_Lock || ks == XK_ISO_Level3_Shift || ks == XK_ISO_Level3_Latch ||
           ks == XK_Mode_switch || ks == XK_ISO_Level5_Shift;
}

} // namespace

CarteClavier::CarteClavier(Display* affichage) {
    desc_ = XkbGetMap(affichage, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    if (desc_ == nullptr || desc_->map == nullptr) {
        // The destructor does not run when a constructor throws, so a partly filled description is
        // freed here.
        liberer();
        throw tam_config::Erreur("disposition du clavier illisible");
    }
    min_ = desc_->min_key_code;
    masque_nommage_ = ShiftMask | LockMask;
    for (unsigned kc = desc_->min_key_code; kc <= desc_->max_key_code; ++kc) {
        std::vector<std::pair<std::string, int>> noms;
        const int groupes = XkbKeyNumGroups(desc_, kc);
        for (int g = 0; g < groupes; ++g) {
            const int largeur = XkbKeyGroupWidth(desc_, kc, g);
            for (int niveau = 0; niveau < largeur; ++niveau) {
                const KeySym ks = XkbKeySymEntry(desc_, kc, niveau, g);
                // Which modifier bit carries Num Lock or a level shift depends on the layout, so
                // it is taken from the key's modmap. With Num Lock on Mod2 (0x10), the mask grows
                // from 0x03 to 0x13.
                if (est_touche_de_niveau(ks)) masque_nommage_ |= desc_->map->modmap[kc];
                std::string nom = normaliser_nom(nom_keysym(ks));
                if (nom.empty()) continue;
                const bool connu = std::any_of(noms.begin(), noms.end(), [&](const auto& n) { return n.first == nom; });
                // Groups and levels are walked upwards, so a name found twice on a key keeps its
                // lowest rank.
                if (!connu) noms.emplace_back(std::move(nom), g * NIVEAUX_PAR_GROUPE + niveau);
            }
        }
        // Pushed even when empty: a skipped key would shift the index of each later one.
        noms_.push_back(std::move(noms));
    }
    // The names of the keys' places ("TLDE" left of 1, "AE01" for 1), which no layout changes.
    // Without them no key is found by its place.
    if (XkbGetNames(affichage, XkbKeyNamesMask, desc_) == Success && desc_->names != nullptr &&
        desc_->names->keys != nullptr) {
        for (unsigned kc = desc_->min_key_code; kc <= desc_->max_key_code; ++kc) {
            const char* nom = desc_->names->keys[kc].name;
            // An XKB key name is a fixed four-byte field with no terminator when full, as in
            // "TLDE", so the search for its end stops at XkbKeyNameLength.
            places_.emplace_back(nom, std::find(nom, nom + XkbKeyNameLength, '\0'));
        }
    }
}

CarteClavier::~CarteClavier() {
    liberer();
}

CarteClavier::CarteClavier(CarteClavier&& autre) noexcept
    : desc_(autre.desc_), min_(autre.min_), noms_(std::move(autre.noms_)), places_(std::move(autre.places_)),
      masque_nommage_(autre.masque_nommage_) {
    // Leaves the source nothing to free, so the description is released once.
    autre.desc_ = nullptr;
}

CarteClavier& CarteClavier::operator=(CarteClavier&& autre) noexcept {
    if (this != &autre) {
        liberer();
        desc_ = autre.desc_;
        autre.desc_ = nullptr;
        min_ = autre.min_;
        noms_ = std::move(autre.noms_);
        places_ = std::move(autre.places_);
        masque_nommage_ = autre.masque_nommage_;
    }
    return *this;
}

void CarteClavier::liberer() {
    if (desc_ != nullptr) XkbFreeKeyboard(desc_, XkbAllComponentsMask, True);
    desc_ = nullptr;
}

std::vector<unsigned> CarteClavier::touches(std::string_view nom) const {
    const std::string cherche = normaliser_nom(nom);
    std::vector<std::pair<int, unsigned>> trouvees;
    if (cherche.empty()) return {};
    for (std::size_t i = 0; i < noms_.size(); ++i) {
        for (const auto& [n, rang] : noms_[i]) {
            if (n == cherche) trouvees.emplace_back(rang, static_cast<unsigned>(min_ + i));
        }
    }
    // Lowest rank first: key 38 at rank 0 comes before key 24 at rank 1. Being stable, the sort
    // keeps equal ranks in key code order.
    std::stable_sort(trouvees.begin(), trouvees.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<unsigned> codes;
    for (const auto& t : trouvees) codes.push_back(t.second);
    return codes;
}

bool CarteClavier::designe(unsigned touche, std::string_view nom_normalise) const {
    if (touche < min_ || touche - min_ >= noms_.size()) return false;
    const auto& noms = noms_[touche - min_];
    return std::any_of(noms.begin(), noms.end(), [&](const auto& n) { return n.first == nom_normalise; });
}

std::string CarteClavier::nom_principal(unsigned touche) const {
    if (touche < min_ || touche - min_ >= noms_.size() || noms_[touche - min_].empty()) return {};
    // The front entry has the lowest rank; when the first level has no name, it is that of the
    // next level that has one.
    return noms_[touche - min_].front().first;
}

std::string CarteClavier::nom_a_la_place(std::string_view place) const {
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (places_[i] == place) return nom_principal(static_cast<unsigned>(min_ + i));
    return {};
}

std::string CarteClavier::nom_tape(unsigned touche, unsigned mods, int groupe) const {
    if (touche < desc_->min_key_code || touche > desc_->max_key_code) return {};
    // Bits outside the mask are dropped before translation: Shift with Control (0x05) under mask
    // 0x13 leaves 0x01. The group travels in bits 13 and 14 of the state.
    const unsigned etat = XkbBuildCoreState(mods & masque_nommage_, groupe);
    unsigned mods_pris = 0;
    KeySym ks = NoSymbol;
    XkbTranslateKeyCode(desc_, static_cast<KeyCode>(touche), etat, &mods_pris, &ks);
    std::string nom = nom_keysym(ks);
    // A level that types nothing, or only a blank (the no-break space of a third level), leaves
    // the key its plain name.
    const std::u32string points = tam_texte::en_points(nom);
    if (points.empty() || (points.size() == 1 && tam_texte::est_blanc(points[0]))) {
        // Falls back to group 0, level 0, or to an empty name for a key without groups. Unlike
        // nom_principal, the result is not passed through normaliser_nom.
        nom = XkbKeyNumGroups(desc_, touche) > 0 ? nom_keysym(XkbKeySymEntry(desc_, touche, 0, 0)) : std::string();
    }
    return nom;
}

unsigned CarteClavier::modificateurs_tenus(const std::set<unsigned>& touches) const {
    unsigned mods = 0;
    for (unsigned kc : touches) {
        // The modmap is read only for codes within the layout's range; others add nothing.
        if (kc >= desc_->min_key_code && kc <= desc_->max_key_code) mods |= desc_->map->modmap[kc];
    }
    return mods;
}

} // namespace tam_plateforme::x11
