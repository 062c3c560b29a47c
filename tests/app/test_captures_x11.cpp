// The window's key captures on the Xvfb display, as the user meets them: the real keyboard
// service, a capture button clicked with the mouse (so it keeps the focus), and the key typed
// through XTEST, which the window receives too. The key that ended a capture must not press the
// focused button again: a second capture would then take the user's next key, anywhere.
#include "tests/app/fixture_fenetre.h"

#include "plateforme/clavier.h"
#include "tests/harness/x11_outils.h"
#include "widgets/etat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>

using tambrel::Fenetre;
using namespace tam_tests;

namespace {

class CapturesX11 : public FixtureFenetre {
protected:
    void SetUp() override {
        tam_harnais::relacher_toutes_les_touches();
        tam_harnais::disposition_clavier("us");
        service = tam_plateforme::ouvrir_clavier();
        ASSERT_NE(service, nullptr);
        tambrel::keyboard = service.get();
        appareils_standard();
    }
    void TearDown() override {
        tam_harnais::relacher_toutes_les_touches();
        if (f) f->close();
        f.reset();
        tambrel::keyboard = nullptr;
        service.reset();
        tam_widgets::ETAT.capture = false;
    }

    // A click of the pointer on the middle of `b`, scrolled into view first.
    static void cliquer(QAbstractButton* b) {
        for (QWidget* p = b->parentWidget(); p != nullptr; p = p->parentWidget())
            if (auto* zone = qobject_cast<QScrollArea*>(p)) zone->ensureWidgetVisible(b);
        patienter(100);
        const QPoint centre = b->mapToGlobal(b->rect().center());
        tam_harnais::xdotool({"mousemove", std::to_string(centre.x()), std::to_string(centre.y()), "click", "1"});
    }

    // A key pressed and released at a hand's pace.
    static void frapper(const std::string& keysym) {
        tam_harnais::presser(keysym);
        patienter(80);
        tam_harnais::lacher(keysym);
    }

    std::unique_ptr<tam_plateforme::Clavier> service;
    std::unique_ptr<Fenetre> f;
};

} // namespace

TEST_F(CapturesX11, LaToucheQuiFinitUneCaptureNEnLancePasUneAutre) {
    struct Cas {
        const char* nom;
        int page;  // 0 the soundboard (on the wheel view), 1 the settings
        std::function<QAbstractButton*(Fenetre&)> bouton;
        const char* reglage;
    };
    const std::vector<Cas> cas = {
        {"touche de la roue, réglages", 1, [](Fenetre& w) { return w.btn_roue.data(); }, "roue_touche"},
        {"touche de la roue, vue de la roue", 0, [](Fenetre& w) { return w.btn_roue_editeur.data(); }, "roue_touche"},
        {"touche du jeu", 1, [](Fenetre& w) { return w.btn_ptt.data(); }, "ptt"},
        {"catégorie suivante", 1, [](Fenetre& w) { return w.btn_nav["nav_suivant"].data(); }, "nav_suivant"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        reglages(tam_config::Reglages::object());
        f = std::make_unique<Fenetre>();
        f->show();
        f->activateWindow();
        ASSERT_TRUE(attendre([&] { return f->isActiveWindow(); }, 5000));
        f->aller(c.page);
        QAbstractButton* b = c.bouton(*f);
        ASSERT_NE(b, nullptr);
        cliquer(b);
        ASSERT_TRUE(attendre([] { return tam_widgets::ETAT.capture; }, 5000));
        EXPECT_EQ(QApplication::focusWidget(), b);
        // The read counts only keys pressed once it waits.
        patienter(200);
        frapper("space");
        ASSERT_TRUE(attendre([&] { return f->cfg[c.reglage] == "space"; }, 5000));
        // The user goes on typing (in the game, in the window): the choice stays.
        patienter(300);
        frapper("k");
        patienter(500);
        EXPECT_FALSE(tam_widgets::ETAT.capture);
        EXPECT_EQ(f->cfg[c.reglage], "space");
        EXPECT_EQ(fichier_reglages()[c.reglage], "space");
        f->close();
        f.reset();
    }
}
