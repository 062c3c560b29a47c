// A long sound that holds the game's push-to-talk key ends before its time by one of the roads that
// take a sound away (its deletion, its category's, a move, its file gone from disk, another audio
// folder, the streams opened again, its own stop, the stop button, the close): the key comes up
// within the hold after that, not at the sound's planned end, while a sound that still plays keeps
// it down.
#include "tests/app/fixture_actions.h"
#include "tests/audio/fichiers_son.h"

#include <QPushButton>

using tam_config::Reglages;
using namespace tam_tests;

namespace {

constexpr double MAINTIEN = 0.3;

class ToucheFinSon : public FixtureActions {
protected:
    void SetUp() override {
        // Fifteen seconds each: their planned ends lie far beyond what the test waits.
        for (const char* s : {"Alpha/long.wav", "Beta/autre.wav"}) {
            fs::create_directories((audio() / s).parent_path());
            ecrire_wav(audio() / s, 48000, 2, std::vector<std::int16_t>(2 * 15 * 48000, 8000));
        }
        clavier_factice();
        ouvrir(Reglages{{"ptt", "n"}, {"ptt_delai", 150}, {"ptt_maintien", 300}});
        f->_horloge = [this] { return maintenant; };
        rappels_frais(*f);
        // The test layer's streams never call back: the watchdog would reopen them, which empties
        // the mix, while the test runs the event loop.
        f->timer_surveillance->stop();
        ASSERT_TRUE(f->moteur->en_marche());
        f->choisir_vue("Alpha");
        page.oui = true;
    }

    tam_library::PtrSon son(const std::string& cle) const { return f->bib->sons.trouver(cle); }

    // Plays the sound of `cle` through the play road; it is in the mix once the delay has passed.
    void jouer(const std::string& cle) {
        const auto s = son(cle);
        ASSERT_TRUE(s) << cle;
        f->jouer(s);
        ASSERT_TRUE(attendre_echantillons(*f));
        maintenant += 0.2;
        f->maj_audio();
        ASSERT_TRUE(f->moteur->joue(s.get())) << cle;
    }

    // The releases of the game's key that the keyboard service was asked for.
    long relachements() {
        const auto l = evenements.lire();
        return std::count(l.begin(), l.end(), std::string("relacher n"));
    }

    double maintenant = 1000.0;
    Variable donnees{"XDG_DATA_HOME", (tmp / "data").string()};
};

// One road that ends the playing sound `Alpha/long.wav`, given the window, its audio folder and a
// folder of the test's; `tic` false when the window's tick does not run after it (the close).
struct Route {
    const char* nom;
    std::function<void(tambrel::Fenetre&, const fs::path&, const fs::path&)> finir;
    bool tic = true;
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.nom; }

class Routes : public ToucheFinSon, public testing::WithParamInterface<Route> {
protected:
    // The road as the user takes it.
    void prendre(const Route& r) { r.finir(*f, audio(), tmp.chemin()); }
};

TEST_P(Routes, LaToucheDuJeuRemonteDansLeMaintienApresLaFinDuSon) {
    const Route& route = GetParam();
    const auto s = son("Alpha/long.wav");
    jouer("Alpha/long.wav");
    // Well into the sound: the tick keeps the key down while it plays.
    maintenant += 3.4;
    f->maj_audio();
    ASSERT_TRUE(f->ptt_enfonce);
    ASSERT_EQ(relachements(), 0);

    prendre(route);
    ASSERT_FALSE(f->moteur->joue(s.get()));
    if (route.tic) {
        // Still within the hold, the game may keep the key; just after it, never.
        maintenant += MAINTIEN + 0.02;
        f->maj_audio();
    }
    EXPECT_FALSE(f->ptt_enfonce);
    EXPECT_EQ(relachements(), 1);

    // Nothing presses it again afterwards, up to the sound's planned end and beyond.
    if (route.tic) {
        for (int i = 0; i < 3; ++i) {
            maintenant += 6.0;
            f->maj_audio();
        }
    }
    EXPECT_FALSE(f->ptt_enfonce);
    EXPECT_EQ(relachements(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    FinAvantTerme, Routes,
    testing::Values(
        Route{"suppression", [](tambrel::Fenetre& f, const fs::path&, const fs::path&) { f.supprimer_son(f.bib->sons.trouver("Alpha/long.wav")); }},
        Route{"categorie_supprimee", [](tambrel::Fenetre& f, const fs::path&, const fs::path&) { f.supprimer_categorie("Alpha"); }},
        Route{"deplacement",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path&) { f.deplacer_son_vers(QStringLiteral("Alpha/long.wav"), "Beta"); }},
        Route{"fichier_disparu",
              [](tambrel::Fenetre& f, const fs::path& audio, const fs::path&) {
                  const auto s = f.bib->sons.trouver("Alpha/long.wav");
                  fs::remove(audio / "Alpha" / "long.wav");
                  // The folder watch notices it by itself.
                  ASSERT_TRUE(attendre([&] { return !f.moteur->joue(s.get()); }));
              }},
        Route{"autre_dossier",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path& tmp) {
                  fs::create_directories(tmp / "autre" / "Gamma");
                  f.utiliser_dossier_audio(QString::fromStdString((tmp / "autre").string()));
              }},
        Route{"appareils_rouverts", [](tambrel::Fenetre& f, const fs::path&, const fs::path&) { f.actualiser_appareils(true); }},
        Route{"second_clic",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path&) { emit f.grille->jouer(f.bib->sons.trouver("Alpha/long.wav")); }},
        Route{"raccourci_de_nouveau",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path&) {
                  f.bib->sons.trouver("Alpha/long.wav")->touche = "f5";
                  emit f.sig_cle(QStringLiteral("f5"));
              }},
        Route{"croix_du_panneau",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path&) {
                  f.maj_ui();
                  ASSERT_EQ(f.panneau_lecture->items().size(), 1u);
                  emit f.panneau_lecture->arreter(f.panneau_lecture->items().front().son);
              }},
        Route{"taille_de_bloc",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path&) {
                  const int i = f.combo_bloc->findData(512);
                  ASSERT_NE(i, f.combo_bloc->currentIndex());
                  f.combo_bloc->setCurrentIndex(i);
                  emit f.combo_bloc->activated(i);
              }},
        Route{"choix_du_casque",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path&) {
                  f.combo_casque->setCurrentIndex(0);
                  emit f.combo_casque->activated(0);
              }},
        Route{"bouton_stop",
              [](tambrel::Fenetre& f, const fs::path&, const fs::path&) {
                  auto* stop = f.findChild<QPushButton*>(QStringLiteral("stop"));
                  ASSERT_NE(stop, nullptr);
                  stop->click();
              }},
        Route{"fermeture", [](tambrel::Fenetre& f, const fs::path&, const fs::path&) { EXPECT_TRUE(f.close()); }, false}),
    [](const testing::TestParamInfo<Route>& i) { return std::string(i.param.nom); });

TEST_F(ToucheFinSon, UnSonQuiJoueEncoreGardeLaToucheQuandUnAutreFinitAvantTerme) {
    jouer("Alpha/long.wav");
    jouer("Beta/autre.wav");
    const auto long_ = son("Alpha/long.wav");
    const auto autre = son("Beta/autre.wav");

    // Its file gone, the first stops; the other one plays on and holds the key past the hold.
    fs::remove(audio() / "Alpha" / "long.wav");
    ASSERT_TRUE(attendre([&] { return !f->moteur->joue(long_.get()); }));
    EXPECT_TRUE(f->moteur->joue(autre.get()));
    for (int i = 0; i < 5; ++i) {
        maintenant += MAINTIEN;
        f->maj_audio();
    }
    EXPECT_TRUE(f->ptt_enfonce);
    EXPECT_EQ(relachements(), 0);

    // Then it goes too, moved away: the key comes up within the hold.
    f->deplacer_son_vers(QStringLiteral("Beta/autre.wav"), "Alpha");
    maintenant += MAINTIEN + 0.02;
    f->maj_audio();
    EXPECT_FALSE(f->ptt_enfonce);
    EXPECT_EQ(relachements(), 1);
}

TEST_F(ToucheFinSon, LeMaintienCompteDepuisLaCoupureQuandLesFluxMettentDuTempsARouvrir) {
    jouer("Alpha/long.wav");
    maintenant += 3.4;
    f->maj_audio();
    ASSERT_TRUE(f->ptt_enfonce);
    // The server takes its time to give the streams their new block size (up to a second on
    // PipeWire), while the cable is already silent.
    couche.refus_ouverture = [this](const Ouverture&) {
        maintenant += 0.5;
        return std::optional<std::string>();
    };
    const int i = f->combo_bloc->findData(512);
    f->combo_bloc->setCurrentIndex(i);
    emit f->combo_bloc->activated(i);
    ASSERT_TRUE(f->moteur->en_marche());
    f->maj_audio();
    EXPECT_FALSE(f->ptt_enfonce);
    EXPECT_EQ(relachements(), 1);
}

TEST_F(ToucheFinSon, UnSonQuiAttendLeDelaiPartApresLesFluxRouvertsEtPasQuandIlsNeRouvrentPas) {
    struct Cas {
        const char* nom;
        bool rouverts;
    };
    for (const Cas c : {Cas{"rouverts", true}, Cas{"refusés", false}}) {
        SCOPED_TRACE(c.nom);
        const auto s = son("Alpha/long.wav");
        f->jouer(s);
        ASSERT_TRUE(attendre_echantillons(*f));
        ASSERT_EQ(f->en_attente.size(), 1u);
        ASSERT_TRUE(f->ptt_enfonce);

        // Within its delay, the streams are opened again at another block size.
        if (!c.rouverts) couche.refus_ouverture = [](const Ouverture&) { return std::optional<std::string>("refusé"); };
        const int i = f->combo_bloc->findData(f->moteur->blocksize == 512 ? 256 : 512);
        f->combo_bloc->setCurrentIndex(i);
        emit f->combo_bloc->activated(i);
        ASSERT_EQ(f->moteur->en_marche(), c.rouverts);

        // It starts when its delay has passed, and holds the key while it plays; without streams
        // it never starts, and the key comes up within the hold.
        maintenant += 0.2;
        f->maj_audio();
        EXPECT_EQ(f->moteur->joue(s.get()), c.rouverts);
        for (int k = 0; k < 10; ++k) {
            maintenant += MAINTIEN / 2;
            f->maj_audio();
        }
        EXPECT_EQ(f->ptt_enfonce, c.rouverts);
        EXPECT_EQ(relachements(), c.rouverts ? 0 : 1);

        f->tout_arreter();
        maintenant += 0.02;
        f->maj_audio();
        ASSERT_FALSE(f->ptt_enfonce);
        couche.refus_ouverture = [](const Ouverture&) { return std::optional<std::string>(); };
        f->actualiser_appareils(true);
        ASSERT_TRUE(f->moteur->en_marche());
        evenements.liste.clear();
    }
}

} // namespace
