// The wheel over the game on the Xvfb display, as the user meets it: the real keyboard service on a
// French layout (the wheel key "²"), the real mouse blocker and its filter process, and a window of
// the test that stands for the game, in front and listening for clicks. The key held through XTEST
// opens the wheel, the mouse moved with xdotool aims, the release plays the aimed sound; the
// cursor comes back where it was and the game saw no click. Then the held key after a right click,
// the wheel without a mouse block, and a start on a US layout before the French one arrives.
// (From the key to the cable: test_roue_jack.cpp.)
#include "tests/app/fixture_fenetre.h"

#include "plateforme/clavier.h"
#include "tests/harness/x11_outils.h"

#include <QGuiApplication>

// After Qt and GoogleTest.
#include "tests/harness/jeu_x11.h"

using tambrel::Fenetre;
using tam_harnais::xdotool;
using tam_library::PtrSon;
using namespace tam_tests;

namespace {

constexpr std::pair<int, int> DEPART = {300, 250};
constexpr std::pair<int, int> MILIEU = {960, 540};  // the middle of the game's screen

class RoueX11 : public FixtureFenetre {
protected:
    void SetUp() override {
        d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        racine = DefaultRootWindow(d);
        tam_harnais::disposition_clavier("fr");
        XWarpPointer(d, 0, racine, 0, 0, 0, 0, DEPART.first, DEPART.second);
        jeu = tam_harnais::creer_jeu(d);

        service = tam_plateforme::ouvrir_clavier();
        ASSERT_NE(service, nullptr);
        tambrel::keyboard = service.get();
        appareils_standard();
        son("POLICE/Sirene.ogg");
        son("CIVIL/Boire.ogg");
    }

    void TearDown() override {
        tam_harnais::relacher_toutes_les_touches();
        if (f) f->close();
        f.reset();
        tambrel::keyboard = nullptr;
        service.reset();
        if (d != nullptr) {
            XDeleteProperty(d, racine, XInternAtom(d, "_NET_ACTIVE_WINDOW", False));
            if (jeu != 0) XDestroyWindow(d, jeu);
            XUngrabPointer(d, CurrentTime);
            XCloseDisplay(d);
        }
        tam_harnais::disposition_clavier("us");
    }

    // The window with "Sirene" on the first slot and "Boire" on the second page's first slot.
    void construire(tam_config::Reglages cfg = tam_config::Reglages::object()) {
        reglages(cfg);
        f = std::make_unique<Fenetre>();
        for (const auto& s : f->bib->sons) s->roue.reset();
        sirene = f->bib->sons.trouver("POLICE/Sirene.ogg");
        boire = f->bib->sons.trouver("CIVIL/Boire.ogg");
        ASSERT_TRUE(sirene && boire);
        f->bib->placer_roue(sirene, 0);
        f->bib->placer_roue(boire, 8);
        f->jouer_roue = [this](const PtrSon& s) { joues.push_back(s); };
        // The filter process started by the construction is ready before the first opening.
        f->show();
        patienter(300);
    }

    std::pair<int, int> curseur() { return tam_harnais::position_curseur(d); }
    bool jeu_a_vu_un_clic() { return tam_harnais::clic_recu(d, jeu); }
    // The wheel opened by the held key, with the mouse blocked by the filter process.
    void tenir_la_touche_jusqu_a_l_ouverture() {
        tam_harnais::presser("twosuperior");
        ASSERT_TRUE(attendre([&] { return f->roue_ouverte && f->bloqueur->actif(); }, 5000));
        EXPECT_EQ(f->bloqueur->mode(), "separe");
    }

    Display* d = nullptr;
    Window racine = 0;
    Window jeu = 0;
    std::unique_ptr<tam_plateforme::Clavier> service;
    std::unique_ptr<Fenetre> f;
    PtrSon sirene, boire;
    std::vector<PtrSon> joues;
};

} // namespace

TEST_F(RoueX11, TenirViserRelacherJoueLeSonViseRendLeCurseurEtLeJeuNeVoitAucunClic) {
    construire();
    tenir_la_touche_jusqu_a_l_ouverture();
    EXPECT_EQ(f->_mode_roue, "jeu");
    EXPECT_TRUE(f->roue_ecran->isVisible());
    // The hidden cursor waits in the middle of the game's screen.
    EXPECT_EQ(curseur(), MILIEU);

    xdotool({"mousemove_relative", "--", "0", "-150"});
    ASSERT_TRUE(attendre([&] { return f->roue_ecran->selection() == 0; }, 3000));
    EXPECT_EQ(f->roue_ecran->son_vise(), sirene);
    // The notches turn the pages, forward and back; the game hears none of them.
    xdotool({"click", "5"});
    ASSERT_TRUE(attendre([&] { return f->roue_ecran->page() == 1; }, 3000));
    EXPECT_EQ(f->roue_ecran->son_vise(), boire);
    xdotool({"click", "4"});
    ASSERT_TRUE(attendre([&] { return f->roue_ecran->page() == 0; }, 3000));

    tam_harnais::lacher("twosuperior");
    ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 3000));
    EXPECT_EQ(joues, std::vector<PtrSon>{sirene});
    EXPECT_FALSE(f->roue_ecran->isVisible());
    EXPECT_EQ(curseur(), DEPART);
    EXPECT_FALSE(jeu_a_vu_un_clic());
    // The mouse is the game's again (away from the main window).
    xdotool({"mousemove", "1800", "1000", "click", "1"});
    EXPECT_TRUE(tam_harnais::attendre([&] { return jeu_a_vu_un_clic(); }));
}

TEST_F(RoueX11, LaToucheGardeeApresUnClicDroitNeRouvrePasLaRoue) {
    construire();
    tenir_la_touche_jusqu_a_l_ouverture();
    xdotool({"click", "3"});
    ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 3000));
    EXPECT_TRUE(joues.empty());
    // Still held, longer than the keyboard's repeat delay, and pressed again as a repeat is: the
    // repeated presses change nothing.
    tam_harnais::presser("twosuperior");
    tam_harnais::presser("twosuperior");
    patienter(900);
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_FALSE(f->bloqueur->actif());
    EXPECT_EQ(curseur(), DEPART);
    EXPECT_FALSE(jeu_a_vu_un_clic());
    tam_harnais::lacher("twosuperior");
    patienter(100);
    // Pressed again: it opens.
    tenir_la_touche_jusqu_a_l_ouverture();
    tam_harnais::lacher("twosuperior");
    ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 3000));
}

TEST_F(RoueX11, SansBlocageDeLaSourisLaRoueSuitLeCurseur) {
    construire();
    // Another program holds the pointer: neither the filter nor the fallback can block it.
    ASSERT_EQ(XGrabPointer(d, racine, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
              GrabSuccess);
    XSync(d, False);
    tam_harnais::presser("twosuperior");
    ASSERT_TRUE(attendre([&] { return f->roue_ouverte; }, 6000));
    EXPECT_FALSE(f->bloqueur->actif());
    EXPECT_TRUE(a_ecrit(*f, tam_i18n::t("roue_souris_aucun")));
    // The cursor's own motion, in the desktop's pixels, aims.
    xdotool({"mousemove_relative", "--", "0", "-150"});
    ASSERT_TRUE(attendre([&] { return f->roue_ecran->selection() == 0; }, 3000));
    tam_harnais::lacher("twosuperior");
    ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 3000));
    EXPECT_EQ(joues, std::vector<PtrSon>{sirene});
    XUngrabPointer(d, CurrentTime);
    XSync(d, False);
}

TEST_F(RoueX11, SurUneDispositionSansDeuxLaToucheAGaucheDu1OuvreLaRoueJusquALaDispositionFrancaise) {
    // The program starts before the desktop applies the French layout: a US one, without "²".
    tam_harnais::disposition_clavier("us");
    construire();
    EXPECT_EQ(f->touche_roue_effective(), "`");
    tam_harnais::presser("grave");
    ASSERT_TRUE(attendre([&] { return f->roue_ouverte; }, 5000));
    tam_harnais::lacher("grave");
    ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 3000));

    // The French layout arrives: "²" opens the wheel, in the same place.
    tam_harnais::disposition_clavier("fr");
    ASSERT_TRUE(attendre([&] { return f->touche_roue_effective() == "²"; }, 5000));
    tenir_la_touche_jusqu_a_l_ouverture();
    tam_harnais::lacher("twosuperior");
    ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 3000));
    // Nothing was chosen: the settings keep the default.
    f->sauver();
    EXPECT_EQ(fichier_reglages()["roue_touche"], "²");
}

namespace {

// Raises the X window `w` above the others and waits until the server did it.
void lever(Display* d, Window w) {
    XRaiseWindow(d, w);
    XSync(d, False);
}

} // namespace

TEST_F(RoueX11, LeJeuDevantLaFenetreEntiereArreteSesAnimationsEtUnBoutDeFenetreVisibleLesGarde) {
    construire();
    ASSERT_TRUE(attendre([&] { return f->banniere && f->fenetre_vue(); }, 3000));
    const auto animee = [&] { return f->banniere->timer->isActive() && f->timer_ui->isActive(); };
    ASSERT_TRUE(animee());
    const Window fenetre = static_cast<Window>(f->winId());

    // The game in front over the whole screen: after the half second the watch waits, nothing of
    // the window is seen.
    lever(d, jeu);
    EXPECT_TRUE(attendre([&] { return !f->fenetre_vue(); }, 3000));
    EXPECT_FALSE(animee());
    const std::int64_t tick = f->banniere->tick;
    patienter(200);
    EXPECT_EQ(f->banniere->tick, tick);

    // The window in front again: it animates from where it stopped.
    lever(d, fenetre);
    EXPECT_TRUE(attendre([&] { return f->fenetre_vue() && animee(); }, 3000));

    // A small window over part of it leaves it seen.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    const Window petite = XCreateWindow(d, racine, 100, 100, 200, 150, 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect, &a);
    XMapRaised(d, petite);
    XSync(d, False);
    patienter(800);
    EXPECT_TRUE(f->fenetre_vue());
    EXPECT_TRUE(animee());
    XDestroyWindow(d, petite);
    XSync(d, False);
}
