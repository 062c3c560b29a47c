// A sound that waits for the game's push-to-talk key, then moved to another category or deleted:
// it leaves the queue with its file, so the tick never starts it from where it was.
#include "tests/app/fixture_actions.h"
#include "tests/audio/fichiers_son.h"

using tam_config::Reglages;
using namespace tam_tests;

namespace {

class AttenteActions : public FixtureActions {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a.wav", "Alpha/b.wav", "Beta/x.wav"}) {
            fs::create_directories((audio() / s).parent_path());
            ecrire_wav(audio() / s, 48000, 2, std::vector<std::int16_t>(2 * 4800, 8000));
        }
        clavier_factice();
        ouvrir(Reglages{{"ptt", "n"}, {"ptt_delai", 150}, {"ptt_maintien", 300}});
        f->_horloge = [this] { return maintenant; };
        rappels_frais(*f);
        ASSERT_TRUE(f->moteur->en_marche());
        f->choisir_vue("Alpha");
    }
    // Both sounds queued behind the key, then `action`; then the tick after the delay.
    void attendre_puis(const std::function<void()>& action) {
        f->jouer(f->bib->sons.trouver("Alpha/a.wav"));
        ASSERT_TRUE(attendre_echantillons(*f));
        f->jouer(f->bib->sons.trouver("Alpha/b.wav"));
        ASSERT_TRUE(attendre_echantillons(*f));
        ASSERT_EQ(f->en_attente.size(), 2u);
        action();
        maintenant += 0.2;
        f->maj_audio();
    }
    std::vector<std::string> dans_le_mix() const {
        std::vector<std::string> l;
        for (const auto& e : f->moteur->en_cours())
            if (auto s = std::dynamic_pointer_cast<tam_library::Son>(e.source)) l.push_back(s->cle);
        return l;
    }
    double maintenant = 1000.0;
};

TEST_F(AttenteActions, UnSonDeplaceQuitteLaFileEtNePartPlus) {
    attendre_puis([&] { f->deplacer_son_vers(QStringLiteral("Alpha/a.wav"), "Beta"); });
    EXPECT_EQ(f->en_attente.size(), 0u);
    EXPECT_EQ(dans_le_mix(), std::vector<std::string>{"Alpha/b.wav"});
}

TEST_F(AttenteActions, UnSonSupprimeQuitteLaFileEtNePartPlus) {
    Variable donnees("XDG_DATA_HOME", (tmp / "data").string());
    page.oui = true;
    attendre_puis([&] { f->supprimer_son(f->bib->sons.trouver("Alpha/b.wav")); });
    EXPECT_EQ(dans_le_mix(), std::vector<std::string>{"Alpha/a.wav"});
}

TEST_F(AttenteActions, UneCategorieSupprimeeVideLaFileDeSesSons) {
    Variable donnees("XDG_DATA_HOME", (tmp / "data").string());
    page.oui = true;
    attendre_puis([&] { f->supprimer_categorie("Alpha"); });
    EXPECT_TRUE(f->en_attente.empty());
    EXPECT_TRUE(dans_le_mix().empty());
}

} // namespace
