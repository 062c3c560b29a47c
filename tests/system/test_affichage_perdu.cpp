// A display that goes away (a killed Xvfb of the test's own) under the mouse filter, which ends
// with status 0, and under the global hotkeys, whose new hooks are reported as failed. Each case
// runs in a process of its own: a lost display stays lost for the process.
#include "plateforme/affichage.h"
#include "plateforme/clavier.h"
#include "system/raccourcis.h"
#include "tests/harness/x11_outils.h"
#include "tests/outils/xvfb_prive.h"
#include "tests/system/processus.h"

#include <gtest/gtest.h>

using tam_harnais::attendre;
using tam_tests::Enfant;
using namespace std::chrono_literals;

TEST(AffichagePerdu, LeFiltreQuiBloqueLaSourisSeTermineAvecZero) {
    tam_tests::XvfbPrive xvfb;
    Enfant filtre(TAMBREL, {"--crochet-souris"});
    filtre.ecrire("on\n");
    // The answer, among the totals lines.
    std::string reponse;
    while (const std::optional<std::string> ligne = filtre.ligne()) {
        if (ligne->starts_with("m ")) continue;
        reponse = *ligne;
        break;
    }
    ASSERT_EQ(reponse, "ok");
    xvfb.tuer();
    EXPECT_EQ(filtre.fin(5000ms), 0);
    EXPECT_TRUE(filtre.sortie_finie(1000ms));
}

TEST(AffichagePerdu, LesRaccourcisSignalentCommeRatesLesCrochetsDemandesEnsuite) {
    tam_tests::XvfbPrive xvfb;
    std::unique_ptr<tam_plateforme::Clavier> kb = tam_plateforme::ouvrir_clavier();
    ASSERT_TRUE(kb);
    tam_touches::Raccourcis raccourcis(*kb);
    EXPECT_TRUE(raccourcis.definir("sons", {{"ctrl+a", [] {}}}).empty());
    xvfb.tuer();
    ASSERT_TRUE(attendre([] { return tam_plateforme::affichage_perdu(); }));
    const tam_touches::Echecs echecs = raccourcis.definir("sons", {{"ctrl+a", [] {}}, {"b", [] {}}, {"f5", [] {}}});
    ASSERT_EQ(echecs.size(), 2u);
    EXPECT_EQ(echecs[0].first, "b");
    EXPECT_EQ(echecs[1].first, "f5");
    raccourcis.tout_retirer();
}
