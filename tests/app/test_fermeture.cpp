// The window's close: the push-to-talk key released before the streams close, the settings
// written, every hook removed, and a failing step that skips none of the later ones.
#include "tests/app/fixture_fenetre.h"

#include "app/application.h"
#include "system/raccourcis.h"

#include <QDialog>
#include <QMenu>
#include <QTimer>

using tambrel::Fenetre;
using namespace tam_tests;

namespace {

using Fermeture = FixtureFenetre;

TEST_F(Fermeture, LaToucheDuJeuEstRelacheeAvantLArretDeLAudioPuisToutEstRetire) {
    appareils_standard();
    clavier_factice();
    auto f = std::make_unique<Fenetre>();
    ASSERT_NE(f->raccourcis, nullptr);
    f->cfg["ptt"] = "f1";
    f->ptt_enfonce = true;  // a sound holds the game's key
    f->tri = "za";
    f->show();
    EXPECT_TRUE(f->close());

    const auto e = evenements.lire();
    const std::size_t relache = evenements.position("relacher f1");
    const std::size_t flux = evenements.position("flux fermé");
    const std::size_t hooks = evenements.position("tout_retirer");
    ASSERT_LT(relache, e.size());
    ASSERT_LT(flux, e.size());
    ASSERT_LT(hooks, e.size());
    EXPECT_LT(relache, flux);
    EXPECT_LT(flux, hooks);
    EXPECT_FALSE(f->ptt_enfonce);
    EXPECT_FALSE(f->moteur->en_marche());
    EXPECT_EQ(couche.ouverts(), 0u);
    EXPECT_EQ(fichier_reglages()["tri"], "za");
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Fermeture, UneEtapeQuiEchoueNEmpechePasLesSuivantes) {
    appareils_standard();
    clavier_factice();
    clavier.retrait_refuse = true;
    auto f = std::make_unique<Fenetre>();
    // One hotkey hooked, whose removal fails when the hotkeys are taken down.
    f->raccourcis->definir("sons", {{"f5", [] {}}});
    f->show();
    EXPECT_TRUE(f->close());
    const auto e = evenements.lire();
    ASSERT_LT(evenements.position("retirer"), e.size());
    // The keyboard service's own removal still came, after the failed one.
    EXPECT_LT(evenements.position("retirer"), evenements.position("tout_retirer"));
    EXPECT_LT(evenements.position("tout_retirer"), e.size());
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Fermeture, SansServiceClavierLaFenetreSeFermeEtEcritSesReglages) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    f->show();
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(fs::exists(tam_config::CONFIG()));
    EXPECT_EQ(couche.ouverts(), 0u);
    EXPECT_FALSE(f->isVisible());
}

// Ctrl+C or a lost display while a dialog waits for an answer (the first-run questions ask one
// after the other) or a menu is open: each is dismissed, however many follow, and the window
// closes instead of waiting behind them.
TEST_F(Fermeture, UneFermetureDemandeeSousDesDialoguesOuvertsLesCongedieEtFermeLaFenetre) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    f->show();
    std::vector<int> reponses;
    bool menu_ferme = false;
    QTimer::singleShot(0, f.get(), [&] {
        QTimer::singleShot(50, f.get(), [&] { tambrel::fermer_fenetre(f.get()); });
        for (int i = 0; i < 2; ++i) {
            QDialog question(f.get());
            reponses.push_back(question.exec());
        }
        QMenu menu(f.get());
        menu.addAction(QStringLiteral("choix"));
        menu_ferme = menu.exec(QPoint(10, 10)) == nullptr;
    });
    EXPECT_TRUE(attendre([&] { return !f->isVisible(); }));
    EXPECT_EQ(reponses, (std::vector<int>{QDialog::Rejected, QDialog::Rejected}));
    EXPECT_TRUE(menu_ferme);
}

} // namespace
