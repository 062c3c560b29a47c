// Listing the primary host API's devices and choosing the microphone, the output to the game and
// the headset when the user has chosen none. Every name test but `trouver`'s lower-cases with full
// Unicode mapping, so that an upper-case É matches the é of "numérique".
#include "audio/peripheriques.h"

#include "audio/couche.h"
#include "config/texte.h"

namespace tam_audio {

using tam_texte::contient;

namespace {

std::string bas(const std::string& nom) { return tam_texte::minuscules(nom); }

// The listed device of index `d`, when `d` is known and the device is in the list.
const Appareil* par_index(const ListeAppareils& liste, std::optional<int> d) {
    if (!d) return nullptr;
    for (const Appareil& a : liste)
        if (a.index == *d) return &a;
    return nullptr;
}

// Name of device `index`, or "" when it cannot be read.
std::string nom_lisible(std::optional<int> index) {
    if (!index) return {};
    try {
        return couche().peripherique(*index).nom;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

const QRegularExpression& motif_cable_sortie() {
    static const QRegularExpression motif("cable(-[a-d])? input", QRegularExpression::CaseInsensitiveOption);
    return motif;
}

const QRegularExpression& motif_cable_entree() {
    static const QRegularExpression motif("cable(-[a-d])? output", QRegularExpression::CaseInsensitiveOption);
    return motif;
}

std::optional<int> index_principal() {
    CoucheAudio& c = couche();
    const int n = c.nb_hotes();
    for (int i = 0; i < n; ++i)
        if (contient(c.hote(i).nom, "JACK")) return i;
    return std::nullopt;
}

ListeAppareils lister(bool entree) {
    const std::optional<int> api = index_principal();
    if (!api) return {};
    CoucheAudio& c = couche();
    ListeAppareils liste;
    const int n = c.nb_peripheriques();
    for (int i = 0; i < n; ++i) {
        const PeripheriqueAudio p = c.peripherique(i);
        if (p.hote == *api && (entree ? p.entrees : p.sorties) > 0) liste.push_back(Appareil{i, p.nom});
    }
    return liste;
}

bool est_virtuel(const std::optional<std::string>& nom) {
    if (!nom || nom->empty()) return false;
    const std::string n = bas(*nom);
    return contient(n, "voicemeeter") || contient(n, "cable");
}

std::optional<int> trouver(const ListeAppareils& liste, const std::optional<std::string>& nom) {
    if (!nom || nom->empty()) return std::nullopt;
    for (const Appareil& a : liste)
        if (a.nom == *nom) return a.index;
    return std::nullopt;
}

std::optional<int> defaut_principal(bool entree) {
    const std::optional<int> api = index_principal();
    if (!api) return std::nullopt;
    const std::optional<DefautSysteme> defaut = couche().defaut_systeme(entree);
    if (!defaut) return std::nullopt;
    const ListeAppareils liste = lister(entree);
    // The JACK layer names a server's device by its description; a plain JACK client may carry
    // the server's own name.
    for (const std::string* voulu : {&defaut->description, &defaut->nom}) {
        if (voulu->empty()) continue;
        if (const std::optional<int> i = trouver(liste, *voulu)) return i;
    }
    return std::nullopt;
}

std::pair<std::optional<std::string>, std::optional<std::string>> son_windows_sur_cable() {
    const std::string sortie = nom_lisible(defaut_principal(false));
    const std::string entree = nom_lisible(defaut_principal(true));
    std::pair<std::optional<std::string>, std::optional<std::string>> r;
    if (!sortie.empty() && motif_cable_sortie().match(QString::fromStdString(sortie)).hasMatch()) r.first = sortie;
    if (!entree.empty() && motif_cable_entree().match(QString::fromStdString(entree)).hasMatch()) r.second = entree;
    return r;
}

std::optional<std::string> choix_auto_micro(const ListeAppareils& liste) {
    if (const Appareil* d = par_index(liste, defaut_principal(true)); d && !est_virtuel(d->nom)) return d->nom;
    for (const Appareil& a : liste)
        if (!est_virtuel(a.nom)) return a.nom;
    return std::nullopt;
}

std::optional<std::string> choix_auto_sortie(const ListeAppareils& liste) {
    for (const Appareil& a : liste)
        if (bas(a.nom).starts_with("cable input")) return a.nom;
    for (const Appareil& a : liste)
        if (contient(bas(a.nom), "cable input")) return a.nom;
    return std::nullopt;
}

std::optional<std::string> choix_auto_casque(const ListeAppareils& liste) {
    if (const Appareil* d = par_index(liste, defaut_principal(false)); d && !est_virtuel(d->nom)) return d->nom;
    for (const Appareil& a : liste) {
        const std::string n = bas(a.nom);
        if (!est_virtuel(a.nom) && !contient(n, "numérique") && !contient(n, "digital")) return a.nom;
    }
    return std::nullopt;
}

} // namespace tam_audio
