// The take-over of the old sound list: it runs once, copies each listed file into its category
// with a record of its volume and hotkey, never overwrites, and never stops on a bad entry.
#include "library/migration.h"
#include "outils_bibliotheque.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace tam_library;
using tam_config::Reglages;
using tam_tests::Banc;
using tam_tests::fichier_son;
using tam_tests::lire_fichier;
using ::testing::UnorderedElementsAre;
namespace fs = std::filesystem;

namespace {

// Each test writes source files under the temporary folder, hands an old sound list to migrer and
// compares three results: the returned count, the files on disk below the audio folder, and the
// settings ("migre", "sons" and the records in "meta"). Banc is a base class, so GoogleTest builds
// a fresh folder, settings map and library for every test.
class Migration : public ::testing::Test, public Banc {
protected:
    // The take-over reads the list from cfg["sons"], so it is put there first. The library was
    // built over this same cfg, which lets a test read the new records back through meta().
    int migrer(const Reglages& sons) {
        cfg["sons"] = sons;
        return migrer_ancienne_config(cfg, b());
    }
    // Walks the disk and not the library, so it also shows files that a scan leaves out, such as
    // notes.txt. The iterator's order is unspecified: compare the result without regard to order.
    std::vector<std::string> fichiers() const {
        std::vector<std::string> liste;
        for (const auto& e : fs::recursive_directory_iterator(audio)) {
            if (e.is_regular_file()) liste.push_back(e.path().lexically_relative(audio).string());
        }
        return liste;
    }
};

} // namespace

TEST_F(Migration, SansAncienneListeRienNeChange) {
    EXPECT_EQ(migrer_ancienne_config(cfg, b()), 0);
    EXPECT_FALSE(cfg.contains("migre"));
    // An empty list counts as no list: "migre" stays unset, so a list that appears later can still
    // be taken over.
    EXPECT_EQ(migrer(Reglages::array()), 0);
    EXPECT_FALSE(cfg.contains("migre"));
}

TEST_F(Migration, DejaFaiteElleNeRecommencePas) {
    fichier_son(tmp / "a.mp3");
    cfg["migre"] = true;
    const Reglages sons = Reglages::array({{{"fichier", (tmp / "a.mp3").string()}}});
    EXPECT_EQ(migrer(sons), 0);
    // The list must be left as it was given, whereas a take-over that runs replaces it with an
    // empty array.
    EXPECT_EQ(cfg["sons"], sons);
    EXPECT_TRUE(fichiers().empty());
}

TEST_F(Migration, ElleNeSeFaitQuUneFois) {
    fichier_son(tmp / "vieux" / "klaxon.mp3", "K");
    EXPECT_EQ(migrer(Reglages::array({{{"fichier", (tmp / "vieux" / "klaxon.mp3").string()}, {"categorie", "Rue"}}})), 1);
    EXPECT_EQ(cfg["migre"], true);
    EXPECT_EQ(cfg["sons"], Reglages::array());
    // A second start finds "migre": nothing is copied again, even with the list back.
    cfg["sons"] = Reglages::array({{{"fichier", (tmp / "vieux" / "klaxon.mp3").string()}, {"categorie", "Rue"}}});
    EXPECT_EQ(migrer_ancienne_config(cfg, b()), 0);
    EXPECT_THAT(fichiers(), UnorderedElementsAre("Rue/klaxon.mp3"));
    // Files are copied, not moved: the source has to survive.
    EXPECT_TRUE(fs::exists(tmp / "vieux" / "klaxon.mp3"));
}

TEST_F(Migration, SansAucunFichierElleEstQuandMemeFaite) {
    // Three entries without a usable file: a path that is not there, an empty path and no
    // "fichier" at all. The count is 0, yet the take-over is marked as done and the list emptied,
    // unlike with an empty list.
    EXPECT_EQ(migrer(Reglages::array({{{"fichier", "/nulle/part.mp3"}}, {{"fichier", ""}}, {{"nom", "x"}}})), 0);
    EXPECT_EQ(cfg["migre"], true);
    EXPECT_EQ(cfg["sons"], Reglages::array());
    EXPECT_TRUE(fichiers().empty());
}

TEST_F(Migration, LesCopiesEtLeursRecords) {
    fichier_son(tmp / "src" / "a.WAV", "A");
    fichier_son(tmp / "src" / "b.wav", "B");
    fichier_son(tmp / "src" / "c.wav", "C");
    fichier_son(tmp / "src" / "klaxon.mp3", "K");
    fichier_son(tmp / "src" / "notes.txt", "T");
    // "Musique" exists beforehand, so the entry whose category is "musique" must land in it and
    // not in a second folder beside it.
    fs::create_directories(audio / "Musique");
    const auto f = [&](const char* n) { return (tmp / "src" / n).string(); };
    const Reglages sons = Reglages::parse(R"([
        {"fichier": ")" + f("a.WAV") + R"(", "categorie": "Police", "nom": "Sirene", "volume": 1.5, "touche": "f5"},
        {"fichier": ")" + f("b.wav") + R"(", "categorie": "Police", "nom": "Sirene", "touche": ""},
        {"fichier": ")" + f("c.wav") + R"(", "categorie": "Police", "nom": "Sirene", "volume": "fort"},
        {"fichier": ")" + f("klaxon.mp3") + R"(", "categorie": "GÉNÉRAL"},
        {"fichier": ")" + f("klaxon.mp3") + R"(", "categorie": "general", "nom": ":?*"},
        {"fichier": ")" + f("klaxon.mp3") + R"(", "categorie": ":<>"},
        {"fichier": ")" + f("klaxon.mp3") + R"(", "categorie": "musique"},
        {"fichier": ")" + f("notes.txt") + R"(", "categorie": "Police"}
    ])");
    // Counts copies, not sounds: notes.txt is one of the eight, while the scan further down finds
    // seven sounds.
    EXPECT_EQ(migrer(sons), 8);
    // Names differ by letter case here, so Sirene.WAV does not take Sirene.wav.
    EXPECT_THAT(fichiers(), UnorderedElementsAre("Police/Sirene.WAV", "Police/Sirene.wav", "Police/Sirene (2).wav",
                                                 "Divers/klaxon.mp3", "Divers/klaxon (2).mp3",
                                                 "Divers/klaxon (3).mp3", "Musique/klaxon.mp3", "Police/notes.txt"));
    // Content "C" shows that the third "Sirene" took a numbered name instead of replacing the copy
    // of b.wav.
    EXPECT_EQ(lire_fichier(audio / "Police" / "Sirene (2).wav"), "C");
    EXPECT_EQ(meta()["Police/Sirene.WAV"], (Reglages{{"volume", 1.5}, {"touche", "f5"}}));
    // An empty hotkey is left out of the record, and a volume that is missing or is text becomes
    // 0.8.
    EXPECT_EQ(meta()["Police/Sirene.wav"], (Reglages{{"volume", 0.8}}));
    EXPECT_EQ(meta()["Police/Sirene (2).wav"], (Reglages{{"volume", 0.8}}));
    EXPECT_TRUE(fs::exists(tmp / "src" / "a.WAV"));

    // The first scan finds the copies with their records; the text file is no sound.
    b().scanner();
    EXPECT_EQ(b().sons.size(), 7u);
    EXPECT_DOUBLE_EQ(b().sons.trouver("Police/Sirene.WAV")->volume(), 1.5);
    EXPECT_EQ(b().sons.trouver("Police/Sirene.WAV")->touche, "f5");
}

TEST_F(Migration, UnCheminRelatifSeCherchePresDuDossierAudioPuisIci) {
    fichier_son(tmp / "anciens" / "a.mp3", "pres");
    tam_tests::DossierTemporaire ici;
    // a.mp3 exists in both places with different contents, so the copy tells which place was tried
    // first; b.mp3 exists only in the current folder.
    fichier_son(ici / "anciens" / "a.mp3", "ici");
    fichier_son(ici / "anciens" / "b.mp3", "ici");
    const fs::path avant = fs::current_path();
    fs::current_path(ici.chemin());
    const int n = migrer(Reglages::array({{{"fichier", "anciens/a.mp3"}, {"categorie", "A"}},
                                          {{"fichier", "anciens/b.mp3"}, {"categorie", "B"}}}));
    // The current folder belongs to the whole process. It is put back before the checks so that
    // other tests do not inherit it.
    fs::current_path(avant);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(lire_fichier(audio / "A" / "a.mp3"), "pres");
    EXPECT_EQ(lire_fichier(audio / "B" / "b.mp3"), "ici");
}

TEST_F(Migration, DesEntreesInutilisablesNeLArretentPas) {
    fichier_son(tmp / "bon.mp3");
    fs::create_symlink("/proc/self/mem", tmp / "illisible.mp3");  // its copy fails part-way
    // A plain file holds the name "Bloque", so this entry fails on its category folder, while
    // illisible.mp3 fails during the copy itself.
    tam_tests::ecrire_fichier(audio / "Bloque", "un fichier à la place du dossier");
    ::testing::internal::CaptureStdout();
    // Of the seven entries one is copied, five print a line, and the one whose "fichier" is a
    // number is passed over in silence.
    const int n = migrer(Reglages::parse(R"([
        "texte", 5, null,
        {"fichier": 12, "categorie": ["x"], "nom": {}, "volume": "x"},
        {"fichier": ")" + (tmp / "illisible.mp3").string() + R"(", "categorie": "Police"},
        {"fichier": ")" + (tmp / "bon.mp3").string() + R"(", "categorie": "Bloque"},
        {"fichier": ")" + (tmp / "bon.mp3").string() + R"(", "categorie": 7, "nom": 3, "volume": null, "touche": 4}
    ])"));
    const std::string sortie = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, 1);
    EXPECT_THAT(fichiers(), UnorderedElementsAre("Bloque", "Divers/bon.mp3"));
    // Members of the wrong type count as missing: category 7 gives "Divers", name 3 gives the
    // file's own name, a null volume gives 0.8 and hotkey 4 is dropped.
    EXPECT_EQ(meta()["Divers/bon.mp3"], (Reglages{{"volume", 0.8}}));
    EXPECT_TRUE(fs::is_empty(audio / "Police"));  // no truncated copy
    EXPECT_FALSE(meta().contains("Police/illisible.mp3"));
    EXPECT_NE(sortie.find("[!] "), std::string::npos);
    EXPECT_NE(sortie.find("illisible.mp3"), std::string::npos);
    EXPECT_NE(sortie.find("\"texte\""), std::string::npos);
    std::size_t lignes = 0;
    for (const char c : sortie) lignes += c == '\n';
    EXPECT_EQ(lignes, 5u) << sortie;  // three entries that are no objects, two failed copies
    EXPECT_EQ(cfg["migre"], true);
}
