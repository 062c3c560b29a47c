// A keyboard service for the wheel's tests: it keeps the hooks with their callbacks, so that a
// test presses and releases a key as the service's thread would report it; it answers "is this key
// down" from the keys the test holds; hooking a name it is told is unknown fails, as does hooking
// the release when the test says so. The test changes the layout: the names it knows, the key left
// of 1, and the announcement to the follower.
#pragma once

#include "config/erreur.h"
#include "plateforme/clavier.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tam_tests {

class ClavierRoue final : public tam_plateforme::Clavier {
public:
    struct Crochet {
        std::string nom;
        bool appui = true;
        tam_plateforme::RappelTouche rappel;
    };

    std::set<std::string> inconnues;  // names that cannot be hooked
    std::string gauche_du_1;          // the name of the key left of 1 (none by default)
    bool relache_refuse = false;      // hooking a release fails
    bool question_refusee = false;    // asking whether a key is down fails
    bool retrait_refuse = false;      // removing a hook fails (after it was asked for)

    tam_plateforme::Crochet crocheter_appui(std::string_view nom, tam_plateforme::RappelTouche r) override {
        return crocheter(nom, true, std::move(r));
    }
    tam_plateforme::Crochet crocheter_relache(std::string_view nom, tam_plateforme::RappelTouche r) override {
        if (relache_refuse) throw tam_config::Erreur("relâché impossible");
        return crocheter(nom, false, std::move(r));
    }
    void retirer(tam_plateforme::Crochet c) override {
        std::lock_guard<std::mutex> v(verrou_);
        retires.push_back(c);
        if (retrait_refuse) throw tam_config::Erreur("retrait refusé");
        crochets_.erase(c);
    }
    void tout_retirer() override {
        std::lock_guard<std::mutex> v(verrou_);
        crochets_.clear();
        suivi_ = nullptr;
    }
    void suivre_disposition(std::function<void()> rappel) override {
        std::lock_guard<std::mutex> v(verrou_);
        suivi_ = std::move(rappel);
    }
    std::string touche_gauche_du_1() override {
        std::lock_guard<std::mutex> v(verrou_);
        return gauche_du_1;
    }

    // Another layout: the names it cannot type and its key left of 1; the follower hears of it on
    // the caller's thread, as it would on the service's.
    void changer_disposition(std::set<std::string> inconnues_, std::string gauche) {
        std::function<void()> suivi;
        {
            std::lock_guard<std::mutex> v(verrou_);
            inconnues = std::move(inconnues_);
            gauche_du_1 = std::move(gauche);
            suivi = suivi_;
        }
        if (suivi) suivi();
    }
    bool enfonce(std::string_view nom) override {
        std::lock_guard<std::mutex> v(verrou_);
        if (question_refusee) throw tam_config::Erreur("état inconnu");
        return tenues_.count(std::string(nom)) > 0;
    }
    std::optional<std::string> lire_combinaison(std::stop_token) override { return std::nullopt; }
    void appuyer(std::string_view c) override { tenir(std::string(c)); }
    void relacher(std::string_view c) override { lacher(std::string(c)); }

    // The key goes down (or up) and every hook of its press (or release) is called, on the
    // caller's thread, as the service's event thread calls them.
    void tenir(const std::string& nom) {
        {
            std::lock_guard<std::mutex> v(verrou_);
            tenues_.insert(nom);
        }
        appeler(nom, true);
    }
    void lacher(const std::string& nom) {
        {
            std::lock_guard<std::mutex> v(verrou_);
            tenues_.erase(nom);
        }
        appeler(nom, false);
    }

    // The key comes up, and no hook hears of it (the release was lost).
    void lacher_en_silence(const std::string& nom) {
        std::lock_guard<std::mutex> v(verrou_);
        tenues_.erase(nom);
    }

    // The hooks in place: (name, press) pairs by handle.
    std::map<tam_plateforme::Crochet, std::pair<std::string, bool>> crochets() {
        std::lock_guard<std::mutex> v(verrou_);
        std::map<tam_plateforme::Crochet, std::pair<std::string, bool>> m;
        for (const auto& [h, c] : crochets_) m[h] = {c.nom, c.appui};
        return m;
    }
    std::vector<tam_plateforme::Crochet> retires;

private:
    tam_plateforme::Crochet crocheter(std::string_view nom, bool appui, tam_plateforme::RappelTouche r) {
        std::lock_guard<std::mutex> v(verrou_);
        if (inconnues.count(std::string(nom)) > 0) throw tam_config::Erreur("touche inconnue sur ce clavier : " + std::string(nom));
        const tam_plateforme::Crochet h = ++prochain_;
        crochets_[h] = Crochet{std::string(nom), appui, std::move(r)};
        return h;
    }
    void appeler(const std::string& nom, bool appui) {
        std::vector<tam_plateforme::RappelTouche> a_appeler;
        {
            std::lock_guard<std::mutex> v(verrou_);
            for (const auto& [h, c] : crochets_)
                if (c.nom == nom && c.appui == appui) a_appeler.push_back(c.rappel);
        }
        for (const auto& r : a_appeler) r(tam_plateforme::EvenementTouche{nom, appui});
    }

    std::mutex verrou_;
    std::map<tam_plateforme::Crochet, Crochet> crochets_;
    std::function<void()> suivi_;
    std::set<std::string> tenues_;
    tam_plateforme::Crochet prochain_ = 100;
};

} // namespace tam_tests
