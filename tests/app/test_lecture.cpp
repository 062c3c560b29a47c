// The play road: a play request with and without the game's push-to-talk key, on a clock of the
// test's own (the window's monotonic clock) and the engine's mix driven block by block; the toggle
// of a sound that plays or waits, unreadable files, the stopped engine, the counts, the trims and
// their bounds, the report of a key that cannot be pressed, and the close while a sound waits.
#include "tests/app/fixture_fenetre.h"
#include "tests/audio/fichiers_son.h"

#include "library/constantes.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <chrono>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;

namespace {

constexpr double T = 1000.0;  // the test clock's time of the first request

class Lecture : public FixtureFenetre {
protected:
    void SetUp() override { appareils_standard(); }

    // A WAV file of the audio folder: `secondes` of a constant signal.
    void ecrire_son(const fs::path& relatif, double secondes) {
        const auto trames = static_cast<std::size_t>(secondes * 48000);
        fs::create_directories((audio() / relatif).parent_path());
        ecrire_wav(audio() / relatif, 48000, 2, std::vector<std::int16_t>(trames * 2, 8000));
    }
    // The window on these settings, with the fake keyboard service unless `sans_clavier`, and
    // the test's clock.
    void ouvrir(tam_config::Reglages cfg, bool sans_clavier = false) {
        reglages(cfg);
        if (!sans_clavier) clavier_factice();
        f = std::make_unique<Fenetre>();
        f->_horloge = [this] { return maintenant; };
    }
    tam_library::PtrSon son_de(const std::string& cle) {
        auto s = f->bib->sons.trouver(cle);
        EXPECT_TRUE(s) << cle;
        return s;
    }
    // The engine's main stream runs one block of `trames` frames.
    void mixer(std::size_t trames) {
        std::vector<float> entree(trames, 0.0f), sortie(trames * 2);
        f->moteur->callback_principal(entree.data(), sortie.data(), trames);
    }
    std::size_t appuis() {
        const auto l = evenements.lire();
        return static_cast<std::size_t>(std::count(l.begin(), l.end(), "appuyer n"));
    }

    double maintenant = T;
    std::unique_ptr<Fenetre> f;
};

// One request of a script: at `a` seconds after T, a play of the sound `cle`, or (no key) a stop
// of everything.
struct Action {
    double a;
    std::string cle;
};

struct Cas {
    const char* nom;
    tam_config::Reglages cfg;
    bool sans_clavier;
    std::vector<Action> actions;
    // Expected: when the key goes down and comes up (seconds after T, none: never), and when each
    // sound starts (none: never; "a l'appel": inside the play request itself).
    std::optional<double> appui;
    // A window: the ticks are 20 ms apart, and the tick that finds the engine silent may come up
    // to one tick after the last sample (the hold counts from the last tick that heard it).
    std::optional<std::pair<double, double>> relache;
    std::vector<std::pair<std::string, std::optional<double>>> departs;
    bool depart_a_l_appel = false;
};

tam_config::Reglages avec_ptt(int delai = 150, int maintien = 300) {
    return {{"ptt", "n"}, {"ptt_delai", delai}, {"ptt_maintien", maintien}};
}

TEST_F(Lecture, LaToucheDuJeuEncadreChaqueSonSelonLeDelaiEtLeMaintien) {
    const std::vector<Cas> cas = {
        {"un son de 2 s : la touche tout de suite, le son au premier tic après le délai, relâchée après durée + maintien",
         avec_ptt(), false, {{0.0, "Cat/deux.wav"}}, 0.0, {{2.45, 2.51}}, {{"Cat/deux.wav", 0.16}}},
        {"un son de 5 s puis un de 1 s : le second avance la fin, la touche reste tenue tant que le premier joue",
         avec_ptt(), false, {{0.0, "Cat/cinq.wav"}, {1.0, "Cat/un.wav"}}, 0.0, {{5.43, 5.50}},
         {{"Cat/cinq.wav", 0.16}, {"Cat/un.wav", 1.16}}},
        {"délai nul : le son attend tout de même le tic", avec_ptt(0), false, {{0.0, "Cat/un.wav"}}, 0.0,
         {{1.3, 1.36}}, {{"Cat/un.wav", 0.0}}},
        {"une seconde demande pendant l'attente retire le son, la touche remonte dans le maintien qui suit",
         avec_ptt(), false, {{0.0, "Cat/deux.wav"}, {0.1, "Cat/deux.wav"}}, 0.0, {{0.4, 0.42}},
         {{"Cat/deux.wav", std::nullopt}}},
        {"une seconde demande pendant la lecture l'arrête, la touche remonte dans le maintien qui suit",
         avec_ptt(), false, {{0.0, "Cat/deux.wav"}, {1.0, "Cat/deux.wav"}}, 0.0, {{1.3, 1.32}},
         {{"Cat/deux.wav", 0.16}}},
        {"un son arrêté pendant qu'un autre joue : la touche reste tenue tant que l'autre joue, sans plus",
         avec_ptt(), false, {{0.0, "Cat/deux.wav"}, {0.5, "Cat/cinq.wav"}, {1.0, "Cat/cinq.wav"}}, 0.0,
         {{2.43, 2.47}}, {{"Cat/deux.wav", 0.16}, {"Cat/cinq.wav", 0.66}}},
        {"tout arrêter relâche la touche au tic suivant", avec_ptt(), false, {{0.0, "Cat/deux.wav"}, {1.0, ""}}, 0.0,
         {{1.0, 1.02}}, {{"Cat/deux.wav", 0.16}}},
        {"un fichier illisible n'appuie sur rien", avec_ptt(), false, {{0.0, "Cat/casse.wav"}}, std::nullopt,
         std::nullopt, {{"Cat/casse.wav", std::nullopt}}},
        {"sans touche du jeu le son part à l'appel", {{"ptt", nullptr}}, false, {{0.0, "Cat/deux.wav"}}, std::nullopt,
         std::nullopt, {{"Cat/deux.wav", 0.0}}, true},
        {"sans service de clavier le son part à l'appel, même avec une touche", avec_ptt(), true,
         {{0.0, "Cat/deux.wav"}}, std::nullopt, std::nullopt, {{"Cat/deux.wav", 0.0}}, true},
    };
    ecrire_son("Cat/un.wav", 1.0);
    ecrire_son("Cat/deux.wav", 2.0);
    ecrire_son("Cat/cinq.wav", 5.0);
    ecrire_fichier(audio() / "Cat" / "casse.wav", "pas un son");

    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        evenements.liste.clear();
        tambrel::keyboard = nullptr;
        maintenant = T;
        ouvrir(c.cfg, c.sans_clavier);
        std::map<std::string, std::optional<double>> departs;
        std::optional<double> appui, relache;
        bool a_l_appel = false;
        std::size_t prochaine = 0;
        for (int k = 0; k <= 350; ++k) {
            maintenant = T + 0.02 * k;
            const double ecoule = 0.02 * k;
            for (; prochaine < c.actions.size() && c.actions[prochaine].a <= ecoule + 1e-9; ++prochaine) {
                const Action& a = c.actions[prochaine];
                if (a.cle.empty()) {
                    f->tout_arreter();
                    continue;
                }
                const auto s = son_de(a.cle);
                f->jouer(s);
                ASSERT_TRUE(attendre_echantillons(*f));
                if (f->moteur->joue(s.get()) && !departs.count(a.cle)) {
                    departs[a.cle] = ecoule;
                    a_l_appel = true;
                }
            }
            f->maj_audio();
            for (const auto& [cle, attendu] : c.departs) {
                if (!departs.count(cle) && f->moteur->joue(son_de(cle).get())) departs[cle] = ecoule;
            }
            if (!appui && f->ptt_enfonce) appui = ecoule;
            if (appui && !relache && !f->ptt_enfonce) relache = ecoule;
            mixer(960);
        }
        EXPECT_EQ(appui.has_value(), c.appui.has_value());
        if (appui && c.appui) {
            EXPECT_NEAR(*appui, *c.appui, 1e-6);
        }
        ASSERT_EQ(relache.has_value(), c.relache.has_value());
        if (relache) {
            EXPECT_GE(*relache, c.relache->first - 1e-6);
            EXPECT_LE(*relache, c.relache->second + 1e-6);
        }
        for (const auto& [cle, attendu] : c.departs) {
            SCOPED_TRACE(cle);
            const auto it = departs.find(cle);
            ASSERT_EQ(it != departs.end(), attendu.has_value());
            if (attendu) {
                EXPECT_NEAR(*it->second, *attendu, 1e-6);
            }
        }
        EXPECT_EQ(a_l_appel, c.depart_a_l_appel);
        // The key goes down once and up once, through the keyboard service.
        EXPECT_EQ(appuis(), c.appui ? 1u : 0u);
        f.reset();
    }
}

TEST_F(Lecture, LaFinDeLaToucheSuitLHorlogeMonotoneEtLaDateDUnSonLHorlogeMurale) {
    ecrire_son("Cat/un.wav", 1.0);
    ouvrir(avec_ptt());
    const auto s = son_de("Cat/un.wav");
    const double mur = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    f->jouer(s);
    ASSERT_TRUE(attendre_echantillons(*f));
    EXPECT_NEAR(f->ptt_fin, T + 0.15 + 1.0 + 0.3, 1e-9);
    ASSERT_EQ(f->en_attente.size(), 1u);
    EXPECT_NEAR(f->en_attente.front().debut, T + 0.15, 1e-9);
    EXPECT_NEAR(s->dernier, mur, 5.0);
    EXPECT_EQ(s->utilisations, 1);
    EXPECT_TRUE(f->timer_save->isActive());
    EXPECT_EQ(messages(*f).front(), t("joue", "un"));
}

TEST_F(Lecture, UnFichierIllisibleEstMarqueSansEtreCompteEtRedevientLisibleQuandIlSeDecode) {
    ecrire_fichier(audio() / "Cat" / "son.wav", "pas un son");
    ouvrir(avec_ptt());
    tam_widgets::GrilleSons grille;
    f->grille = &grille;
    const auto s = son_de("Cat/son.wav");
    f->jouer(s);
    ASSERT_TRUE(attendre_echantillons(*f));
    EXPECT_TRUE(s->illisible());
    EXPECT_EQ(s->utilisations, 0);
    EXPECT_TRUE(grille.flash().count(s->id));
    EXPECT_EQ(messages(*f).front(), t("illisible", "son"));
    EXPECT_FALSE(f->ptt_enfonce);
    EXPECT_TRUE(f->en_attente.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The same file made readable (a new version) plays at the next request.
    ecrire_wav(audio() / "Cat" / "son.wav", 48000, 2, sinus(4800));
    f->bib->scanner();
    f->jouer(s);
    ASSERT_TRUE(attendre_echantillons(*f));
    EXPECT_FALSE(s->illisible());
    EXPECT_EQ(s->utilisations, 1);
    EXPECT_EQ(f->en_attente.size(), 1u);
}

TEST_F(Lecture, UnSonPasEncoreDecodePartQuandSesEchantillonsArriventEtLaToucheDuJeuSeulementAlors) {
    ecrire_son("Cat/deux.wav", 2.0);
    ecrire_son("Cat/un.wav", 1.0);
    ouvrir(avec_ptt());
    // A cache that holds nothing yet, with its preloader.
    f->precharg.reset();
    f->cache = std::make_unique<tam_audio::Cache>(400);
    f->precharg = std::make_unique<tam_audio::Prechargeur>(*f->cache);
    const auto s = son_de("Cat/deux.wav");
    f->jouer(s);
    // The request returns without the samples: nothing counted, queued or pressed yet.
    EXPECT_EQ(f->en_decodage, std::vector<tam_library::PtrSon>{s});
    EXPECT_EQ(s->utilisations, 0);
    EXPECT_TRUE(f->en_attente.empty());
    EXPECT_FALSE(f->ptt_enfonce);
    EXPECT_EQ(appuis(), 0u);
    ASSERT_TRUE(attendre_echantillons(*f));
    EXPECT_EQ(s->utilisations, 1);
    EXPECT_EQ(f->en_attente.size(), 1u);
    EXPECT_TRUE(f->ptt_enfonce);
    EXPECT_EQ(appuis(), 1u);
    EXPECT_NEAR(f->ptt_fin, T + 0.15 + 2.0 + 0.3, 1e-9);

    // A second request while it is being decoded stops it: its samples start nothing.
    const auto autre = son_de("Cat/un.wav");
    f->jouer(autre);
    f->jouer(autre);
    EXPECT_TRUE(f->en_decodage.empty());
    EXPECT_EQ(messages(*f).front(), t("arrete_son", "un"));
    ASSERT_TRUE(attendre([&] { return f->cache->get(*autre) != nullptr; }, 30000));
    for (int k = 0; k < 5; ++k) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(autre->utilisations, 0);
    EXPECT_EQ(f->en_attente.size(), 1u);
}

TEST_F(Lecture, MoteurArreteLaTuileClignoteEtRienNeJoueNiNEstCompte) {
    ecrire_son("Cat/un.wav", 1.0);
    ouvrir(avec_ptt());
    tam_widgets::GrilleSons grille;
    f->grille = &grille;
    f->moteur->arreter();
    const auto s = son_de("Cat/un.wav");
    f->jouer(s);
    EXPECT_TRUE(grille.flash().count(s->id));
    EXPECT_EQ(messages(*f).front(), t("audio_arrete_msg"));
    EXPECT_EQ(s->utilisations, 0);
    EXPECT_EQ(appuis(), 0u);
    EXPECT_TRUE(f->en_attente.empty());
}

TEST_F(Lecture, UneToucheQuiNePeutEtreAppuyeeEstSignaleeUneFoisParSerieDEchecsEtLeSonPartQuandMeme) {
    ecrire_son("Cat/un.wav", 0.5);
    ouvrir(avec_ptt());
    clavier.appui_refuse = true;
    const auto s = son_de("Cat/un.wav");
    testing::internal::CaptureStdout();
    f->jouer(s);
    ASSERT_TRUE(attendre_echantillons(*f));
    for (int k = 1; k <= 20; ++k) {
        maintenant = T + 0.02 * k;
        f->maj_audio();
    }
    EXPECT_TRUE(f->moteur->joue(s.get()));
    EXPECT_FALSE(f->ptt_enfonce);
    // The key works again: it goes down at the next tick; a later run of failures is reported again.
    clavier.appui_refuse = false;
    f->maj_audio();
    EXPECT_TRUE(f->ptt_enfonce);
    f->ptt_relacher();
    clavier.appui_refuse = true;
    for (int k = 21; k <= 30; ++k) {
        maintenant = T + 0.02 * k;
        f->maj_audio();
    }
    const std::string sortie = testing::internal::GetCapturedStdout();
    const std::string ligne = "[!] PTT impossible : touche inconnue : n\n";
    std::size_t n = 0;
    for (std::size_t p = sortie.find(ligne); p != std::string::npos; p = sortie.find(ligne, p + 1)) ++n;
    EXPECT_EQ(n, 2u) << sortie;
}

TEST_F(Lecture, UnSonCoupeEstCoupeUneFoisPuisRepriseEtLesCoupesGardeesRestentBornees) {
    ecrire_son("Cat/un.wav", 1.0);
    ouvrir({});
    const auto s = son_de("Cat/un.wav");
    const tam_audio::Decode entier = f->cache->obtenir(*s);
    EXPECT_EQ(f->donnees_coupees(*s, entier), entier);  // no trim: the cached samples themselves
    s->debut = 0.5;
    const tam_audio::Decode coupe = f->donnees_coupees(*s, entier);
    EXPECT_EQ(coupe->frames(), 24000u);
    EXPECT_EQ(f->donnees_coupees(*s, entier), coupe);

    // By count: 41 kept cuts are forgotten before the 42nd is kept.
    for (int i = 1; i <= 40; ++i) {
        s->fin = 0.9 - i * 0.001;
        f->donnees_coupees(*s, entier);
    }
    EXPECT_EQ(f->_cache_coupes->d.size(), 41u);
    s->fin = 0.7;
    f->donnees_coupees(*s, entier);
    EXPECT_EQ(f->_cache_coupes->d.size(), 1u);

    // By bytes: a cut that would take the kept cuts past the limit comes alone.
    const std::size_t octets = f->_cache_coupes->octets;
    f->_limite_coupes = octets * 2 + 1000;
    s->fin = 0.69;
    f->donnees_coupees(*s, entier);
    EXPECT_EQ(f->_cache_coupes->d.size(), 2u);
    s->fin = 0.68;
    f->donnees_coupees(*s, entier);
    EXPECT_EQ(f->_cache_coupes->d.size(), 1u);
    EXPECT_LE(f->_cache_coupes->octets, f->_limite_coupes);
}

TEST_F(Lecture, UnSonJoueDepuisLaVueRecenteEnPrendLaTeteApresLEvenement) {
    ecrire_son("Cat/a.wav", 0.2);
    ecrire_son("Cat/b.wav", 0.2);
    ouvrir({});
    f->vue = std::string(tam_library::REC);
    // Decoded already: both plays start inside their requests.
    for (const char* cle : {"Cat/a.wav", "Cat/b.wav"}) f->cache->obtenir(*son_de(cle));
    f->jouer(son_de("Cat/a.wav"));
    f->jouer(son_de("Cat/b.wav"));
    EXPECT_TRUE(f->liste_vue.empty());
    ASSERT_TRUE(attendre([&] { return f->liste_vue.size() == 2; }));
    EXPECT_EQ(f->liste_vue.front()->cle, "Cat/b.wav");
}

TEST_F(Lecture, FermerPendantQuUnSonAttendRelacheLaToucheSansJamaisLAppuyerDeNouveau) {
    ecrire_son("Cat/un.wav", 1.0);
    ouvrir(avec_ptt());
    f->_horloge = tam_audio::horloge;
    f->jouer(son_de("Cat/un.wav"));
    ASSERT_TRUE(attendre_echantillons(*f));
    ASSERT_TRUE(f->ptt_enfonce);
    f->close();
    const auto position = evenements.position("relacher n");
    ASSERT_LT(position, evenements.lire().size());
    patienter(400);
    const auto apres = evenements.lire();
    EXPECT_EQ(std::count(apres.begin() + static_cast<std::ptrdiff_t>(position), apres.end(), "appuyer n"), 0);
    EXPECT_FALSE(f->ptt_enfonce);
}

TEST_F(Lecture, FenetreInvisibleLeTicDeLectureDortSansRienAFaireEtUnSonLeReveilleJusquAuRelachement) {
    ecrire_son("Cat/un.wav", 0.3);
    ouvrir(avec_ptt(100, 200));
    f->_horloge = tam_audio::horloge;
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->hide();
    QCoreApplication::processEvents();
    ASSERT_FALSE(f->fenetre_vue());
    // Nothing waits, plays or holds the key: the play tick stops, and the folder poll while the
    // folder watch works.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->timer_audio->isActive(); }, 1000));
    EXPECT_EQ(f->timer_poll->isActive(), !f->veille_dossier_active());

    // A hotkey's sound while hidden: the key goes down, the sound starts after its delay, and
    // the key comes up after the sound and its hold; then the tick sleeps again.
    f->jouer(son_de("Cat/un.wav"));
    ASSERT_TRUE(attendre_echantillons(*f));
    EXPECT_TRUE(f->timer_audio->isActive());
    EXPECT_TRUE(f->ptt_enfonce);
    bool parti = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            parti = parti || f->moteur->actif();
            mixer(480);
            return parti && !f->ptt_enfonce;
        },
        5000));
    EXPECT_EQ(appuis(), 1u);
    EXPECT_LT(evenements.position("relacher n"), evenements.lire().size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->timer_audio->isActive(); }, 1000));

    f->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->fenetre_vue());
    EXPECT_TRUE(f->timer_audio->isActive());
    EXPECT_TRUE(f->timer_poll->isActive());
}

} // namespace
