// The real executable, started as its users start it, offscreen in a home of the test's own and on
// no sound server: the role chosen by the command line, one copy per user (a second copy knocks
// and ends, copies started together leave one), and a clean end on Ctrl+C with the settings
// written and every thread joined (the sanitizer build checks the end).
#include "tests/outils/dossier_temporaire.h"
#include "tests/outils/xvfb_prive.h"
#include "tests/system/processus.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

using namespace std::chrono_literals;
using tam_tests::Enfant;
namespace fs = std::filesystem;

namespace {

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
