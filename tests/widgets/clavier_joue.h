// Test support: a keyboard service played by the test, whose reads of a key combination wait
// until the test hands them an answer (a text, none, or a failure) or are cancelled.
#pragma once

#include "config/erreur.h"
#include "plateforme/clavier.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace tam_tests {

// A keyboard service whose reads wait until the test hands them an answer, or are cancelled.
class ClavierJoue : public tam_plateforme::Clavier {
public:
    // What the next read gives: a text, none (the service stopped), or a failure.
    struct Reponse {
        std::optional<std::string> texte;
        bool echec = false;
    };

    void repondre(Reponse r) {
        {
            std::lock_guard<std::mutex> v(verrou_);
            reponses_.push_back(std::move(r));
        }
        cv_.notify_all();
    }
    int lectures_en_cours() {
        std::lock_guard<std::mutex> v(verrou_);
        return en_cours_;
    }
    std::size_t reponses_restantes() {
        std::lock_guard<std::mutex> v(verrou_);
        return reponses_.size();
    }
    int annulees() {
        std::lock_guard<std::mutex> v(verrou_);
        return annulees_;
    }

    std::optional<std::string> lire_combinaison(std::stop_token arret) override {
        std::unique_lock<std::mutex> v(verrou_);
        ++en_cours_;
        const bool pret = cv_.wait(v, arret, [&] { return !reponses_.empty(); });
        --en_cours_;
        if (!pret) {
            ++annulees_;
            return std::nullopt;
        }
        const Reponse r = reponses_.front();
        reponses_.pop_front();
        if (r.echec) throw tam_config::Erreur("lecture impossible");
        return r.texte;
    }

    tam_plateforme::Crochet crocheter_appui(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    tam_plateforme::Crochet crocheter_relache(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    void retirer(tam_plateforme::Crochet) override {}
    void tout_retirer() override {}
    bool enfonce(std::string_view) override { return false; }
    void appuyer(std::string_view) override {}
    void relacher(std::string_view) override {}

private:
    std::mutex verrou_;
    std::condition_variable_any cv_;
    std::deque<Reponse> reponses_;
    int en_cours_ = 0;
    int annulees_ = 0;
};

} // namespace tam_tests
