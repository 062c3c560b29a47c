// Global hotkeys (see raccourcis.h). The state lives apart from the object and the service's hooks
// reach it through a weak pointer, so that a press delivered while the object goes away finds
// nothing instead of freed memory. The lock `verrou` is held while the service hooks, unhooks and
// answers whether a key is down (the service never calls back from inside these), never while a
// callback runs or while waiting for the service's event thread.
#include "system/raccourcis.h"

#include "config/horloge.h"
#include "config/journal.h"
#include "system/decouper.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>

namespace tam_touches {

namespace {

std::string texte_erreur() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "erreur inconnue";
    }
}

// The callbacks of this thread's current press, to tell tout_retirer that it is called from one.
thread_local const Raccourcis::Etat* etat_en_rappel = nullptr;

} // namespace

struct Raccourcis::Etat {
    Etat(tam_plateforme::Clavier& clavier, Horloge h) : kb(clavier), horloge(std::move(h)) {}

    tam_plateforme::Clavier& kb;
    const Horloge horloge;

    std::mutex verrou;  // guards what follows
    std::condition_variable appels_finis;
    std::vector<std::pair<std::string, Combinaisons>> groupes;  // in the order of their first definition
    std::map<std::string, std::pair<tam_plateforme::Crochet, tam_plateforme::Crochet>> crochets;  // press, release
    std::map<std::string, double> tenues;
    bool actif = true;
    int appels_en_cours = 0;  // presses being handled on the service's thread

    void _appui(const std::string& touche);
    void _relache(const std::string& touche);
    bool _enfonce(const std::string& mod);
    void _decrocher(const std::string& touche);
};

bool Raccourcis::Etat::_enfonce(const std::string& mod) {
    try {
        return kb.enfonce(mod);
    } catch (...) {
        return false;
    }
}

void Raccourcis::Etat::_decrocher(const std::string& touche) {
    const auto it = crochets.find(touche);
    if (it != crochets.end()) {
        const auto [appui, relache] = it->second;
        crochets.erase(it);
        for (const tam_plateforme::Crochet h : {appui, relache}) {
            try {
                kb.retirer(h);
            } catch (...) {
                // a hook that cannot be removed is forgotten all the same
            }
        }
    }
    tenues.erase(touche);
}

void Raccourcis::Etat::_appui(const std::string& touche) {
    const double maintenant = horloge();
    std::vector<RappelRaccourci> gagnants;
    {
        std::lock_guard<std::mutex> v(verrou);
        // A press that the service delivers just after the key was unhooked belongs to nobody.
        if (!crochets.contains(touche)) return;
        const auto precedent = tenues.find(touche);
        const bool repetition = precedent != tenues.end() && maintenant - precedent->second < _DELAI_REPETITION;
        tenues[touche] = maintenant;
        if (repetition || !actif) return;
        std::size_t meilleur = 0;
        for (const auto& [nom, combos] : groupes) {
            for (const auto& [texte, rappel] : combos) {
                const Decoupage d = decouper(texte);
                if (d.principale != touche) continue;
                if (!std::all_of(d.modificateurs.begin(), d.modificateurs.end(), [this](const std::string& m) { return _enfonce(m); })) continue;
                const std::size_t n = d.modificateurs.size() + 1;
                if (n > meilleur) {
                    gagnants.clear();
                    meilleur = n;
                }
                if (n == meilleur) gagnants.push_back(rappel);
            }
        }
        if (gagnants.empty()) return;
        ++appels_en_cours;
    }
    const Etat* avant = etat_en_rappel;
    etat_en_rappel = this;
    for (const RappelRaccourci& rappel : gagnants) {
        try {
            rappel();
        } catch (...) {
            tam_journal::diagnostic("Raccourci '" + touche + "' : " + texte_erreur());
        }
    }
    etat_en_rappel = avant;
    {
        std::lock_guard<std::mutex> v(verrou);
        --appels_en_cours;
    }
    appels_finis.notify_all();
}

void Raccourcis::Etat::_relache(const std::string& touche) {
    std::lock_guard<std::mutex> v(verrou);
    tenues.erase(touche);
}

Raccourcis::Raccourcis(tam_plateforme::Clavier& kb, Horloge horloge)
    : etat_(std::make_shared<Etat>(kb, horloge ? std::move(horloge) : Horloge(tam_config::horloge))) {}

Raccourcis::~Raccourcis() {
    tout_retirer();
}

Echecs Raccourcis::definir(const std::string& groupe, const Combinaisons& combos) {
    Etat& e = *etat_;
    std::lock_guard<std::mutex> v(e.verrou);

    Combinaisons copie;
    for (const auto& [texte, rappel] : combos) {
        const auto deja = std::find_if(copie.begin(), copie.end(), [&](const auto& c) { return c.first == texte; });
        if (deja != copie.end()) deja->second = rappel;
        else copie.emplace_back(texte, rappel);
    }
    const auto place = std::find_if(e.groupes.begin(), e.groupes.end(), [&](const auto& g) { return g.first == groupe; });
    if (place != e.groupes.end()) place->second = std::move(copie);
    else e.groupes.emplace_back(groupe, std::move(copie));

    std::vector<std::string> voulues;
    for (const auto& [nom, liste] : e.groupes) {
        for (const auto& [texte, rappel] : liste) {
            std::optional<std::string> principale = decouper(texte).principale;
            if (principale && std::find(voulues.begin(), voulues.end(), *principale) == voulues.end()) {
                voulues.push_back(std::move(*principale));
            }
        }
    }
    std::vector<std::string> accrochees;
    for (const auto& [touche, paire] : e.crochets) accrochees.push_back(touche);
    for (const std::string& touche : accrochees) {
        if (std::find(voulues.begin(), voulues.end(), touche) == voulues.end()) e._decrocher(touche);
    }

    Echecs echecs;
    const std::weak_ptr<Etat> faible = etat_;
    for (const std::string& touche : voulues) {
        if (e.crochets.contains(touche)) continue;
        tam_plateforme::Crochet appui = 0;
        try {
            appui = e.kb.crocheter_appui(touche, [faible, touche](const tam_plateforme::EvenementTouche&) {
                if (const auto etat = faible.lock()) etat->_appui(touche);
            });
            const tam_plateforme::Crochet relache = e.kb.crocheter_relache(touche, [faible, touche](const tam_plateforme::EvenementTouche&) {
                if (const auto etat = faible.lock()) etat->_relache(touche);
            });
            e.crochets[touche] = {appui, relache};
        } catch (...) {
            echecs.emplace_back(touche, texte_erreur());
            // A press hook left behind without its release would stay out of every record.
            if (appui != 0) {
                try {
                    e.kb.retirer(appui);
                } catch (...) {
                }
            }
        }
    }
    return echecs;
}

void Raccourcis::tout_retirer() {
    Etat& e = *etat_;
    std::unique_lock<std::mutex> v(e.verrou);
    std::vector<std::string> accrochees;
    for (const auto& [touche, paire] : e.crochets) accrochees.push_back(touche);
    for (const std::string& touche : accrochees) e._decrocher(touche);
    e.groupes.clear();
    // The wait releases the lock: a press in progress needs it to end.
    if (etat_en_rappel != &e) e.appels_finis.wait(v, [&] { return e.appels_en_cours == 0; });
}

bool Raccourcis::actif() const {
    std::lock_guard<std::mutex> v(etat_->verrou);
    return etat_->actif;
}

void Raccourcis::definir_actif(bool actif) {
    std::lock_guard<std::mutex> v(etat_->verrou);
    etat_->actif = actif;
}

} // namespace tam_touches
