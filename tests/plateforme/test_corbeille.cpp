// Which trash serves a file: the user's own trash for a file on its disk; for a file of another
// disk, only a trash at the top of that disk. The second disk is the machine's /dev/shm, which
// the tests only read.
#include "plateforme/corbeille.h"
#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace tam_plateforme;
using tam_tests::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

dev_t disque(const fs::path& p) {
    struct stat etat {};
    return ::stat(p.c_str(), &etat) == 0 ? etat.st_dev : 0;
}

// The top of the disk of `p`.
fs::path sommet(fs::path p) {
    while (p.has_parent_path() && p.parent_path() != p && disque(p.parent_path()) == disque(p)) p = p.parent_path();
    return p;
}

TEST(Corbeille, UnFichierDuDisqueDeLaCorbeilleEstServiParElle) {
    DossierTemporaire tmp;
    fs::create_directories(tmp / "data" / "Trash");
    fs::create_directories(tmp / "sons");
    std::ofstream(tmp / "sons" / "a.wav") << "x";
    EXPECT_TRUE(corbeille_pour(tmp / "sons" / "a.wav", tmp / "data" / "Trash"));
}

TEST(Corbeille, UnFichierDUnAutreDisqueSansCorbeilleASonSommetNEstServiParAucune) {
    DossierTemporaire tmp;
    const fs::path autre = "/dev/shm";
    std::error_code err;
    if (!fs::is_directory(autre, err) || disque(autre) == disque(tmp.chemin())) GTEST_SKIP() << "pas de second disque";
    const fs::path haut = sommet(tmp.chemin());
    const std::string uid = std::to_string(::getuid());
    if (fs::exists(haut / ".Trash") || fs::exists(haut / (".Trash-" + uid)))
        GTEST_SKIP() << "le disque des dossiers temporaires a déjà une corbeille";
    fs::create_directories(tmp / "sons");
    std::ofstream(tmp / "sons" / "a.wav") << "x";
    // The user's trash lives on the other disk: it cannot take the file.
    ASSERT_TRUE(fs::is_directory(autre));
    EXPECT_FALSE(corbeille_pour(tmp / "sons" / "a.wav", autre));
}

} // namespace
