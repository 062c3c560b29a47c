// A display that goes away under the platform's services (a killed Xvfb of the test's own): the
// process lives on, the program is told once, the keyboard service ends its reads and refuses new
// hooks and presses, the mouse block and the window questions answer "nothing". Each case runs in
// a process of its own (one CTest entry each): a lost display stays lost for the process.
#include "config/erreur.h"
#include "plateforme/affichage.h"
#include "plateforme/clavier.h"
#include "plateforme/fenetres.h"
#include "plateforme/souris.h"
#include "tests/harness/x11_outils.h"
#include "tests/outils/xvfb_prive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace tam_plateforme;
using tam_harnais::attendre;
using namespace std::chrono_literals;

TEST(AffichagePerdu, LeServiceClavierSArreteEnOrdreEtLeProgrammeEstPrevenuUneFois) {
    tam_tests::XvfbPrive xvfb;
    std::unique_ptr<Clavier> kb = ouvrir_clavier();
    ASSERT_TRUE(kb);
    std::atomic<int> pertes{0};
    sur_perte_affichage([&] { ++pertes; });
    std::atomic<int> appuis{0};
    const Crochet crochet = kb->crocheter_appui("a", [&](const EvenementTouche&) { ++appuis; });
    ASSERT_NE(crochet, 0u);
    std::future<std::optional<std::string>> lecture =
        std::async(std::launch::async, [&] { return kb->lire_combinaison(std::stop_token()); });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(affichage_perdu());

    xvfb.tuer();
    // The keyboard's reader notices by itself, without any call of the program.
    EXPECT_TRUE(attendre([&] { return pertes.load() == 1; }));
    EXPECT_TRUE(affichage_perdu());
    ASSERT_EQ(lecture.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(lecture.get(), std::nullopt);

    EXPECT_THROW(kb->crocheter_appui("b", [](const EvenementTouche&) {}), tam_config::Erreur);
    EXPECT_THROW(kb->crocheter_relache("a", [](const EvenementTouche&) {}), tam_config::Erreur);
    EXPECT_THROW(kb->appuyer("ctrl+a"), tam_config::Erreur);
    // Nothing can be held on a server that is gone: releasing is no failure.
    EXPECT_NO_THROW(kb->relacher("ctrl+a"));
    EXPECT_FALSE(kb->enfonce("a"));
    EXPECT_EQ(kb->lire_combinaison(std::stop_token()), std::nullopt);
    kb->retirer(crochet);
    kb->tout_retirer();
    kb.reset();  // the service's connections close without waiting

    // Told once; a callback registered afterwards runs at once.
    int tard = 0;
    sur_perte_affichage([&] { ++tard; });
    EXPECT_EQ(tard, 1);
    EXPECT_EQ(pertes.load(), 1);
    EXPECT_EQ(appuis.load(), 0);
    EXPECT_EQ(ouvrir_clavier(), nullptr);
}

TEST(AffichagePerdu, LeBlocageDeLaSourisEtLesFenetresNeRepondentPlusRien) {
    tam_tests::XvfbPrive xvfb;
    ASSERT_TRUE(position_curseur().has_value());
    std::atomic<int> evenements{0};
    SaisieSouris saisie([&](const EvenementSouris&) { ++evenements; });
    ASSERT_TRUE(saisie.demarrer());
    std::atomic<bool> prevenu{false};
    sur_perte_affichage([&] { prevenu = true; });

    xvfb.tuer();
    // The mouse's reader notices by itself.
    EXPECT_TRUE(attendre([&] { return prevenu.load(); }));
    saisie.arreter();
    EXPECT_FALSE(saisie.active());
    // A grab on a lost connection would report success: the block knows better.
    EXPECT_FALSE(saisie.demarrer());
    EXPECT_FALSE(saisie.active());
    EXPECT_EQ(position_curseur(), std::nullopt);
    EXPECT_FALSE(deplacer_curseur(10, 10));
    EXPECT_EQ(fenetre_premier_plan(), std::nullopt);
    EXPECT_EQ(moniteur_point(0, 0), std::nullopt);
    EXPECT_EQ(evenements.load(), 0);
}

TEST(AffichagePerdu, UnAppelDuProgrammeSurLAffichagePerduLeRemarqueAussi) {
    tam_tests::XvfbPrive xvfb;
    ASSERT_TRUE(position_curseur().has_value());
    std::atomic<int> pertes{0};
    sur_perte_affichage([&] { ++pertes; });
    // No reader runs: the loss shows in the next request, on the caller's thread.
    xvfb.tuer();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(position_curseur(), std::nullopt);
    EXPECT_EQ(pertes.load(), 1);
    EXPECT_TRUE(affichage_perdu());
    EXPECT_EQ(position_curseur(), std::nullopt);
    EXPECT_EQ(pertes.load(), 1);
}
