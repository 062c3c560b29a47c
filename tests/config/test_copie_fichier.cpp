// Exclusive renames and copies: nothing already there is replaced, times are kept, and a copy that
// fails part-way leaves no file behind.
#include "config/copie_fichier.h"
#include "config/erreur.h"

#include "tests/config/bac_a_sable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;
// These are constant pointers to the helper functions. The auto deduction works only while each
// helper has a single signature, so an added overload would make the line ambiguous.
constexpr auto ecrire = tam_tests::ecrire_fichier;
constexpr auto lire = tam_tests::lire_fichier;

namespace {

// Directory iteration has no specified order, so the names are sorted before they are compared
// with literal lists. Subfolders are not entered, but their own names do appear.
std::vector<std::string> noms(const fs::path& dossier) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

} // namespace

TEST(CopieFichier, CopieLeContenuEtLesTempsALaNanoseconde) {
    tam_tests::BacASable bac;
    const fs::path source = bac.racine() / "a" / "son.mp3";
    ecrire(source, std::string(200000, 'x') + "fin");
    // utimensat takes the access time first and the modification time second. The two differ in
    // seconds and in nanoseconds, so a copy that mixed them up would fail the checks on st_mtim
    // below.
    const struct timespec temps[2] = {{1600000000, 123456789}, {1500000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), temps, 0), 0);
    fs::create_directories(bac.racine() / "b");
    const fs::path cible = bac.racine() / "b" / "son.mp3";

    EXPECT_TRUE(tam_config::copier_sans_remplacer(source, cible));
    EXPECT_EQ(lire(cible), lire(source));
    struct stat infos {};
    ASSERT_EQ(::stat(cible.c_str(), &infos), 0);
    EXPECT_EQ(infos.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(infos.st_mtim.tv_nsec, 987654321);
    // Comparing the whole folder, not just the target, also shows that no temporary file stays
    // beside the copy.
    EXPECT_EQ(noms(bac.racine() / "b"), std::vector<std::string>{"son.mp3"});
}

TEST(CopieFichier, NeRemplaceJamaisCeQuiEstDejaLa) {
    tam_tests::BacASable bac;
    const fs::path source = bac.racine() / "source.wav";
    ecrire(source, "nouveau");
    const fs::path cible = bac.racine() / "d" / "x.wav";
    ecrire(cible, "à moi");
    EXPECT_FALSE(tam_config::copier_sans_remplacer(source, cible));
    EXPECT_EQ(lire(cible), "à moi");
    // a dangling link counts as something there too
    fs::create_symlink(bac.racine() / "nulle-part", bac.racine() / "d" / "lien.wav");
    EXPECT_FALSE(tam_config::copier_sans_remplacer(source, bac.racine() / "d" / "lien.wav"));
    // A copy that wrote through the link would have created its destination, which is why the
    // missing file is checked as well as the false result.
    EXPECT_FALSE(fs::exists(bac.racine() / "nulle-part"));
    EXPECT_EQ(noms(bac.racine() / "d"), (std::vector<std::string>{"lien.wav", "x.wav"}));
}

TEST(CopieFichier, UneCopieInterrompueNeLaisseAucunFichier) {
    tam_tests::BacASable bac;
    const fs::path source = bac.racine() / "gros.flac";
    ecrire(source, std::string(300000, 'g'));
    fs::create_directories(bac.racine() / "d");
    {
        // Only 100000 of the 300000 bytes fit. The inner block ends the life of limite before the
        // later copies are made.
        tam_tests::LimiteTaille limite(100000); // the disk fills up a third of the way through
        EXPECT_THROW(tam_config::copier_sans_remplacer(source, bac.racine() / "d" / "gros.flac"), tam_config::Erreur);
    }
    EXPECT_TRUE(noms(bac.racine() / "d").empty());
    // a source that opens but cannot be read fails after the temporary file exists
    fs::create_directories(bac.racine() / "dossier.mp3");
    EXPECT_THROW(tam_config::copier_sans_remplacer(bac.racine() / "dossier.mp3", bac.racine() / "d" / "x.mp3"),
                 tam_config::Erreur);
    EXPECT_TRUE(noms(bac.racine() / "d").empty());
    // An absent source is an error and throws, whereas false is the answer for a target name
    // already taken. Callers must handle the two separately.
    EXPECT_THROW(tam_config::copier_sans_remplacer(bac.racine() / "absent.mp3", bac.racine() / "d" / "y.mp3"),
                 tam_config::Erreur);
    EXPECT_TRUE(noms(bac.racine() / "d").empty());
}

TEST(RenommerSansRemplacer, RefuseUnNomPrisEtRenommeSinon) {
    tam_tests::BacASable bac;
    ecrire(bac.racine() / "a", "A");
    ecrire(bac.racine() / "b", "B");
    // A refused rename returns false and leaves both files with their own content: "a" keeps "A"
    // and "b" keeps "B".
    EXPECT_FALSE(tam_config::renommer_sans_remplacer(bac.racine() / "a", bac.racine() / "b"));
    EXPECT_EQ(lire(bac.racine() / "a"), "A");
    EXPECT_EQ(lire(bac.racine() / "b"), "B");
    EXPECT_TRUE(tam_config::renommer_sans_remplacer(bac.racine() / "a", bac.racine() / "c"));
    EXPECT_FALSE(fs::exists(bac.racine() / "a"));
    EXPECT_EQ(lire(bac.racine() / "c"), "A");
    EXPECT_THROW(tam_config::renommer_sans_remplacer(bac.racine() / "absent", bac.racine() / "e"), tam_config::Erreur);
}
