// The real executable, started as its users start it, offscreen in a home of the test's own and on
// no sound server: the role chosen by the command line, one copy per user (a second copy knocks
// and ends, copies started together leave one), and a clean end on Ctrl+C with the settings
// written and every thread joined (the sanitizer build checks the end).
#include "tests/outils/dossier_temporaire.h"
#include "tests/outils/xvfb_prive.h"
#include "tests/system/processus.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
using tam_tests::Enfant;
namespace fs = std::filesystem;

namespace {

std::string lire_proc(pid_t pid, const char* fichier) {
    std::ifstream entree("/proc/" + std::to_string(pid) + "/" + fichier, std::ios::binary);
    std::stringstream contenu;
    contenu << entree.rdbuf();
    return contenu.str();
}

// What ps and top show of a process: its name (comm) and its command line, one word per NUL.
struct Montre {
    std::string nom;
    std::vector<std::string> commande;
    bool operator==(const Montre&) const = default;
};

Montre montre(pid_t pid) {
    Montre m;
    m.nom = lire_proc(pid, "comm");
    if (!m.nom.empty() && m.nom.back() == '\n') m.nom.pop_back();
    std::istringstream mots(lire_proc(pid, "cmdline"));
    for (std::string mot; std::getline(mots, mot, '\0');) m.commande.push_back(mot);
    return m;
}

// The running children of `parent`, by the role word of their command line.
std::map<std::string, pid_t> enfants(pid_t parent) {
    std::map<std::string, pid_t> liste;
    for (const auto& entree : fs::directory_iterator("/proc")) {
        const std::string nom = entree.path().filename().string();
        if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stoi(nom));
        const std::string stat = lire_proc(pid, "stat");
        const std::size_t fin_nom = stat.rfind(')');
        if (fin_nom == std::string::npos) continue;
        std::istringstream champs(stat.substr(fin_nom + 2));
        char etat = 0;
        pid_t p = 0;
        champs >> etat >> p;
        if (p != parent || etat == 'Z') continue;
        const Montre m = montre(pid);
        if (m.commande.size() >= 2) liste[m.commande[1]] = pid;
    }
    return liste;
}

class Programme : public testing::Test {
protected:
    Programme() {
        fs::create_directories(runtime());
        ::chmod(runtime().c_str(), 0700);
    }
    fs::path runtime() const { return tmp / "run"; }
    fs::path donnees() const { return tmp / "config" / "Tambrel"; }

    // The program's socket exists: the first copy listens.
    bool ecoute() const {
        std::error_code err;
        for (const auto& e : fs::directory_iterator(runtime(), err))
            if (e.is_socket()) return true;
        return false;
    }
    template <class F>
    static bool attendre(F condition, std::chrono::milliseconds delai = 60s) {
        const auto fin = std::chrono::steady_clock::now() + delai;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > fin) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    std::unique_ptr<Enfant> lancer(const std::vector<std::string>& arguments = {}) {
        return std::make_unique<Enfant>(TAMBREL, arguments);
    }
    // Ctrl+C: the window closes as by its close box.
    static std::optional<int> interrompre(Enfant& e) {
        ::kill(e.pid(), SIGINT);
        return e.fin(60s);
    }

    tam_tests::DossierTemporaire tmp;
    tam_tests::Variable home{"HOME", tmp.chemin().string()};
    tam_tests::Variable xdg{"XDG_CONFIG_HOME", (tmp / "config").string()};
    tam_tests::Variable run{"XDG_RUNTIME_DIR", (tmp / "run").string()};
    tam_tests::Variable qpa{"QT_QPA_PLATFORM", "offscreen"};
    // No sound server: the JACK layer finds none of the machine's, pactl none either.
    tam_tests::Variable jack{"JACK_DEFAULT_SERVER", "tambrel-aucun-serveur"};
    tam_tests::Variable pulse{"PULSE_SERVER", "unix:" + (tmp / "aucun").string()};
};

TEST_F(Programme, UneSecondeCopieSeSigneEtSArreteAvecZeroLaPremiereContinue) {
    auto premiere = lancer();
    ASSERT_TRUE(attendre([&] { return ecoute(); }));
    auto seconde = lancer();
    EXPECT_EQ(seconde->fin(60s), 0);
    EXPECT_FALSE(premiere->fin(200ms));
    EXPECT_EQ(interrompre(*premiere), 0);
    // The close wrote the settings; a second copy never writes them.
    EXPECT_TRUE(fs::exists(donnees() / "padboard_config.json"));
}

TEST_F(Programme, DesCopiesLanceesEnsembleNEnLaissentQuUne) {
    std::vector<std::unique_ptr<Enfant>> copies;
    for (int i = 0; i < 4; ++i) copies.push_back(lancer());
    std::vector<int> finies;
    Enfant* restante = nullptr;
    ASSERT_TRUE(attendre([&] {
        for (auto& c : copies) {
            if (!c) continue;
            if (const auto code = c->fin(1ms)) {
                finies.push_back(*code);
                c.reset();
            }
        }
        return finies.size() == 3;
    }));
    EXPECT_EQ(finies, (std::vector<int>{0, 0, 0}));
    for (auto& c : copies)
        if (c) restante = c.get();
    ASSERT_NE(restante, nullptr);
    EXPECT_TRUE(ecoute());
    EXPECT_EQ(interrompre(*restante), 0);
}

TEST_F(Programme, SIGTERMTermineLeProgramme) {
    auto application = lancer();
    ASSERT_TRUE(attendre([&] { return ecoute(); }));
    ::kill(application->pid(), SIGTERM);
    application->fin(30s);
    // Ended and reaped: nothing answers to the pid any more.
    EXPECT_NE(::kill(application->pid(), 0), 0);
}

TEST_F(Programme, SIGTERMEtSIGHUPFermentLaFenetreCommeCtrlCEtSortentAvecZero) {
    for (const int numero : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(numero);
        fs::remove_all(donnees());
        auto application = lancer();
        ASSERT_TRUE(attendre([&] { return ecoute(); }));
        ::kill(application->pid(), numero);
        EXPECT_EQ(application->fin(60s), 0);
        // The window's close wrote the settings.
        EXPECT_TRUE(fs::exists(donnees() / "padboard_config.json"));
    }
}

TEST_F(Programme, LeRoleDeFiltreNeToucheNiReglagesNiJournal) {
    // The filter's switch after another argument; the filter ends with its input.
    auto filtre = lancer({"-x", "--crochet-souris"});
    filtre->fermer_entree();
    EXPECT_EQ(filtre->fin(30s), 0);
    EXPECT_FALSE(fs::exists(donnees()));
    EXPECT_FALSE(ecoute());
}

TEST_F(Programme, UnArgumentQuiContientSeulementLeFiltreDemarreLApplication) {
    auto application = lancer({"--crochet-souris=1"});
    ASSERT_TRUE(attendre([&] { return ecoute(); }));
    EXPECT_TRUE(fs::exists(donnees() / "erreurs.txt"));
    EXPECT_EQ(interrompre(*application), 0);
}

// ps and top name the program and its helpers after the program, not after the link it was
// started through: "tambrel", "tambrel --crochet-souris", "tambrel --decodeur".
TEST_F(Programme, LeProgrammeEtSesProcessusAuxiliairesPortentSonNom) {
    tam_tests::XvfbPrive x;
    tam_tests::Variable xcb{"QT_QPA_PLATFORM", "xcb"};
    tam_tests::Variable bus{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
    // The first start copies the build's base pack and puts its sounds on the wheel, which the
    // preloader decodes through the decoder process; the mouse filter is started early too.
    auto application = lancer();
    const std::string nom = fs::path(TAMBREL).filename().string();
    std::map<std::string, pid_t> aides;
    ASSERT_TRUE(attendre([&] {
        aides = enfants(application->pid());
        return aides.contains("--crochet-souris") && aides.contains("--decodeur");
    })) << aides.size();
    EXPECT_EQ(montre(application->pid()).nom, nom);
    EXPECT_EQ(montre(aides["--crochet-souris"]), (Montre{nom, {nom, "--crochet-souris"}}));
    EXPECT_EQ(montre(aides["--decodeur"]), (Montre{nom, {nom, "--decodeur"}}));
    EXPECT_EQ(interrompre(*application), 0);
}

TEST_F(Programme, QuandSonAffichageDisparaitLaFenetreEcritSesReglages) {
    // The window on an X server of the test's own, which then dies as a crashed XWayland does.
    tam_tests::XvfbPrive x;
    tam_tests::Variable xcb{"QT_QPA_PLATFORM", "xcb"};
    tam_tests::Variable bus{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
    const fs::path reglages = donnees() / "padboard_config.json";
    auto application = lancer();
    // The window is being built once its audio folder exists; it writes no settings before a
    // change or its end.
    ASSERT_TRUE(attendre([&] { return ecoute() && fs::exists(tmp / "Documents" / "Tambrel" / "Audio"); }));
    std::this_thread::sleep_for(2s);
    ASSERT_FALSE(fs::exists(reglages));
    x.tuer();
    EXPECT_TRUE(application->fin(60s).has_value());
    EXPECT_TRUE(fs::exists(reglages));
}

} // namespace
