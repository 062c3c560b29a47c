// The sound editor's preview table on its own: samples from the decoded-sound cache, an excerpt
// played on the headset alone at the table's gain, one preview per table, and the engine's mix
// driven block by block to hear where each sample goes.
#include "tests/app/fixture_fenetre.h"
#include "tests/audio/fichiers_son.h"

using tambrel::Fenetre;
using namespace tam_tests;

namespace {

class Apercu : public FixtureFenetre {
protected:
    void SetUp() override {
        appareils_standard();
        fs::create_directories(audio() / "Cat");
        // One second of a constant 0.25 of full scale on both channels.
        ecrire_wav(audio() / "Cat" / "son.wav", 48000, 2, std::vector<std::int16_t>(96000, 8192));
        f = std::make_unique<Fenetre>();
        son = f->bib->sons.trouver("Cat/son.wav");
        ASSERT_TRUE(son);
    }
    // One block of the main stream: the largest absolute sample sent into the cable and to the
    // headset (read back from the headset stream's callback).
    std::pair<float, float> bloc(std::size_t trames = 480) {
        std::vector<float> entree(trames, 0.0f), cable(trames * 2), casque(trames * 2);
        f->moteur->callback_principal(entree.data(), cable.data(), trames);
        f->moteur->callback_casque(casque.data(), trames, 2);
        auto pic = [](const std::vector<float>& v) {
            float m = 0.0f;
            for (float x : v) m = std::max(m, std::abs(x));
            return m;
        };
        return {pic(cable), pic(casque)};
    }

    std::unique_ptr<Fenetre> f;
    tam_library::PtrSon son;
};

TEST_F(Apercu, LExtraitJoueDansLeCasqueSeulAuGainDeLaTableSansLesGainsDeLaFenetre) {
    // The page preloads the sounds it shows: stopped here, so that no second decoding of this
    // sound replaces the cache's entry while the table reads it.
    f->precharg->arreter();
    auto table = f->audio_apercu();
    EXPECT_EQ(table.samplerate, 48000);
    EXPECT_TRUE(table.disponible());
    const tam_audio::Decode donnees = table.obtenir(son);
    EXPECT_EQ(donnees, f->cache->get(*son));  // the cache's own samples, untrimmed
    EXPECT_EQ(donnees->frames(), 48000u);
    f->moteur->gain_sons = 0.1;
    f->moteur->gain_retour = 0.1;
    table.ecouter(son, donnees, 0.25, 0.75, 2.0);
    EXPECT_EQ(table.position(), (std::pair<std::int64_t, std::int64_t>(0, 24000)));
    // The middle of the excerpt, past its fade-in: 0.25 × 2.0 in the headset, nothing in the cable.
    bloc();
    const auto [cable, casque] = bloc();
    EXPECT_EQ(cable, 0.0f);
    EXPECT_NEAR(casque, 0.5f, 0.01f);
    table.volume(1.0);
    EXPECT_NEAR(bloc().second, 0.25f, 0.01f);
    EXPECT_EQ(table.position()->first, 1440);
}

TEST_F(Apercu, ChaqueTableASonApercuQuiRepartDuDebutEtSArreteSeul) {
    auto une = f->audio_apercu();
    auto autre = f->audio_apercu();
    const tam_audio::Decode donnees = une.obtenir(son);
    EXPECT_FALSE(une.position());
    une.ecouter(son, donnees, std::nullopt, std::nullopt, 1.0);
    autre.ecouter(son, donnees, 0.5, std::nullopt, 1.0);
    EXPECT_EQ(une.position(), (std::pair<std::int64_t, std::int64_t>(0, 48000)));  // whole sound, no cut
    bloc();
    // A new excerpt of the same table starts from its beginning, the other table goes on.
    une.ecouter(son, donnees, 0.0, 0.5, 1.0);
    EXPECT_EQ(une.position(), (std::pair<std::int64_t, std::int64_t>(0, 24000)));
    EXPECT_EQ(autre.position()->first, 480);
    une.stop();
    EXPECT_FALSE(une.position());
    EXPECT_TRUE(autre.position());
    // An excerpt played to its end gives no position any more.
    for (int i = 0; i < 60; ++i) bloc();
    EXPECT_FALSE(autre.position());
}

TEST_F(Apercu, MoteurArreteLApercuNEstPasDisponibleEtUnFichierIllisibleLeve) {
    auto table = f->audio_apercu();
    ecrire_fichier(audio() / "Cat" / "casse.wav", "pas un son");
    f->bib->scanner();
    EXPECT_ANY_THROW(table.obtenir(f->bib->sons.trouver("Cat/casse.wav")));
    f->moteur->arreter();
    EXPECT_FALSE(table.disponible());
}

} // namespace

namespace {

TEST_F(Apercu, LesEchantillonsDemandesViennentDuFilDuPrechargeurEtNeVontPasAUnDestinataireDisparu) {
    auto table = f->audio_apercu();
    ASSERT_TRUE(table.demander);
    // (receiver kept until the answer): the editor still open, the editor closed first.
    for (const bool garde : {true, false}) {
        SCOPED_TRACE(garde);
        // A cache of its own that holds nothing yet, with its preloader.
        f->precharg.reset();
        f->cache = std::make_unique<tam_audio::Cache>(400);
        f->precharg = std::make_unique<tam_audio::Prechargeur>(*f->cache);
        table = f->audio_apercu();
        auto destinataire = std::make_unique<QObject>();
        int recus = 0;
        tam_audio::Decode donnees;
        table.demander(son, destinataire.get(), [&](const tam_audio::Decode& d) {
            ++recus;
            donnees = d;
        });
        // Nothing decoded on this thread, nothing handed back inside the request.
        EXPECT_EQ(recus, 0);
        if (!garde) destinataire.reset();
        ASSERT_TRUE(attendre([&] { return f->cache->get(*son) != nullptr; }, 30000));
        patienter(50);
        EXPECT_EQ(recus, garde ? 1 : 0);
        if (garde) {
            EXPECT_EQ(donnees, f->cache->get(*son));
            // Cached now: handed back at once.
            table.demander(son, destinataire.get(), [&](const tam_audio::Decode&) { ++recus; });
            EXPECT_EQ(recus, 2);
        }
    }
}

} // namespace
