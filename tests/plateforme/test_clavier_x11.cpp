// The keyboard service on the test display: hooks, key state, the read of one combination and key
// injection, driven by keys that xdotool injects through XTEST.
#include "config/erreur.h"
#include "plateforme/clavier.h"
#include "tests/harness/x11_outils.h"
#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "tests/harness/fenetre_frappe_x11.h"
#include "plateforme/touches_tenues_x11.h"
#include "tests/outils/xvfb_prive.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

using namespace tam_plateforme;
using tam_harnais::attendre;
using tam_harnais::xdotool;
using namespace std::chrono_literals;

namespace {

// What the hooks saw, in the order of their calls.
struct Journal {
    std::mutex verrou;
    std::vector<std::string> lignes;
    std::vector<std::thread::id> fils;

    RappelTouche rappel(std::string etiquette) {
        return [this, etiquette](const EvenementTouche& e) {
            std::lock_guard<std::mutex> v(verrou);
            lignes.push_back(etiquette + (e.appui ? " appui " : " relache ") + e.nom);
            fils.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> copie() {
        std::lock_guard<std::mutex> v(verrou);
        return lignes;
    }
    std::size_t taille() { return copie().size(); }
};

struct Lecture {
    std::stop_source arret;
    std::future<std::optional<std::string>> resultat;
};

Lecture lancer_lecture(Clavier& clavier) {
    Lecture l;
    l.resultat = std::async(std::launch::async, [&clavier, jeton = l.arret.get_token()] { return clavier.lire_combinaison(jeton); });
    // The read counts only keys pressed once it waits.
    std::this_thread::sleep_for(150ms);
    return l;
}

std::optional<std::string> resultat(Lecture& l) {
    if (l.resultat.wait_for(5s) != std::future_status::ready) {
        l.arret.request_stop();
        return "(aucune combinaison lue)";
    }
    return l.resultat.get();
}

// A second X client that records the raw key events of the display, as the game would see them.
class EcouteBrute {
public:
    EcouteBrute() : d_(XOpenDisplay(nullptr)) {
        int ev = 0, err = 0, majeure = 2, mineure = 2;
        XQueryExtension(d_, "XInputExtension", &opcode_, &ev, &err);
        XIQueryVersion(d_, &majeure, &mineure);
        unsigned char masque[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(masque, XI_RawKeyPress);
        XISetMask(masque, XI_RawKeyRelease);
        XIEventMask em{XIAllMasterDevices, static_cast<int>(sizeof masque), masque};
        XISelectEvents(d_, DefaultRootWindow(d_), &em, 1);
        XSync(d_, False);
    }
    ~EcouteBrute() { XCloseDisplay(d_); }

    // The events received so far, as "+keysym" for a press and "-keysym" for a release.
    std::vector<std::string> evenements() {
        while (XPending(d_) > 0) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type != GenericEvent || e.xcookie.extension != opcode_ || !XGetEventData(d_, &e.xcookie)) continue;
            const auto* r = static_cast<const XIRawEvent*>(e.xcookie.data);
            const char* nom = XKeysymToString(XkbKeycodeToKeysym(d_, static_cast<KeyCode>(r->detail), 0, 0));
            vus_.push_back((r->evtype == XI_RawKeyPress ? "+" : "-") + std::string(nom != nullptr ? nom : "?"));
            XFreeEventData(d_, &e.xcookie);
        }
        return vus_;
    }

    bool enfoncee(const char* keysym) {
        char etat[32] = {};
        XQueryKeymap(d_, etat);
        const KeyCode kc = XKeysymToKeycode(d_, XStringToKeysym(keysym));
        return ((etat[kc / 8] >> (kc % 8)) & 1) != 0;
    }

private:
    Display* d_;
    int opcode_ = 0;
    std::vector<std::string> vus_;
};

// The user's auto-repeat setting of the key that types `keysym`, read and changed as `xset r` does.
bool se_repete(const char* keysym) {
    Display* d = XOpenDisplay(nullptr);
    XKeyboardState etat{};
    XGetKeyboardControl(d, &etat);
    const KeyCode kc = XKeysymToKeycode(d, XStringToKeysym(keysym));
    XCloseDisplay(d);
    return ((static_cast<unsigned char>(etat.auto_repeats[kc / 8]) >> (kc % 8)) & 1) != 0;
}
void repetition(const char* keysym, bool active) {
    Display* d = XOpenDisplay(nullptr);
    XKeyboardControl c{};
    c.key = XKeysymToKeycode(d, XStringToKeysym(keysym));
    c.auto_repeat_mode = active ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl(d, KBKey | KBAutoRepeatMode, &c);
    XCloseDisplay(d);
}

// Starts this test program on its case `cas` (a disabled one) with `env` added to its environment;
// the process id, or 0.
pid_t lancer_cas(const std::string& cas, const std::vector<std::string>& env_en_plus) {
    std::string filtre = "--gtest_filter=ClavierX11." + cas;
    std::string desactives = "--gtest_also_run_disabled_tests";
    std::string exe = "/proc/self/exe";
    char* const args[] = {exe.data(), filtre.data(), desactives.data(), nullptr};
    std::vector<std::string> env_texte = env_en_plus;
    for (char** e = environ; *e != nullptr; ++e) env_texte.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : env_texte) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, args, env.data()) != 0) return 0;
    return pid;
}

// The record that the service keeps beside `releve` for the display of the test.
std::filesystem::path releve_ici(const std::filesystem::path& releve) {
    Display* d = XOpenDisplay(nullptr);
    const std::string nom = DisplayString(d);
    XCloseDisplay(d);
    return x11::chemin_releve(releve, nom);
}

// A run of the service that holds `touche` in a process of its own, killed at the latest by the
// destructor.
class RunTenant {
public:
    RunTenant(const std::filesystem::path& releve, const std::string& touche, std::filesystem::path pret)
        : pret_(std::move(pret)),
          pid_(lancer_cas("DISABLED_UnRunTientUneToucheJusquAEtreTue",
                          {"TAMBREL_TEST_RELEVE=" + releve.string(), "TAMBREL_TEST_TOUCHE=" + touche,
                           "TAMBREL_TEST_PRET=" + pret_.string()})) {}
    ~RunTenant() { tuer(); }
    RunTenant(const RunTenant&) = delete;
    RunTenant& operator=(const RunTenant&) = delete;

    // Whether it holds its key, once it says so; false when it ended or said nothing in time.
    bool tient() {
        attendre([&] { return std::filesystem::exists(pret_) || fini(); }, 30s);
        return !fini() && std::filesystem::exists(pret_);
    }
    // As SIGKILL ends a program: no release, no end of the service.
    void tuer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    bool fini() {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;
        return pid_ <= 0;
    }

    std::filesystem::path pret_;
    pid_t pid_;
};

class ClavierX11 : public ::testing::Test {
protected:
    void SetUp() override {
        tam_harnais::relacher_toutes_les_touches();
        tam_harnais::disposition_clavier("us");
        clavier = ouvrir_clavier();
        ASSERT_NE(clavier, nullptr);
    }
    void TearDown() override {
        clavier.reset();
        tam_harnais::relacher_toutes_les_touches();
        tam_harnais::disposition_clavier("us");
    }

    std::unique_ptr<Clavier> clavier;
};

} // namespace

TEST(ClavierSansAffichage, LeServiceNeDemarrePasSansAffichage) {
    unsetenv("DISPLAY");
    EXPECT_EQ(ouvrir_clavier(), nullptr);
}

TEST_F(ClavierX11, UneCombinaisonEstLueCommeLaCaptureLEcrit) {
    struct Cas {
        std::vector<std::string> touches;  // for xdotool key
        std::string attendu;
    };
    const Cas cas[] = {
        {{"ctrl+k"}, "ctrl+k"},
        {{"shift+a"}, "shift+A"},
        {{"ctrl+shift+F1"}, "ctrl+shift+f1"},
        {{"super+Prior"}, "windows+page up"},
        {{"alt+plus"}, "alt+shift+plus"},  // xdotool holds shift to type "+"
        {{"KP_Add"}, "num plus"},
        {{"Escape"}, "esc"},
    };
    for (const Cas& c : cas) {
        Lecture l = lancer_lecture(*clavier);
        std::vector<std::string> args{"key"};
        args.insert(args.end(), c.touches.begin(), c.touches.end());
        xdotool(args);
        EXPECT_EQ(resultat(l), c.attendu);
    }
    // The right control key alone is "ctrl": a combination names no side.
    Lecture l = lancer_lecture(*clavier);
    tam_harnais::taper("Control_R");
    EXPECT_EQ(resultat(l), "ctrl");
}

TEST_F(ClavierX11, UneLettreLueAvecLeVerrouillageMajusculesEstMajuscule) {
    xdotool({"key", "Caps_Lock"});
    Lecture l = lancer_lecture(*clavier);
    xdotool({"key", "b"});
    const auto lu = resultat(l);
    xdotool({"key", "Caps_Lock"});
    EXPECT_EQ(lu, "B");
}

TEST_F(ClavierX11, LaLectureIgnoreLeRelachementDUneToucheEnfonceeAvant) {
    xdotool({"keydown", "a"});
    Lecture l = lancer_lecture(*clavier);
    xdotool({"keyup", "a"});
    xdotool({"key", "b"});
    EXPECT_EQ(resultat(l), "b");
}

TEST_F(ClavierX11, LaToucheSousTabSeNommeDeuxSurUneDispositionFrancaise) {
    // The layout changes after the service started: it follows it.
    tam_harnais::disposition_clavier("fr");
    Lecture l = lancer_lecture(*clavier);
    xdotool({"key", "twosuperior"});
    EXPECT_EQ(resultat(l), "²");

    Journal journal;
    clavier->crocheter_appui("²", journal.rappel("roue"));
    xdotool({"key", "twosuperior"});
    EXPECT_TRUE(attendre([&] { return journal.taille() == 1; }));
    EXPECT_EQ(journal.copie().front(), "roue appui ²");
}

TEST_F(ClavierX11, UnChangementDeDispositionEstAnnonceEtLaToucheGaucheDu1LeSuit) {
    EXPECT_EQ(clavier->touche_gauche_du_1(), "`");
    EXPECT_THROW(clavier->appuyer("²"), tam_config::Erreur);
    std::atomic<int> annonces{0};
    clavier->suivre_disposition([&] { ++annonces; });
    // The layout that the desktop applies late: what it can type is announced.
    tam_harnais::disposition_clavier("fr");
    ASSERT_TRUE(attendre([&] { return annonces.load() > 0; }));
    EXPECT_EQ(clavier->touche_gauche_du_1(), "²");
    Journal journal;
    clavier->crocheter_appui("²", journal.rappel("roue"));
    xdotool({"key", "twosuperior"});
    EXPECT_TRUE(attendre([&] { return journal.taille() == 1; }));
    // A talk key that the first layout could not type is pressed on this one.
    clavier->appuyer("²");
    EXPECT_TRUE(attendre([&] { return journal.taille() == 2; }));
    clavier->relacher("²");

    // Once removed, the follower hears of no other change.
    clavier->suivre_disposition({});
    const int avant = annonces.load();
    tam_harnais::disposition_clavier("de");
    EXPECT_EQ(clavier->touche_gauche_du_1(), "^");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(annonces.load(), avant);
    // tout_retirer forgets it as well.
    clavier->suivre_disposition([&] { ++annonces; });
    clavier->tout_retirer();
    tam_harnais::disposition_clavier("us");
    EXPECT_EQ(clavier->touche_gauche_du_1(), "`");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(annonces.load(), avant);
}

TEST_F(ClavierX11, UnNomQueLaDispositionNeConnaitPasEchoue) {
    EXPECT_THROW(clavier->crocheter_appui("touche inexistante", [](const EvenementTouche&) {}), tam_config::Erreur);
    EXPECT_THROW(clavier->crocheter_relache("²", [](const EvenementTouche&) {}), tam_config::Erreur);  // not on a US layout
    EXPECT_THROW(clavier->crocheter_appui("", [](const EvenementTouche&) {}), tam_config::Erreur);
    EXPECT_THROW(clavier->enfonce("touche inexistante"), tam_config::Erreur);

    // Nothing moves when one name of a combination is unknown.
    EcouteBrute ecoute;
    EXPECT_THROW(clavier->appuyer("ctrl+touche inexistante"), tam_config::Erreur);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(ecoute.evenements().empty());
}

TEST_F(ClavierX11, UnCrochetVoitAppuiEtRelachePendantQuUneAutreToucheEstTenue) {
    Journal journal;
    clavier->crocheter_appui("a", journal.rappel("a"));
    clavier->crocheter_relache("A", journal.rappel("a"));
    xdotool({"keydown", "z"});
    xdotool({"key", "a"});
    xdotool({"keyup", "z"});
    xdotool({"key", "b"});
    ASSERT_TRUE(attendre([&] { return journal.taille() >= 2; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(journal.copie(), (std::vector<std::string>{"a appui a", "a relache a"}));
    EXPECT_NE(journal.fils.front(), std::this_thread::get_id());
}

TEST_F(ClavierX11, UnModificateurSansCoteCouvreSesDeuxTouches) {
    Journal journal;
    clavier->crocheter_appui("ctrl", journal.rappel("g"));
    clavier->crocheter_appui("right ctrl", journal.rappel("d"));
    tam_harnais::taper("Control_L");
    tam_harnais::taper("Control_R");
    ASSERT_TRUE(attendre([&] { return journal.taille() == 4; }));
    EXPECT_EQ(journal.copie(), (std::vector<std::string>{"g appui ctrl", "d appui ctrl", "g appui ctrl", "d appui ctrl"}));
}

TEST_F(ClavierX11, CtrlEstEnfonceQuandLaToucheDeDroiteEstTenue) {
    EXPECT_FALSE(clavier->enfonce("ctrl"));
    tam_harnais::presser("Control_R");
    EXPECT_TRUE(attendre([&] { return clavier->enfonce("ctrl"); }));
    EXPECT_TRUE(clavier->enfonce("CTRL"));
    EXPECT_FALSE(clavier->enfonce("shift"));
    tam_harnais::lacher("Control_R");
    EXPECT_TRUE(attendre([&] { return !clavier->enfonce("ctrl"); }));
}

TEST_F(ClavierX11, DansUnRappelLEtatDesTouchesEstCeluiDeLEvenement) {
    // xdotool releases ctrl right after pressing k: asked of the server when the callback runs,
    // ctrl would often be up already.
    std::mutex verrou;
    std::vector<bool> ctrl_vu;
    clavier->crocheter_appui("k", [&](const EvenementTouche&) {
        const bool ctrl = clavier->enfonce("ctrl");
        std::lock_guard<std::mutex> v(verrou);
        ctrl_vu.push_back(ctrl);
    });
    for (int i = 0; i < 5; ++i) xdotool({"key", "ctrl+k"});
    xdotool({"key", "k"});
    ASSERT_TRUE(attendre([&] {
        std::lock_guard<std::mutex> v(verrou);
        return ctrl_vu.size() == 6;
    }));
    EXPECT_EQ(ctrl_vu, (std::vector<bool>{true, true, true, true, true, false}));
}

TEST_F(ClavierX11, UnCrochetRetireNeFirePlus) {
    Journal journal;
    const Crochet a = clavier->crocheter_appui("a", journal.rappel("a"));
    clavier->crocheter_appui("b", journal.rappel("b"));
    clavier->retirer(a);
    clavier->retirer(a);
    clavier->retirer(0);
    xdotool({"key", "a", "b"});
    ASSERT_TRUE(attendre([&] { return journal.taille() == 1; }));
    EXPECT_EQ(journal.copie().front(), "b appui b");

    clavier->tout_retirer();
    xdotool({"key", "a", "b"});
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(journal.taille(), 1u);
}

TEST_F(ClavierX11, UnRappelQuiEchoueNArretePasLeService) {
    Journal journal;
    clavier->crocheter_appui("a", [](const EvenementTouche&) { throw tam_config::Erreur("rappel en échec"); });
    clavier->crocheter_appui("a", journal.rappel("a"));
    xdotool({"key", "a"});
    xdotool({"key", "a"});
    EXPECT_TRUE(attendre([&] { return journal.taille() == 2; }));
}

TEST_F(ClavierX11, LaToucheDuJeuEstPresseePuisRelacheePourLesAutresProgrammes) {
    EcouteBrute ecoute;
    clavier->appuyer("v");
    EXPECT_TRUE(attendre([&] { return ecoute.enfoncee("v"); }));
    clavier->relacher("v");
    EXPECT_TRUE(attendre([&] { return !ecoute.enfoncee("v"); }));
    EXPECT_TRUE(attendre([&] { return ecoute.evenements().size() == 2; }));

    clavier->appuyer("v+ctrl+shift");
    clavier->relacher("v+ctrl+shift");
    ASSERT_TRUE(attendre([&] { return ecoute.evenements().size() == 8; }));
    EXPECT_EQ(ecoute.evenements(), (std::vector<std::string>{"+v", "-v", "+Control_L", "+Shift_L", "+v", "-v",
                                                             "-Shift_L", "-Control_L"}));
}

TEST_F(ClavierX11, UneToucheTenueArriveUneSeuleFoisEtLaRepetitionDeLUtilisateurResteLaSienne) {
    // (key, the user's repeat for it): on, as by default, and off, as the user may have set it.
    for (const auto& [touche, repete] : {std::pair{"n", true}, std::pair{"m", false}}) {
        SCOPED_TRACE(touche);
        repetition(touche, repete);
        tam_harnais::FenetreFrappe frappe(touche);
        clavier->appuyer(touche);
        // Held well past the server's delay before it repeats a key.
        std::this_thread::sleep_for(1200ms);
        clavier->relacher(touche);
        EXPECT_TRUE(attendre([&] { return frappe.relaches() == 1; }));
        EXPECT_EQ(frappe.appuis(), 1);
        EXPECT_EQ(se_repete(touche), repete);
        repetition(touche, true);
    }
}

TEST_F(ClavierX11, UneToucheEncoreTenueQuandLeServiceSArreteRemonteAvecSaRepetition) {
    repetition("n", true);
    EcouteBrute ecoute;
    tam_tests::DossierTemporaire tmp;
    const auto releve = tmp / "touches-tenues";
    clavier->suivre_repetitions(releve);
    clavier->appuyer("n");
    ASSERT_TRUE(attendre([&] { return ecoute.enfoncee("n"); }));
    clavier.reset();
    EXPECT_TRUE(attendre([&] { return !ecoute.enfoncee("n"); }));
    EXPECT_TRUE(se_repete("n"));
    EXPECT_FALSE(std::filesystem::exists(releve_ici(releve)));
}

// The run that the next test ends brutally, in a process of its own (a fork of this process,
// whose service threads may hold the allocator's lock at that moment, could hang in its first
// allocation): it follows the repeats in the record that TAMBREL_TEST_RELEVE names, presses the
// key and ends without its release or its own end.
TEST_F(ClavierX11, DISABLED_UneFinBrutaleLaToucheTenue) {
    const char* releve = std::getenv("TAMBREL_TEST_RELEVE");
    if (releve == nullptr) GTEST_SKIP() << "run by UnDemarrageRendLaRepetitionQuUneFinBrutaleALaisseeCoupee";
    clavier->suivre_repetitions(releve);
    clavier->appuyer("n");
    ::_exit(0);
}

TEST_F(ClavierX11, UnDemarrageRendLaRepetitionQuUneFinBrutaleALaisseeCoupee) {
    repetition("n", true);
    tam_tests::DossierTemporaire tmp;
    const auto releve = tmp / "touches-tenues";
    const pid_t pid = lancer_cas("DISABLED_UneFinBrutaleLaToucheTenue", {"TAMBREL_TEST_RELEVE=" + releve.string()});
    ASSERT_GT(pid, 0);
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    ASSERT_TRUE(std::filesystem::exists(releve_ici(releve)));
    tam_harnais::relacher_toutes_les_touches();
    ASSERT_FALSE(se_repete("n"));

    clavier->suivre_repetitions(releve);
    EXPECT_TRUE(se_repete("n"));
    // Nothing is cut any more: nothing is recorded.
    EXPECT_FALSE(std::filesystem::exists(releve_ici(releve)));
    repetition("n", true);
}

// A run of the service in a process of its own, as the program runs it: it keeps its record
// beside TAMBREL_TEST_RELEVE, holds the combination TAMBREL_TEST_TOUCHE, makes the file
// TAMBREL_TEST_PRET once it holds it, and waits until it is killed.
TEST_F(ClavierX11, DISABLED_UnRunTientUneToucheJusquAEtreTue) {
    const char* releve = std::getenv("TAMBREL_TEST_RELEVE");
    const char* touche = std::getenv("TAMBREL_TEST_TOUCHE");
    const char* pret = std::getenv("TAMBREL_TEST_PRET");
    if (releve == nullptr || touche == nullptr || pret == nullptr) GTEST_SKIP() << "run by the tests of keys left down";
    clavier->suivre_repetitions(releve);
    clavier->appuyer(touche);
    std::ofstream(pret) << "tenue\n";
    for (;;) ::pause();
}

TEST_F(ClavierX11, UnDemarrageRelacheLesTouchesQuUnRunTueALaisseesEnfoncees) {
    // (combination held, its keys' keysyms, whether the user lets the first repeat).
    struct Cas {
        const char* touche;
        std::vector<const char*> keysyms;
        bool repete;
    };
    const std::vector<Cas> cas = {
        {"n", {"n"}, true},
        // A key whose repeat the user turned off: nothing of it is cut, it is held all the same.
        {"m", {"m"}, false},
        {"ctrl+k", {"Control_L", "k"}, true},
    };
    tam_tests::DossierTemporaire tmp;
    EcouteBrute ecoute;
    for (std::size_t i = 0; i < cas.size(); ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.touche);
        repetition(c.keysyms.back(), c.repete);
        // A record of its own for each run: the service of this test keeps the one it mended.
        const auto releve = tmp / ("touches-tenues-" + std::to_string(i));
        RunTenant run(releve, c.touche, tmp / ("pret-" + std::to_string(i)));
        ASSERT_TRUE(run.tient());
        for (const char* k : c.keysyms) ASSERT_TRUE(ecoute.enfoncee(k)) << k;
        run.tuer();
        for (const char* k : c.keysyms) ASSERT_TRUE(ecoute.enfoncee(k)) << k;

        // The next start.
        auto suivant = ouvrir_clavier();
        ASSERT_NE(suivant, nullptr);
        suivant->suivre_repetitions(releve);
        for (const char* k : c.keysyms) EXPECT_TRUE(attendre([&] { return !ecoute.enfoncee(k); })) << k;
        EXPECT_EQ(se_repete(c.keysyms.back()), c.repete);
        EXPECT_FALSE(std::filesystem::exists(releve_ici(releve)));
        repetition(c.keysyms.back(), true);
    }
}

// A run of the service that holds "n" on a record of the test's own, in a process of its own.
class RunQuiTient : public ClavierX11 {
protected:
    void SetUp() override {
        ClavierX11::SetUp();
        if (HasFatalFailure()) return;
        repetition("n", true);
        run.emplace(releve, "n", tmp / "pret");
        ASSERT_TRUE(run->tient());
    }

    tam_tests::DossierTemporaire tmp;
    const std::filesystem::path releve = tmp / "touches-tenues";
    EcouteBrute ecoute;
    std::optional<RunTenant> run;
};

TEST_F(RunQuiTient, LesTouchesDUnRunVivantNeSontJamaisRelacheesParUneAutreCopie) {

    // A second copy that hands over to the run, and a copy without the single-instance guard that
    // would keep a record of its own: neither touches what the living run holds.
    clavier->reparer_touches_tenues(releve);
    auto sans_garde = ouvrir_clavier();
    ASSERT_NE(sans_garde, nullptr);
    sans_garde->suivre_repetitions(releve);
    EXPECT_TRUE(ecoute.enfoncee("n"));
    EXPECT_FALSE(se_repete("n"));
    EXPECT_TRUE(std::filesystem::exists(releve_ici(releve)));
    sans_garde.reset();
    EXPECT_TRUE(ecoute.enfoncee("n"));

    // Once it is killed, the next copy that meets its record mends it, and records nothing.
    run->tuer();
    clavier->reparer_touches_tenues(releve);
    EXPECT_TRUE(attendre([&] { return !ecoute.enfoncee("n"); }));
    EXPECT_TRUE(se_repete("n"));
    EXPECT_FALSE(std::filesystem::exists(releve_ici(releve)));
}

TEST_F(RunQuiTient, UnRunDUnAutreAffichageLaisseLeReleveDeCeluiCi) {
    run->tuer();
    ASSERT_TRUE(ecoute.enfoncee("n"));
    {
        // The same user's copy on another display starts, holds a key there and ends.
        tam_tests::XvfbPrive autre;
        auto la_bas = ouvrir_clavier();
        ASSERT_NE(la_bas, nullptr);
        la_bas->suivre_repetitions(releve);
        la_bas->appuyer("v");
        la_bas->relacher("v");
    }
    EXPECT_TRUE(ecoute.enfoncee("n"));
    clavier->suivre_repetitions(releve);
    EXPECT_TRUE(attendre([&] { return !ecoute.enfoncee("n"); }));
    EXPECT_TRUE(se_repete("n"));
}

TEST_F(ClavierX11, UneLectureQuiAttendSAnnule) {
    Lecture l = lancer_lecture(*clavier);
    l.arret.request_stop();
    ASSERT_EQ(l.resultat.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(l.resultat.get(), std::nullopt);

    // A read that was cancelled takes nothing from the next one.
    Lecture suivante = lancer_lecture(*clavier);
    xdotool({"key", "x"});
    EXPECT_EQ(resultat(suivante), "x");
}

TEST_F(ClavierX11, ArreterLeServiceTermineLesLecturesEnAttente) {
    Lecture l = lancer_lecture(*clavier);
    clavier.reset();
    ASSERT_EQ(l.resultat.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(l.resultat.get(), std::nullopt);
}
