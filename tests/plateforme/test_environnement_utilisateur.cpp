// The programs started for the user (the desktop's opener, the sound settings) get the environment
// the user started the program with, whatever the program set in its own for its needs, also after
// the program started itself again with its environment. Both are fakes of the test's own that
// record the environment they really got.
#include "plateforme/bureau.h"
#include "plateforme/environnement_utilisateur.h"
#include "tests/outils/faux_programmes.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace tam_plateforme;
using tam_tests::AppelProgramme;

namespace {

// The whole environment of the process put back as it was at the end of the scope, notes included.
class EnvironnementGarde {
public:
    EnvironnementGarde() : avant_(tam_tests::environnement_du_processus()) {}
    ~EnvironnementGarde() {
        for (const auto& [nom, valeur] : tam_tests::environnement_du_processus())
            if (!avant_.contains(nom)) ::unsetenv(nom.c_str());
        for (const auto& [nom, valeur] : avant_) ::setenv(nom.c_str(), valeur.c_str(), 1);
    }
    EnvironnementGarde(const EnvironnementGarde&) = delete;
    EnvironnementGarde& operator=(const EnvironnementGarde&) = delete;

private:
    tam_tests::Environnement avant_;
};

// The variables that the program sets for its own needs, with a value of the program's kind.
const struct {
    const char* nom;
    const char* programme;
} VARIABLES[] = {
    {"PIPEWIRE_LATENCY", "256/48000"},
    {"PIPEWIRE_PROPS", "{ node.lock-quantum = false }"},
    {"JACK_NO_START_SERVER", "1"},
    {"LD_LIBRARY_PATH", "/usr/lib/pipewire-0.3/jack"},
    {"TAMBREL_JACK_PIPEWIRE", "1"},
    {"SDL_AUDIODRIVER", "dummy"},
    {"QT_QPA_PLATFORM", "xcb"},
};

// The program's own changes: every variable of the table, the way its start makes them.
void changer_comme_le_programme() {
    for (const auto& v : VARIABLES) ::setenv(v.nom, v.programme, 1);
}

} // namespace

TEST(EnvironnementUtilisateur, LesProgrammesLancesPourLUtilisateurOntSesVariablesEtPasCellesDuProgramme) {
    tam_tests::DossierTemporaire dossier;
    for (const auto& v : VARIABLES) {
        for (const std::optional<std::string>& utilisateur : {std::optional<std::string>("valeur de l'utilisateur"),
                                                             std::optional<std::string>()}) {
            for (const bool relance : {false, true}) {
                SCOPED_TRACE(std::string(v.nom) + (utilisateur ? " set" : " unset") + (relance ? ", started again" : ""));
                EnvironnementGarde garde;
                tam_tests::FauxProgrammes faux({"xdg-open", "pavucontrol"}, true);
                ::unsetenv("XDG_CURRENT_DESKTOP");
                if (utilisateur) ::setenv(v.nom, utilisateur->c_str(), 1);
                else ::unsetenv(v.nom);
                const tam_tests::Environnement de_l_utilisateur = tam_tests::sans_variables_du_shell(tam_tests::environnement_du_processus());

                noter_environnement_utilisateur();
                changer_comme_le_programme();
                if (relance) {
                    // The program executed again with its environment starts as the first did.
                    noter_environnement_utilisateur();
                    changer_comme_le_programme();
                }
                ASSERT_TRUE(ouvrir_url(QUrl::fromLocalFile(QString::fromStdString(dossier.chemin().string()))));
                ASSERT_TRUE(ouvrir_reglages_son());

                ASSERT_TRUE(faux.attendre_appels(2));
                for (const AppelProgramme& appel : faux.liste()) {
                    SCOPED_TRACE(appel.programme);
                    EXPECT_EQ(appel.variable(v.nom), utilisateur);
                    EXPECT_EQ(tam_tests::sans_variables_du_shell(appel.environnement), de_l_utilisateur);
                }
                // The program itself keeps its own values.
                EXPECT_STREQ(std::getenv(v.nom), v.programme);
            }
        }
    }
}
