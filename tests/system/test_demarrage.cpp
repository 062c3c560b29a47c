// Start at login: the autostart entry in a settings folder of the test's own.
#include "system/demarrage.h"
#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tam_systeme;
namespace fs = std::filesystem;

namespace {

// Exercises the login entry in a temporary settings folder, which XDG_CONFIG_HOME points to for
// the length of each test. The tests switch the entry on and off through definir_demarrage, then
// compare what demarrage_actif says with the files on disk.
class Demarrage : public ::testing::Test {
protected:
    // Declared first because the two members below are built from its path.
    tam_tests::DossierTemporaire dossier;
    tam_tests::Variable xdg{"XDG_CONFIG_HOME", dossier.chemin().string()};
    fs::path entree = dossier / "autostart" / "Tambrel.desktop";
};

std::string programme() {
    // On Linux this link leads to the running executable, here the test program itself.
    return fs::read_symlink("/proc/self/exe").string();
}

} // namespace

TEST_F(Demarrage, LaCommandeEstLeCheminDuProgrammeEntreGuillemetsPuisDemarrage) {
    // The expected text only adds quotes around the path, which holds only if no character in it
    // needs escaping.
    ASSERT_EQ(programme().find_first_of("\"\\$`% "), std::string::npos) << "chemin de test inattendu";
    EXPECT_EQ(commande_lancement(), "\"" + programme() + "\" --demarrage");
}

TEST_F(Demarrage, ActiverDeuxFoisLaisseUneEntreeQuiLanceLeProgrammeAvecDemarrage) {
    EXPECT_FALSE(demarrage_actif());
    EXPECT_TRUE(definir_demarrage(true));
    EXPECT_TRUE(definir_demarrage(true));
    EXPECT_TRUE(demarrage_actif());
    // Counts the files in the folder: the second activation must not add another entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier / "autostart"), fs::directory_iterator()), 1);
    const std::string contenu = tam_tests::lire_fichier(entree);
    // The newlines on both sides make the match cover a whole line.
    EXPECT_NE(contenu.find("\nExec=" + commande_lancement() + "\n"), std::string::npos) << contenu;

    EXPECT_TRUE(definir_demarrage(false));
    EXPECT_FALSE(demarrage_actif());
    EXPECT_FALSE(fs::exists(entree));
    // Switching off what is already off counts as a success.
    EXPECT_TRUE(definir_demarrage(false));
}

TEST_F(Demarrage, UneEntreeDeCeNomQuelQuEnSoitLeContenuCompteCommeActive) {
    tam_tests::ecrire_fichier(entree, "n'importe quoi");
    EXPECT_TRUE(demarrage_actif());
}

TEST_F(Demarrage, UnDossierImpossibleACreerDonneFauxEtUneLigneDeDiagnostic) {
    // A file where the autostart folder should be.
    tam_tests::ecrire_fichier(dossier / "autostart", "");
    // Capture has to begin before the call, as the diagnostic goes to standard output.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(definir_demarrage(true));
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sortie.starts_with("[!] Lancement au démarrage : ")) << sortie;
    EXPECT_TRUE(sortie.ends_with("\n"));
    EXPECT_FALSE(demarrage_actif());
}

TEST_F(Demarrage, UneEntreeImpossibleASupprimerDonneFauxEtLaLaisseEnPlace) {
    // A folder of that name with something in it cannot be removed.
    tam_tests::ecrire_fichier(entree / "dedans", "");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(definir_demarrage(false));
    EXPECT_TRUE(testing::internal::GetCapturedStdout().starts_with("[!] Lancement au démarrage : "));
    // Even a folder under that name counts as an active entry.
    EXPECT_TRUE(demarrage_actif());
}
