// Showing a file in the file manager, on a session bus of the test's own (dbus-run-session) and on
// the test display: through org.freedesktop.FileManager1 when a file manager answers, else by
// opening the folder with its default program (xdg-open, which the test replaces).
#include "plateforme/bureau.h"
#include "tests/outils/faux_programmes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

using namespace tam_plateforme;
namespace fs = std::filesystem;

namespace {

// Runs Qt's event loop between two looks at the condition, since replies and notifications
// delivered through it would never arrive in a plain sleep. The condition is called many times,
// and once more after the delay, so it must bear repetition. With a condition that is always
// false, it serves as a fixed wait.
bool attendre_qt(const std::function<bool()>& condition, int delai_ms = 5000) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > delai_ms) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A file that can't be opened gives an empty string, not an error.
std::string lire(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// One application serves the whole suite, while each test gets its own folder, sound file and fake
// opener.
class MontrerFichier : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // On the test display, as the program runs.
        qputenv("QT_QPA_PLATFORM", "xcb");
        // QGuiApplication keeps references to argc and argv, which must therefore outlive this
        // function: hence the statics.
        static int argc = 1;
        static char nom[] = "test_montrer_fichier";
        static char* argv[] = {nom, nullptr};
        app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }

    void SetUp() override {
        // mkdtemp writes the final name over the XXXXXX, so it needs a writable string, and the
        // folder is read back from it afterwards.
        std::string modele = (fs::temp_directory_path() / "tam_montrer_XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier = modele;
        // The space here and the accent in the file's name force the URI to be percent-encoded.
        sons = dossier / "Mes sons";
        fs::create_directories(sons);
        std::ofstream(sons / "sirène 1.mp3") << "son";
        ouvreur.emplace();
    }
    void TearDown() override {
        // The bus outlives each test: a file manager left running would still answer in the tests
        // that expect none.
        if (gestionnaire.state() != QProcess::NotRunning) {
            gestionnaire.kill();
            gestionnaire.waitForFinished();
        }
        ouvreur.reset();
        fs::remove_all(dossier);
    }

    static inline QGuiApplication* app = nullptr;
    fs::path dossier;
    fs::path sons;
    // The desktop's opener.
    std::optional<tam_tests::FauxProgrammes> ouvreur;
    QProcess gestionnaire;
};

} // namespace

TEST_F(MontrerFichier, LeGestionnaireDeFichiersMontreLeFichier) {
    const fs::path sortie = dossier / "montre";
    gestionnaire.start(FAUX_GESTIONNAIRE, {QFile::decodeName(sortie.c_str())});
    ASSERT_TRUE(gestionnaire.waitForStarted());
    // A started process doesn't yet own its bus name. Calling before it does could take the path
    // meant for sessions without a file manager.
    ASSERT_TRUE(attendre_qt([] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.FileManager1").value();
    }));

    montrer_fichier(sons / "sirène 1.mp3");
    ASSERT_TRUE(attendre_qt([&] { return fs::exists(sortie); }));
    // The space becomes %20 and è its two UTF-8 bytes, %C3%A8, while the slashes stay as they are.
    EXPECT_EQ(lire(sortie), "file://" + dossier.string() + "/Mes%20sons/sir%C3%A8ne%201.mp3");
    // Leaves 300 ms for a wrongly started opener to show up before checking that there was none.
    attendre_qt([] { return false; }, 300);
    EXPECT_TRUE(ouvreur->liste().empty());
}

TEST_F(MontrerFichier, SansGestionnaireDeFichiersLeDossierSOuvre) {
    montrer_fichier(sons / "sirène 1.mp3");
    ASSERT_TRUE(attendre_qt([&] { return !ouvreur->liste().empty(); }));
    ASSERT_EQ(ouvreur->liste()[0].arguments.size(), 1u);
    // Decoded before comparing, so the URL's encoding doesn't matter; the folder is expected, not
    // the file.
    EXPECT_EQ(QUrl(QString::fromStdString(ouvreur->liste()[0].arguments[0])).toLocalFile().toStdString(), sons.string());
}

TEST_F(MontrerFichier, SansGestionnaireNiProgrammePourLeDossierLEchecEstDit) {
    // Neither a file manager on the bus nor a program that opens folders.
    ouvreur->retirer("xdg-open");
    // PATH is narrowed to the fakes' folder, from which xdg-open was just removed, so an opener
    // installed on the machine can't be found.
    tam_tests::Variable seul_chemin("PATH", ouvreur->bin().string());
    int echecs = 0;
    montrer_fichier(sons / "sirène 1.mp3", [&] { ++echecs; });
    EXPECT_TRUE(attendre_qt([&] { return echecs > 0; }));
    // The first failure ended the wait above; a second report of it would arrive during this one
    // and make the count 2.
    attendre_qt([] { return false; }, 300);
    EXPECT_EQ(echecs, 1);
}

TEST_F(MontrerFichier, UnDossierQuiSOuvreNeDitAucunEchec) {
    int echecs = 0;
    montrer_fichier(sons / "sirène 1.mp3", [&] { ++echecs; });
    ASSERT_TRUE(attendre_qt([&] { return !ouvreur->liste().empty(); }));
    // The opener has already been called, so this gives a late failure report time to be counted.
    attendre_qt([] { return false; }, 300);
    EXPECT_EQ(echecs, 0);
}
