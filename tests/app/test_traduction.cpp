// Qt's own translations after the stored language, and the window's first showing after the
// command line. Each case runs in a process of its own: translators stay installed.
#include "app/application.h"
#include "app/traduction.h"
#include "config/dossiers.h"
#include "config/reglages.h"
#include "tests/outils/dossier_temporaire.h"

#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary home and configuration folder, so the stored language is only
// what the test writes through langue(), or none at all.
class Traduction : public testing::Test {
protected:
    // The members below are built before this body runs, so both environment variables already
    // point into tmp when initialiser is called.
    Traduction() {
        fs::create_directories(tmp / "programme");
        tam_config::initialiser(tmp / "programme");
    }
    void langue(const tam_config::Reglages& valeur) {
        fs::create_directories(tam_config::CONFIG().parent_path());
        tam_tests::ecrire_fichier(tam_config::CONFIG(), tam_config::Reglages{{"langue", valeur}}.dump());
    }
    // The text of Qt's own "Cancel" button.
    static QString annuler() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

    // Must stay declared first: home and xdg take their values from its path, and members are
    // destroyed in reverse order, so it outlives them.
    tam_tests::DossierTemporaire tmp;
    tam_tests::Variable home{"HOME", tmp.chemin().string()};
    tam_tests::Variable xdg{"XDG_CONFIG_HOME", (tmp / "config").string()};
};

TEST_F(Traduction, EnFrancaisLesBoutonsDeQtParlentFrancais) {
    langue("fr");
    tambrel::traduire_qt(*qApp);
    EXPECT_EQ(annuler(), QStringLiteral("Annuler"));
}

TEST_F(Traduction, SansLangueEnregistreeLeFrancaisEstPris) {
    tambrel::traduire_qt(*qApp);
    EXPECT_EQ(annuler(), QStringLiteral("Annuler"));
}

TEST_F(Traduction, UnCodeQueLeProgrammeNOffrePasCompteCommeLeFrancais) {
    langue("de");
    tambrel::traduire_qt(*qApp);
    EXPECT_EQ(annuler(), QStringLiteral("Annuler"));
}

TEST_F(Traduction, EnAnglaisAucuneTraductionNEstInstallee) {
    langue("en");
    tambrel::traduire_qt(*qApp);
    EXPECT_EQ(annuler(), QStringLiteral("Cancel"));
    // "Cancel" is also the source text that translate() returns when no translator matches, so the
    // text alone would not prove that none was installed.
    EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
}

TEST(Montrer, SeulLArgumentExactDemarrageMontreLaFenetreReduite) {
    struct Cas {
        QStringList arguments;
        bool reduite;
    };
    // The argument counts at any position, here index 1 or 2, but a suffix or another letter case
    // makes it a different argument.
    const std::vector<Cas> cas = {
        {{"tambrel"}, false},
        {{"tambrel", "--demarrage"}, true},
        {{"tambrel", "-v", "--demarrage", "x"}, true},
        {{"tambrel", "--demarrage=1"}, false},
        {{"tambrel", "--DEMARRAGE"}, false},
    };
    for (const Cas& c : cas) {
        QWidget w;
        tambrel::montrer(w, c.arguments);
        // A minimized widget still counts as visible in Qt, so this holds for both outcomes and
        // only the next check separates them.
        EXPECT_TRUE(w.isVisible()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(w.isMinimized(), c.reduite) << c.arguments.join(' ').toStdString();
    }
}

} // namespace
