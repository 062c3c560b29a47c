// File operations: categories created and renamed (records following), imports that never
// overwrite, sound files renamed and moved with their records, and the faults of case-only
// renames, moves to a category in another letter case and hidden names.
#include "library/erreurs.h"
#include "outils_bibliotheque.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tam_library;
using tam_config::Reglages;
using tam_tests::Banc;
using tam_tests::fichier_son;
using tam_tests::lire_fichier;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
namespace fs = std::filesystem;

namespace {

// A time of 1,600,000,000 seconds and 987,654,321 nanoseconds. The fraction uses all nine digits,
// so a copy that kept only seconds or microseconds would fail the comparison.
constexpr std::int64_t T = 1'600'000'000'987'654'321;

// Each test lays out a folder tree, scans it when sound objects or records are needed, runs an
// operation and checks the places that must agree: files on disk, record keys in "meta" and the
// library's list. Settings changed on a sound reach "meta" only through a save, which some tests
// use to tell whether an operation wrote anything before it refused.
class Operations : public ::testing::Test, public Banc {
protected:
    // Every file below the audio folder, as relative paths.
    std::vector<std::string> fichiers() const {
        std::vector<std::string> liste;
        for (const auto& e : fs::recursive_directory_iterator(audio)) {
            // Folders are left out, so a category created without a file does not show here; tests
            // look for it with is_directory.
            if (e.is_regular_file()) liste.push_back(e.path().lexically_relative(audio).string());
        }
        return liste;
    }
    // Joins seconds and nanoseconds into one 64-bit count, the same form as T, for an exact
    // comparison. The cast comes before the multiplication so that the product is computed in 64
    // bits whatever the width of the seconds field.
    std::int64_t mtime_ns(const fs::path& p) const {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    }
};

} // namespace

TEST_F(Operations, CreerUneCategorie) {
    // Callers must use the returned name, not the one they passed: spaces, underscores and dots
    // around "Police" are cut. "..." and "<>" have nothing left after cleaning and are refused.
    EXPECT_EQ(b().creer_categorie(" _.Police "), "Police");
    EXPECT_TRUE(fs::is_directory(audio / "Police"));
    EXPECT_THROW(b().creer_categorie("..."), NomInvalide);
    EXPECT_THROW(b().creer_categorie("<>"), NomInvalide);
    b().scanner();
    EXPECT_THROW(b().creer_categorie("police"), ExisteDeja);
    // Folders and files in the way count in any letter case, scanned or not.
    tam_tests::ecrire_fichier(audio / "pompiers", "");
    EXPECT_THROW(b().creer_categorie("Pompiers"), ExisteDeja);
    fs::create_directory(audio / "MUSIQUE");
    EXPECT_THROW(b().creer_categorie("musique"), ExisteDeja);
    EXPECT_EQ(b().creer_categorie("Straße"), "Straße");
    // Names are compared case-folded, not merely lowercased: "Straße" and "STRASSE" both fold to
    // "strasse".
    EXPECT_THROW(b().creer_categorie("STRASSE"), ExisteDeja);
}

TEST_F(Operations, RenommerUneCategorieSansChangementNEcritRien) {
    fichier_son(audio / "Police" / "a.mp3");
    b().scanner();
    // Left unsaved on purpose: if renaming to the same name ran a save, 0.5 would reach "meta" and
    // the comparison below would fail.
    b().sons.trouver("Police/a.mp3")->definir_volume(0.5);
    const Reglages avant = meta();
    EXPECT_EQ(b().renommer_categorie("Police", " Police "), "Police");
    EXPECT_EQ(meta(), avant);
    EXPECT_THROW(b().renommer_categorie("Police", " ._ "), NomInvalide);
}

TEST_F(Operations, RenommerUneCategorieEnCasseDeplaceSesRecords) {
    fichier_son(audio / "police" / "a.mp3");
    fichier_son(audio / "police" / "Femme" / "b.mp3");
    b().scanner();
    b().sons.trouver("police/a.mp3")->touche = "f1";
    // A name is taken in any letter case, but the category must not stand in its own way: its own
    // name in another case is allowed.
    EXPECT_EQ(b().renommer_categorie("police", "Police"), "Police");
    EXPECT_TRUE(fs::is_directory(audio / "Police"));
    EXPECT_FALSE(fs::exists(audio / "police"));
    EXPECT_FALSE(meta().contains("police/a.mp3"));
    EXPECT_EQ(meta()["Police/a.mp3"]["touche"], "f1");  // written by the save before the rename
    EXPECT_TRUE(meta().contains("Police/Femme/b.mp3"));
    // The old keys no longer name a file, so the sounds leave the list; the next scan builds them
    // again from the moved records.
    EXPECT_TRUE(b().sons.empty());
    const ResumeScan r = b().scanner();
    EXPECT_EQ(b().sons.trouver("Police/a.mp3")->touche, "f1");
    // The records already sit under the new keys, so the scan has no rename to report.
    EXPECT_EQ(r.renommes, 0);
}

TEST_F(Operations, RenommerUneCategorieSurUneAutreEchoueAvantToutEcrit) {
    fichier_son(audio / "A" / "x.mp3");
    fs::create_directories(audio / "B");
    fs::create_directories(audio / "Musique");
    b().scanner();
    // The unsaved 1.9 is a witness. A rename that goes through saves first, so an unchanged "meta"
    // shows that the name was checked before anything was written.
    b().sons.trouver("A/x.mp3")->definir_volume(1.9);
    const Reglages avant = meta();
    EXPECT_THROW(b().renommer_categorie("A", "B"), ExisteDeja);
    // A category that differs only in letter case is taken too.
    EXPECT_THROW(b().renommer_categorie("A", "musique"), ExisteDeja);
    EXPECT_EQ(meta(), avant);
    EXPECT_TRUE(fs::exists(audio / "A" / "x.mp3"));
}

TEST_F(Operations, RenommerUneCategorieRemplaceLesRecordsPerimesEtEpargneLesPrefixesVoisins) {
    fichier_son(audio / "A" / "x.mp3");
    fichier_son(audio / "AB" / "y.mp3");
    b().scanner();
    // A stale record: no file B/x.mp3 exists. The record that comes from A has to replace it,
    // giving 0.7 and not 0.1.
    meta()["B/x.mp3"] = {{"volume", 0.1}};
    b().sons.trouver("A/x.mp3")->definir_volume(0.7);
    EXPECT_EQ(b().renommer_categorie("A", "B"), "B");
    EXPECT_DOUBLE_EQ(meta()["B/x.mp3"]["volume"].get<double>(), 0.7);
    // "A" also begins "AB/y.mp3". Only keys that begin with "A/", slash included, belong to the
    // renamed category.
    EXPECT_TRUE(meta().contains("AB/y.mp3"));
    EXPECT_TRUE(b().sons.contient("AB/y.mp3"));
    EXPECT_FALSE(b().sons.contient("A/x.mp3"));
}

TEST_F(Operations, CompterLesFichiersAudio) {
    fichier_son(tmp / "Pack" / "a.MP3");
    fichier_son(tmp / "Pack" / "b.txt");
    fichier_son(tmp / "Pack" / "_x" / "c.ogg");
    // The two are a.MP3, its extension in capitals, and _x/c.ogg: a folder whose name begins with
    // an underscore is entered. b.txt is not counted.
    EXPECT_EQ(Bibliotheque::compter_audio({tmp / "Pack"}), 2);
    // A path that is not there copies nothing, so it counts nothing.
    EXPECT_EQ(Bibliotheque::compter_audio({tmp / "z.wav"}), 0);
    // Each path is counted on its own, without merging repeats: 2 for the folder, 1 for a.MP3
    // given again and 0 for the text file.
    EXPECT_EQ(Bibliotheque::compter_audio({tmp / "Pack", tmp / "Pack" / "a.MP3", tmp / "Pack" / "b.txt"}), 3);
}

// Names beginning with a dot are never shown by the library: an import leaves them out and says
// which, and a path that cannot be read is said apart.
TEST_F(Operations, LImportLaisseLesFichiersCachesEtDitLesCheminsIllisibles) {
    fichier_son(tmp / "Pack" / "a.mp3");
    fichier_son(tmp / "Pack" / ".intro.wav");
    fichier_son(tmp / "Pack" / ".vieux" / "b.ogg");
    fichier_son(tmp / "Pack" / ".vieux" / "sous" / "c.ogg");
    fichier_son(tmp / "Pack" / "Sub" / "d.wav");
    fichier_son(tmp / ".seul.mp3");
    // Only Pack/a.mp3 and Pack/Sub/d.wav would be imported, hence 2. Hidden files are named from
    // the given folder's own name on, as in "Pack/.intro.wav", while unreadable paths come back
    // whole.
    const BilanImport bilan = Bibliotheque::examiner_import({tmp / "Pack", tmp / ".seul.mp3", tmp / "absent.mp3", tmp / "Rien"});
    EXPECT_EQ(bilan.nb, 2);
    EXPECT_THAT(bilan.caches, UnorderedElementsAre("Pack/.intro.wav", "Pack/.vieux/b.ogg", "Pack/.vieux/sous/c.ogg", ".seul.mp3"));
    EXPECT_THAT(bilan.illisibles, UnorderedElementsAre(tmp / "absent.mp3", tmp / "Rien"));

    // The import must copy as many files as the examination announced, or the figure shown
    // beforehand would be wrong.
    EXPECT_EQ(b().importer({tmp / "Pack", tmp / ".seul.mp3"}, "Police"), 2);
    EXPECT_THAT(fichiers(), UnorderedElementsAre("Police/a.mp3", "Police/Sub/d.wav"));
    b().scanner();
    EXPECT_EQ(b().sons.size(), 2u);
}

TEST_F(Operations, ImporterDeuxFoisNEcraseJamais) {
    fichier_son(tmp / "Pack" / "a.mp3", "AAA", T);
    fichier_son(tmp / "Pack" / "Sub" / "b.wav", "BBB", T);
    fichier_son(tmp / "Pack" / "notes.txt");
    fs::create_directories(audio / "Police");
    // The content of Pack goes straight into the gender folder. The name "Pack" is dropped but
    // subfolders are kept: Pack/Sub/b.wav becomes Police/Femme/Sub/b.wav.
    EXPECT_EQ(b().importer({tmp / "Pack"}, "Police", "F"), 2);
    EXPECT_THAT(fichiers(), UnorderedElementsAre("Police/Femme/a.mp3", "Police/Femme/Sub/b.wav"));
    // The copy keeps the modification time to the nanosecond. Signatures are made of size and
    // time, so a re-imported file can find its old record again.
    EXPECT_EQ(mtime_ns(audio / "Police" / "Femme" / "a.mp3"), T);
    // Into "police": the existing category in another letter case.
    EXPECT_EQ(b().importer({tmp / "Pack"}, "police", "F"), 2);
    EXPECT_THAT(fichiers(), UnorderedElementsAre("Police/Femme/a.mp3", "Police/Femme/Sub/b.wav",
                                                 "Police/Femme/a (2).mp3", "Police/Femme/Sub/b (2).wav"));
    EXPECT_EQ(lire_fichier(audio / "Police" / "Femme" / "a.mp3"), "AAA");
    EXPECT_EQ(lire_fichier(audio / "Police" / "Femme" / "a (2).mp3"), "AAA");
    EXPECT_TRUE(fs::exists(tmp / "Pack" / "a.mp3"));
    b().scanner();
    EXPECT_EQ(b().sons.size(), 4u);
}

TEST_F(Operations, ImporterDesFichiersEtDesDossiersSansSon) {
    fs::create_directories(tmp / "Vide" / "Sous");
    fichier_son(tmp / "Vide" / "Sous" / "lisez-moi.txt");
    // The category folder is made even when nothing is copied, but "Sous", which holds only a text
    // file, gets no folder.
    EXPECT_EQ(b().importer({tmp / "Vide"}, "Nouvelle"), 0);
    EXPECT_TRUE(fs::is_directory(audio / "Nouvelle"));
    EXPECT_FALSE(fs::exists(audio / "Nouvelle" / "Sous"));

    fichier_son(tmp / "cri.flac", "C");
    fichier_son(audio / "Nouvelle" / "cri.flac", "déjà là");
    // Only cri.flac counts. The missing path and the text file are skipped without an exception
    // and do not stop the rest.
    EXPECT_EQ(b().importer({tmp / "cri.flac", tmp / "absent.mp3", tmp / "Vide" / "Sous" / "lisez-moi.txt"},
                           "Nouvelle"),
              1);
    EXPECT_EQ(lire_fichier(audio / "Nouvelle" / "cri.flac"), "déjà là");
    EXPECT_EQ(lire_fichier(audio / "Nouvelle" / "cri (2).flac"), "C");
}

TEST_F(Operations, ImporterUnDossierDansLuiMemeNeCopiePasSesCopies) {
    fichier_son(audio / "Police" / "a.mp3");
    fichier_son(audio / "Police" / "Sub" / "b.mp3");
    // The target Police/Femme lies inside the source. A walk that met its own copies would copy
    // Femme into itself; 2 copies and four files in all show that only the files there at the
    // start are taken.
    EXPECT_EQ(b().importer({audio / "Police"}, "Police", "F"), 2);
    EXPECT_THAT(fichiers(), UnorderedElementsAre("Police/a.mp3", "Police/Sub/b.mp3", "Police/Femme/a.mp3",
                                                 "Police/Femme/Sub/b.mp3"));
}

TEST_F(Operations, ImporterIgnoreLesNomsQuiNeSontPasEnUtf8) {
    fichier_son(tmp / "Pack" / "bon.mp3");
    // The bytes FF, FE and FD never occur in UTF-8. They are placed in a file name, a folder name
    // and a path given directly, which the import meets in different ways.
    fichier_son(tmp / "Pack" / "mauvais\xff.mp3");
    fichier_son(tmp / "Pack" / "dossier\xfe" / "c.mp3");
    fichier_son(tmp / "seul\xfd.mp3");
    EXPECT_EQ(Bibliotheque::compter_audio({tmp / "Pack"}), 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(b().importer({tmp / "Pack", tmp / "seul\xfd.mp3"}, "Police"), 1);
    const std::string sortie = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(fichiers(), ElementsAre("Police/bon.mp3"));
    EXPECT_NE(sortie.find("[!] "), std::string::npos);
    // The doubled backslash makes the test look for the printed text \xff, four plain characters:
    // the raw byte does not go to the output.
    EXPECT_NE(sortie.find("mauvais\\xff.mp3"), std::string::npos);
    EXPECT_NE(sortie.find("dossier\\xfe"), std::string::npos);
    EXPECT_NE(sortie.find("seul\\xfd.mp3"), std::string::npos);
}

TEST_F(Operations, UneCopieRateeNeLaissePasDeFichierTronque) {
    // Reading /proc/self/mem from its start fails once the target is created.
    fs::create_directories(tmp / "Pack");
    fs::create_symlink("/proc/self/mem", tmp / "Pack" / "illisible.mp3");
    // An import gives up with an exception where the take-over of the old list prints a line and
    // goes on. In both cases the partial file is removed and the category folder stays.
    EXPECT_THROW(b().importer({tmp / "Pack"}, "Police"), ErreurFichier);
    EXPECT_TRUE(fs::is_directory(audio / "Police"));
    EXPECT_TRUE(fs::is_empty(audio / "Police"));
}

TEST_F(Operations, RenommerUnSon) {
    fichier_son(audio / "Police" / "radio.mp3", "R");
    fichier_son(audio / "Police" / "autre.mp3", "A");
    b().scanner();
    b().sauver_meta();
    // The new name is given without an extension; the file keeps its own.
    EXPECT_EQ(b().renommer("Police/radio.mp3", "Radio on"), "Police/Radio on.mp3");
    EXPECT_TRUE(fs::exists(audio / "Police" / "Radio on.mp3"));
    EXPECT_TRUE(meta().contains("Police/Radio on.mp3"));
    EXPECT_FALSE(meta().contains("Police/radio.mp3"));
    // The slash is removed and not read as a folder, so a rename cannot move a sound.
    EXPECT_EQ(b().renommer("Police/Radio on.mp3", "a/b"), "Police/ab.mp3");
    EXPECT_THROW(b().renommer("Police/ab.mp3", " ?* "), NomInvalide);
    // A try block instead of EXPECT_THROW because the message matters too: it is the taken file
    // name with its extension.
    try {
        b().renommer("Police/ab.mp3", "autre");
        ADD_FAILURE() << "le nom est pris";
    } catch (const ExisteDeja& e) {
        EXPECT_STREQ(e.what(), "autre.mp3");
    }
    EXPECT_EQ(lire_fichier(audio / "Police" / "autre.mp3"), "A");
    EXPECT_EQ(lire_fichier(audio / "Police" / "ab.mp3"), "R");
    // Unchanged name: nothing moves.
    EXPECT_EQ(b().renommer("Police/ab.mp3", "ab"), "Police/ab.mp3");
    EXPECT_TRUE(meta().contains("Police/ab.mp3"));
}

TEST_F(Operations, RenommerEnCasseNeRemplaceJamaisUnAutreFichier) {
    fichier_son(audio / "Police" / "radio.mp3", "petit");
    fichier_son(audio / "Police" / "Radio.mp3", "Grand");
    b().scanner();
    b().sauver_meta();
    // Both files can exist only where letter case counts. A case-only rename must tell the sound's
    // own entry from a second file, or "Grand" would be lost.
    EXPECT_THROW(b().renommer("Police/radio.mp3", "Radio"), ExisteDeja);
    EXPECT_EQ(lire_fichier(audio / "Police" / "radio.mp3"), "petit");
    EXPECT_EQ(lire_fichier(audio / "Police" / "Radio.mp3"), "Grand");
    EXPECT_TRUE(meta().contains("Police/radio.mp3"));

    // A link to the file itself is another entry: it is not replaced either.
    fs::remove(audio / "Police" / "Radio.mp3");
    fs::create_symlink("radio.mp3", audio / "Police" / "Radio.mp3");
    // Followed, the link leads to radio.mp3 itself, so a comparison of the two files' identities
    // would miss that the name belongs to another entry.
    EXPECT_THROW(b().renommer("Police/radio.mp3", "Radio"), ExisteDeja);
    EXPECT_TRUE(fs::is_symlink(audio / "Police" / "Radio.mp3"));

    fs::remove(audio / "Police" / "Radio.mp3");
    EXPECT_EQ(b().renommer("Police/radio.mp3", "Radio"), "Police/Radio.mp3");
    EXPECT_EQ(lire_fichier(audio / "Police" / "Radio.mp3"), "petit");
    EXPECT_TRUE(meta().contains("Police/Radio.mp3"));
}

TEST_F(Operations, UnNomCommencantParUnPointNeCachePasLeSon) {
    fichier_son(audio / "Police" / "radio.mp3");
    b().scanner();
    b().sauver_meta();
    // The leading dots are cut, because the scan skips hidden names and the sound would vanish
    // from the library.
    EXPECT_EQ(b().renommer("Police/radio.mp3", "..caché"), "Police/caché.mp3");
    b().scanner();
    EXPECT_TRUE(b().sons.contient("Police/caché.mp3"));
    EXPECT_TRUE(meta().contains("Police/caché.mp3"));
}

TEST_F(Operations, UneCleQuiSortDuDossierAudioEstRefusee) {
    fichier_son(tmp / "dehors.mp3");
    // A well-formed key gives its path even though no such file exists here.
    EXPECT_EQ(b().chemin_de("Police/Femme/a.mp3"), audio / "Police" / "Femme" / "a.mp3");
    // The first three keys lead out of the audio folder. The last two stay inside but are second
    // spellings of a key, under which no record would be found.
    for (const char* cle : {"../dehors.mp3", "Police/../../dehors.mp3", "/dehors.mp3", "Police//a.mp3", "./a.mp3"}) {
        EXPECT_THROW(b().chemin_de(cle), ErreurFichier) << cle;
        EXPECT_THROW(b().renommer(cle, "x"), ErreurFichier) << cle;
        EXPECT_THROW(b().deplacer(cle, "Police"), ErreurFichier) << cle;
    }
    EXPECT_TRUE(fs::exists(tmp / "dehors.mp3"));
}

TEST_F(Operations, DeplacerUnSonVersUneCategorieEtUnGenre) {
    fichier_son(audio / "Police" / "Femme" / "cri.mp3", "cri", T);
    b().scanner();
    b().sons.trouver("Police/Femme/cri.mp3")->touche = "f4";
    b().sauver_meta();
    const std::string sig = meta()["Police/Femme/cri.mp3"]["sig"];
    std::string cle = "Police/Femme/cri.mp3";
    struct Cas {
        Genre genre;
        const char* cle;
    };
    // Each move starts from the key the previous one returned. GARDER keeps "Femme", nullopt puts
    // the sound in the category itself, "H" gives "Homme", and the unknown code "X" is treated as
    // no gender.
    for (const Cas& c : {Cas{std::string(GARDER), "EMS/Femme/cri.mp3"}, Cas{std::nullopt, "EMS/cri.mp3"},
                         Cas{"H", "EMS/Homme/cri.mp3"}, Cas{"X", "EMS/cri.mp3"}}) {
        cle = b().deplacer(cle, "EMS", c.genre);
        EXPECT_EQ(cle, c.cle);
        EXPECT_TRUE(fs::exists(audio / cle)) << cle;
        EXPECT_EQ(meta()[cle]["touche"], "f4");
        EXPECT_EQ(meta()[cle]["sig"], sig);
        EXPECT_EQ(mtime_ns(audio / cle), T);
    }
    // After four moves one record is left: each move took the old key away.
    EXPECT_EQ(meta().size(), 1u);
    fichier_son(audio / "EMS" / "Femme" / "cri.mp3", "déjà là");
    // The name is taken in the target folder, so the moved file is numbered and the one already
    // there keeps its content.
    EXPECT_EQ(b().deplacer("EMS/cri.mp3", "EMS", "F"), "EMS/Femme/cri (2).mp3");
    EXPECT_EQ(lire_fichier(audio / "EMS" / "Femme" / "cri.mp3"), "déjà là");
}

TEST_F(Operations, DeplacerVersSaCategorieEnAutreCasseNeFaitRien) {
    fichier_son(audio / "Police" / "cri.mp3");
    b().scanner();
    EXPECT_EQ(b().deplacer("Police/cri.mp3", "police"), "Police/cri.mp3");
    EXPECT_THAT(fichiers(), ElementsAre("Police/cri.mp3"));
    EXPECT_FALSE(fs::exists(audio / "police"));
    // The gender folder is not made either when nothing moves.
    fichier_son(audio / "EMS" / "Homme" / "a.mp3");
    // Without a gender argument the sound's own gender folder is kept, so "ems" names the place
    // where the file already is.
    EXPECT_EQ(b().deplacer("EMS/Homme/a.mp3", "ems"), "EMS/Homme/a.mp3");
    EXPECT_FALSE(fs::exists(audio / "EMS" / "Femme"));
    // A move to a category in another letter case lands in the existing folder.
    EXPECT_EQ(b().deplacer("Police/cri.mp3", "ems", std::nullopt), "EMS/cri.mp3");
}

TEST_F(Operations, DeplacerRemonteUnSonDUnSousDossier) {
    fichier_son(audio / "Police" / "Sirenes" / "longue.mp3");
    // No scan came first: the move works from the key and the disk alone. "Sirenes" is an ordinary
    // subfolder and is dropped from the key.
    EXPECT_EQ(b().deplacer("Police/Sirenes/longue.mp3", "Police", std::nullopt), "Police/longue.mp3");
    // A key without a record moves all the same and "meta" stays as it was.
    EXPECT_TRUE(meta().empty());
    EXPECT_THAT(fichiers(), ElementsAre("Police/longue.mp3"));
}

TEST_F(Operations, DeplacerVersUnAutrePeripheriqueGardeModeEtTemps) {
    // A rename cannot cross file systems, so such a move has to copy and then delete. /dev/shm
    // usually is a separate memory file system.
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "pas de /dev/shm";
    tam_tests::DossierTemporaire ailleurs_base;
    // Borrows the name of a temporary folder so that two runs do not share one folder in /dev/shm.
    const fs::path ailleurs = fs::path("/dev/shm") / ailleurs_base.chemin().filename();
    fs::create_directories(ailleurs);
    struct stat a {}, c {};
    ::stat(ailleurs.c_str(), &a);
    ::stat(audio.c_str(), &c);
    // On the same device the move would be a plain rename and prove nothing. The folder in
    // /dev/shm is removed by hand, here and at the end of the test.
    if (a.st_dev == c.st_dev) {
        fs::remove_all(ailleurs);
        GTEST_SKIP() << "/dev/shm est sur le même périphérique";
    }
    fs::create_directory_symlink(ailleurs, audio / "Externe");
    fichier_son(audio / "Police" / "a.mp3", "contenu", T);
    ::chmod((audio / "Police" / "a.mp3").c_str(), 0640);
    EXPECT_EQ(b().deplacer("Police/a.mp3", "Externe", std::nullopt), "Externe/a.mp3");
    EXPECT_FALSE(fs::exists(audio / "Police" / "a.mp3"));
    struct stat st {};
    ASSERT_EQ(::stat((ailleurs / "a.mp3").c_str(), &st), 0);
    // The mask drops the file type bits. 0640 differs from the usual 0644, so a copy made with
    // default rights would be noticed.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(mtime_ns(ailleurs / "a.mp3"), T);
    EXPECT_EQ(lire_fichier(ailleurs / "a.mp3"), "contenu");
    fs::remove_all(ailleurs);
}

TEST_F(Operations, DossiersDeCategorieEtDeGenre) {
    // Asking for the folder also creates it, as the next check shows.
    EXPECT_EQ(b().dossier_cible("Police", "F"), audio / "Police" / "Femme");
    EXPECT_TRUE(fs::is_directory(audio / "Police" / "Femme"));
    EXPECT_EQ(b().dossier_categorie("Po:lice?"), audio / "Police");
    // "police" resolves to the existing "Police", so no second folder appears beside it.
    EXPECT_EQ(b().dossier_cible("police", "H"), audio / "Police" / "Homme");
    tam_tests::ecrire_fichier(audio / "Fichier", "");
    EXPECT_THROW(b().dossier_categorie("Fichier"), ExisteDeja);
    // Cutting goes on until neither end holds a space, dot or underscore, even when they
    // alternate.
    EXPECT_EQ(Bibliotheque::nom_categorie_valide(" ._ _Police. "), "Police");
    // A missing name gives an empty string and no exception; refusing an empty name is left to
    // callers such as creer_categorie.
    EXPECT_EQ(Bibliotheque::nom_categorie_valide(std::nullopt), "");
}
