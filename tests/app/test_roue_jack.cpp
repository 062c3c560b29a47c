// The wheel for real, from the key to the cable: on a display of the test's own (French layout,
// the wheel key "²") over a window that stands for the game, with the real keyboard service, the
// real mouse blocker and its filter process, the engine on the shared JACK test server. The key
// held through XTEST opens the wheel, the mouse moved with xdotool aims, the release plays the
// aimed sound into the cable with the game's talk key held around it; the cursor comes back where
// it was, the game saw no click, and the talk key pressed by the program never reopens the wheel,
// even when it is the wheel key itself.
#include "tests/app/fixture_fenetre.h"
#include "tests/audio/fichiers_son.h"
#include "tests/harness/pilote_clients_jack.h"
#include "tests/harness/x11_outils.h"

#include "audio/systeme_audio.h"
#include "plateforme/clavier.h"

// After Qt and GoogleTest: Xlib's macros would otherwise break their headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using tambrel::Fenetre;
using tam_harnais::xdotool;
using namespace tam_tests;

namespace {

constexpr std::pair<int, int> DEPART = {300, 250};
constexpr std::pair<int, int> MILIEU = {960, 540};
constexpr std::size_t TRAMES = 24000;  // half a second

class RoueJack : public testing::Test {
protected:
    RoueJack() {
        fs::create_directories(tmp / "programme");
        tam_config::initialiser(tmp / "programme");
        tambrel::programme_filtre = TAMBREL;
        tam_audio::configurer_decodeur(TAMBREL);
        tam_i18n::set_langue("fr");
    }
    void SetUp() override {
        // A display of this test's own: the shared one's fixture cannot go with the JACK server's.
        ASSERT_EQ(tam_harnais::executer("bash", {SCRIPT_X11, "demarrer", (tmp / "x11").string()}), 0);
        affichage.emplace("DISPLAY", ":" + lire_fichier(tmp / "x11" / "display"));
        tam_harnais::disposition_clavier("fr");
        d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        racine = DefaultRootWindow(d);
        // The game: a window over the whole screen, in front, that listens for clicks.
        XSetWindowAttributes a{};
        a.background_pixel = 0x206020;
        a.event_mask = ButtonPressMask | ButtonReleaseMask;
        jeu = XCreateWindow(d, racine, 0, 0, 1920, 1080, 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWEventMask, &a);
        XMapRaised(d, jeu);
        const unsigned long actif = jeu;
        XChangeProperty(d, racine, XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&actif), 1);
        XSync(d, False);
    }
    void TearDown() override {
        tam_harnais::relacher_toutes_les_touches();
        tambrel::keyboard = nullptr;
        if (d != nullptr) XCloseDisplay(d);
        tam_harnais::executer("bash", {SCRIPT_X11, "arreter", (tmp / "x11").string()});
    }
    fs::path audio() const { return tmp / "Documents" / "Tambrel" / "Audio"; }

    std::pair<int, int> curseur() {
        Window r = 0, e = 0;
        int x = 0, y = 0, xf = 0, yf = 0;
        unsigned m = 0;
        XQueryPointer(d, racine, &r, &e, &x, &y, &xf, &yf, &m);
        return {x, y};
    }
    bool jeu_a_vu_un_clic() {
        XSync(d, False);
        XEvent e;
        bool vu = false;
        while (XCheckWindowEvent(d, jeu, ButtonPressMask | ButtonReleaseMask, &e)) vu = true;
        return vu;
    }

    DossierTemporaire tmp;
    Variable home{"HOME", tmp.chemin().string()};
    Variable xdg{"XDG_CONFIG_HOME", (tmp / "config").string()};
    Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
    Variable pulse{"PULSE_SERVER", "unix:" + (tmp / "aucun").string()};
    std::optional<Variable> affichage;
    Display* d = nullptr;
    Window racine = 0;
    Window jeu = 0;
};

TEST_F(RoueJack, TenirViserRelacherJoueLeSonViseDansLeCable) {
    struct Cas {
        const char* ptt;      // the game's talk key
        const char* keysym;   // the same, as the display names it
    };
    for (const Cas c : {Cas{"n", "n"}, Cas{"²", "twosuperior"}}) {
        SCOPED_TRACE(c.ptt);
        ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0"});
        tam_audio::initialiser();
        tam_audio::rafraichir_audio();
        fs::remove_all(audio());
        fs::create_directories(audio() / "Cat");
        // Half a second of a constant quarter of full scale, and another sound beside it.
        ecrire_wav(audio() / "Cat" / "vise.wav", 48000, 2, std::vector<std::int16_t>(TRAMES * 2, 8192));
        ecrire_wav(audio() / "Cat" / "voisin.wav", 48000, 2, std::vector<std::int16_t>(TRAMES * 2, -8192));
        fs::create_directories(tam_config::CONFIG().parent_path());
        ecrire_fichier(tam_config::CONFIG(),
                       std::string(R"({"micro": "Micro test", "ptt_delai": 150, "ptt_maintien": 300, "ptt": ")") + c.ptt +
                           R"(", "roue_preremplie": true, "meta": {"Cat/vise.wav": {"roue": 0}, "Cat/voisin.wav": {"roue": 2}}})");
        XWarpPointer(d, 0, racine, 0, 0, 0, 0, DEPART.first, DEPART.second);
        XSync(d, False);
        jeu_a_vu_un_clic();

        auto kb = tam_plateforme::ouvrir_clavier();
        ASSERT_NE(kb, nullptr);
        tambrel::keyboard = kb.get();
        auto f = std::make_unique<Fenetre>();
        ASSERT_TRUE(f->moteur->en_marche()) << (f->moteur->erreur ? f->moteur->erreur->detail : "");
        const auto vise = f->bib->sons.trouver("Cat/vise.wav");
        ASSERT_TRUE(vise);
        ASSERT_EQ(vise->roue, 0);
        f->cache->obtenir(*vise);
        patienter(500);  // the filter process starts with the window
        tam_harnais::EtatClavier ecran;

        tam_harnais::presser("twosuperior");
        ASSERT_TRUE(attendre([&] { return f->roue_ouverte && f->bloqueur->actif(); }, 5000));
        EXPECT_EQ(f->bloqueur->mode(), "separe");
        EXPECT_EQ(curseur(), MILIEU);
        xdotool({"mousemove_relative", "--", "0", "-150"});
        ASSERT_TRUE(attendre([&] { return f->roue_ecran->selection() == 0; }, 3000));
        tam_harnais::lacher("twosuperior");
        ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 3000));
        EXPECT_EQ(curseur(), DEPART);

        // The sound plays with the game's key held, then the key comes up; the wheel stays shut
        // all along, even when the key that the program presses is the wheel key.
        bool vu_bas = false, vu_joue = false, rouverte = false;
        ASSERT_TRUE(attendre(
            [&] {
                vu_bas = vu_bas || ecran.enfoncee(c.keysym);
                vu_joue = vu_joue || f->moteur->actif();
                rouverte = rouverte || f->roue_ouverte || f->bloqueur->actif();
                return vu_joue && !f->moteur->actif() && !f->ptt_enfonce && !ecran.enfoncee(c.keysym);
            },
            8000));
        EXPECT_TRUE(vu_bas);
        EXPECT_FALSE(rouverte);
        EXPECT_FALSE(f->roue_ecran->isVisible());
        EXPECT_FALSE(jeu_a_vu_un_clic());
        EXPECT_EQ(f->cfg["roue_page"], 0);

        // The cable got the aimed sound, whole, once, and nothing of its neighbour.
        const auto niveau = static_cast<float>(0.25 * vise->volume() * f->moteur->gain_sons.load());
        const std::vector<float> cable = clients.enregistrement("CABLE Input");
        std::size_t trames = 0, voisin = 0;
        for (std::size_t i = 0; i + 1 < cable.size(); i += 2) {
            if (std::abs(cable[i] - niveau) < 0.005f && std::abs(cable[i + 1] - niveau) < 0.005f) ++trames;
            if (std::abs(cable[i] + niveau) < 0.005f) ++voisin;
        }
        EXPECT_EQ(voisin, 0u);
        if (clients.trous() == 0) {
            EXPECT_EQ(trames, TRAMES);
        } else {
            // A loaded server that missed cycles may have lost some; never more than it played.
            EXPECT_LE(trames, TRAMES);
            EXPECT_GE(trames, TRAMES / 2);
        }
        f->close();
        f.reset();
        tambrel::keyboard = nullptr;
    }
}

} // namespace
