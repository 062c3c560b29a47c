// The base sound pack: each base sound is offered once, the user's own files and deletions are
// respected, the record is rewritten only when it gains entries, and failures cost nothing but a
// diagnostic line.
#include "config/dossiers.h"
#include "config/pack_base.h"

#include "tests/config/bac_a_sable.h"
#include "tests/outils/droits_ordinaires.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace fs = std::filesystem;
// These tests run synchroniser_pack_base on real files in a sandbox: a pack folder as the source,
// an audio folder as the destination, and the record at SUIVI_PACK(). The fixture lays out a fresh
// pack for each test, which then arranges the audio folder or the record, makes one or more calls,
// and compares the returned count, the files on disk and the record text. The count covers copies
// only, so a sound found in place adds to the record but not to the result. The record carries
// state from one call to the next, which is why several tests call twice.
constexpr auto ecrire = tam_tests::ecrire_fichier;
constexpr auto lire = tam_tests::lire_fichier;

namespace {

class PackBase : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and audio calls bac.racine(), so bac has to
    // stay above it. PACK_BASE() is likewise evaluated only once the sandbox exists.
    tam_tests::BacASable bac;
    fs::path pack = tam_config::PACK_BASE();
    fs::path audio = bac.racine() / "Audio utilisateur";

    // Four files count as sounds, at depths zero to two and with mixed-case extensions; the two in
    // Cat2 do not. The expected counts in the tests are worked out from these four, so a sound
    // added here changes them and TOUS. The audio folder is created because iterating over a
    // missing one in fichiers_audio would throw.
    void SetUp() override {
        ecrire(pack / "Cat1" / "x.mp3", "x");
        ecrire(pack / "Cat1" / "Sub" / "y.WAV", "y");
        ecrire(pack / "z.Ogg", "z");
        ecrire(pack / "B" / "a.flac", "a");
        ecrire(pack / "Cat2" / "notes.txt", "pas un son");
        ecrire(pack / "Cat2" / "logo.png", "pas un son");
        fs::create_directories(audio);
    }

    std::string suivi() const { return lire(tam_config::SUIVI_PACK()); }

    // Builds the exact text expected of the record, so a change in spacing fails the tests as
    // well. Entries are written in the order given and without JSON escaping: callers pass them
    // sorted and free of quotes and backslashes. With two entries, the first line ends in a comma
    // and the second does not; an empty list stays on one line, and no line end follows the
    // closing brace.
    static std::string suivi_de(const std::vector<std::string>& entrees) {
        if (entrees.empty()) return "{\n \"fichiers\": []\n}";
        std::string t = "{\n \"fichiers\": [\n";
        for (std::size_t i = 0; i < entrees.size(); ++i) {
            t += "  \"" + entrees[i] + "\"" + (i + 1 < entrees.size() ? ",\n" : "\n");
        }
        return t + " ]\n}";
    }

    // Directory iteration has no fixed order, so the relative paths are sorted before being
    // compared. Directories are skipped: an empty folder left in the audio tree does not show up
    // here.
    std::vector<std::string> fichiers_audio() const {
        std::vector<std::string> n;
        for (const auto& e : fs::recursive_directory_iterator(audio)) {
            if (!e.is_directory()) n.push_back(e.path().lexically_relative(audio).generic_string());
        }
        std::sort(n.begin(), n.end());
        return n;
    }
};

// Kept in byte order, because it is compared both with the sorted listing and with the record.
// Capitals come before small letters, so Cat1/Sub/y.WAV precedes Cat1/x.mp3.
const std::vector<std::string> TOUS = {"B/a.flac", "Cat1/Sub/y.WAV", "Cat1/x.mp3", "z.Ogg"};

} // namespace

TEST_F(PackBase, UnPremierDemarrageCopieChaqueSonDeBaseEtLesInscritTries) {
    // The first entry is the access time and the second the modification time; only the second is
    // checked. Its odd nanoseconds would expose a copy that keeps whole seconds only.
    const struct timespec temps[2] = {{1600000000, 5}, {1500000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (pack / "Cat1" / "x.mp3").c_str(), temps, 0), 0);

    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 4);
    EXPECT_EQ(fichiers_audio(), TOUS); // extensions compared without case; .txt and .png left out
    EXPECT_EQ(lire(audio / "Cat1" / "Sub" / "y.WAV"), "y");
    struct stat infos {};
    ASSERT_EQ(::stat((audio / "Cat1" / "x.mp3").c_str(), &infos), 0);
    EXPECT_EQ(infos.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(infos.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(suivi(), suivi_de(TOUS));
}

TEST_F(PackBase, UnSecondPassageNeCopieRienEtNeTouchePasAuSuivi) {
    ASSERT_EQ(tam_config::synchroniser_pack_base(audio), 4);
    // Equal text would not prove that the record was left alone. Replacing it through a rename
    // would change the inode, and writing it in place would change the modification time, so both
    // are compared.
    struct stat avant {};
    ASSERT_EQ(::stat(tam_config::SUIVI_PACK().c_str(), &avant), 0);
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 0);
    struct stat apres {};
    ASSERT_EQ(::stat(tam_config::SUIVI_PACK().c_str(), &apres), 0);
    EXPECT_EQ(apres.st_ino, avant.st_ino);
    EXPECT_EQ(apres.st_mtim.tv_sec, avant.st_mtim.tv_sec);
    EXPECT_EQ(apres.st_mtim.tv_nsec, avant.st_mtim.tv_nsec);
    EXPECT_EQ(suivi(), suivi_de(TOUS));
}

TEST_F(PackBase, LeFichierDeLUtilisateurALaPlaceDUnSonDeBaseEstGardeEtInscrit) {
    ecrire(audio / "Cat1" / "x.mp3", "le mien");
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 3);
    EXPECT_EQ(lire(audio / "Cat1" / "x.mp3"), "le mien");
    EXPECT_EQ(suivi(), suivi_de(TOUS));
}

TEST_F(PackBase, UnSonDeBaseSupprimeOuDeplaceNeRevientPas) {
    ASSERT_EQ(tam_config::synchroniser_pack_base(audio), 4);
    fs::remove(audio / "Cat1" / "x.mp3");
    // The record holds the original path z.Ogg, so its absence from that place does not make the
    // sound new again.
    fs::rename(audio / "z.Ogg", audio / "B" / "renommé.ogg");
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 0);
    EXPECT_FALSE(fs::exists(audio / "Cat1" / "x.mp3"));
    EXPECT_FALSE(fs::exists(audio / "z.Ogg"));
}

TEST_F(PackBase, UnNouveauSonDuPackArriveSeulAuDemarrageSuivant) {
    ASSERT_EQ(tam_config::synchroniser_pack_base(audio), 4);
    fs::remove(audio / "Cat1" / "x.mp3");
    ecrire(pack / "Cat1" / "nouveau.MP3", "n");
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 1);
    EXPECT_EQ(lire(audio / "Cat1" / "nouveau.MP3"), "n");
    EXPECT_FALSE(fs::exists(audio / "Cat1" / "x.mp3"));
    // The deleted x.mp3 stays in the record, which is what keeps it from returning. The new entry
    // is merged in byte order, between Sub and x.mp3.
    EXPECT_EQ(suivi(), suivi_de({"B/a.flac", "Cat1/Sub/y.WAV", "Cat1/nouveau.MP3", "Cat1/x.mp3", "z.Ogg"}));
}

// The record belongs to the program and not to one audio folder: choosing an empty folder later
// does not start the offer again.
TEST_F(PackBase, UnAutreDossierAudioNeRecoitPasLesSonsDejaOfferts) {
    ASSERT_EQ(tam_config::synchroniser_pack_base(audio), 4);
    const fs::path autre = bac.racine() / "Autre";
    fs::create_directories(autre);
    EXPECT_EQ(tam_config::synchroniser_pack_base(autre), 0);
    EXPECT_TRUE(fs::is_empty(autre));
}

TEST_F(PackBase, SansDossierOuSansPackOuSurLePackLuiMemeRienNEstLuNiEcrit) {
    EXPECT_EQ(tam_config::synchroniser_pack_base(std::nullopt), 0);
    EXPECT_EQ(tam_config::synchroniser_pack_base(fs::path()), 0);
    // This path resolves to the pack itself, where each sound would be found in place and
    // recorded. The missing record below shows that the call stops before that, however the path
    // is spelled.
    EXPECT_EQ(tam_config::synchroniser_pack_base(pack / "Cat1" / ".." / "." ), 0);
    EXPECT_EQ(tam_config::synchroniser_pack_base(tam_config::APP_DIR() / "." / "Audio" / ""), 0);
    EXPECT_FALSE(fs::exists(tam_config::SUIVI_PACK()));
    fs::remove_all(pack);
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 0);
    EXPECT_FALSE(fs::exists(tam_config::SUIVI_PACK()));
    EXPECT_TRUE(fs::is_empty(audio));
}

TEST_F(PackBase, UnSuiviIllisibleOuMalFormeNOffreRien) {
    struct Cas {
        const char* contenu;
        // The entries that can still be read from the damaged record, and so must not be copied
        // again.
        std::vector<std::string> deja_offerts;
    };
    const Cas cas[] = {
        {"[\"Cat1/x.mp3\"]", {}},
        {"pas du json", {}},
        {"{\"fichiers\": null}", {}},
        {"{\"autre\": 1}", {}},
        {"{\"fichiers\": \"Cat1/x.mp3\"}", {}},
        {"{\"fichiers\": [\"Cat1/x.mp3\", 3, null, [\"z.Ogg\"]]}", {"Cat1/x.mp3"}},
    };
    for (const Cas& c : cas) {
        fs::remove_all(audio);
        fs::create_directories(audio);
        ecrire(audio / "B" / "a.flac", "déjà là");
        ecrire(tam_config::SUIVI_PACK(), c.contenu);
        // Of the four sounds, a.flac is in place, which leaves three to copy. In the last case
        // Cat1/x.mp3 is a valid entry, so two are copied; z.Ogg is among them, since a name inside
        // a nested list does not count.
        const int copies = tam_config::synchroniser_pack_base(audio);
        // a.flac was present, so it is recorded without being copied
        EXPECT_EQ(copies, 3 - static_cast<int>(c.deja_offerts.size())) << c.contenu;
        EXPECT_EQ(lire(audio / "B" / "a.flac"), "déjà là");
        EXPECT_EQ(suivi(), suivi_de(TOUS)) << c.contenu;
        for (const std::string& offert : c.deja_offerts) EXPECT_FALSE(fs::exists(audio / offert)) << c.contenu;
    }
}

TEST_F(PackBase, UneCopieRateeNeLaisseRienEtSeraRetenteeAuDemarrageSuivant) {
    ecrire(pack / "Cat1" / "gros.mp3", std::string(400000, 'g'));
    testing::internal::CaptureStdout();
    int copies = 0;
    {
        // The one-byte sounds fit under the limit and the 400000-byte one does not. The block ends
        // the limit before the second call, which must be able to copy that file whole.
        tam_tests::LimiteTaille limite(100000);
        copies = tam_config::synchroniser_pack_base(audio);
    }
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_EQ(copies, 4);
    EXPECT_NE(sortie.find("[!] Son de base non copié (Cat1/gros.mp3) : "), std::string::npos) << sortie;
    EXPECT_EQ(fichiers_audio(), TOUS); // no partial file that a later start would take for the user's
    EXPECT_EQ(suivi(), suivi_de(TOUS));

    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 1);
    EXPECT_EQ(lire(audio / "Cat1" / "gros.mp3").size(), 400000u);
    EXPECT_EQ(suivi(), suivi_de({"B/a.flac", "Cat1/Sub/y.WAV", "Cat1/gros.mp3", "Cat1/x.mp3", "z.Ogg"}));
}

TEST_F(PackBase, UnDossierDeDestinationImpossibleNEmpechePasLesAutresSons) {
    // A regular file named Cat1 blocks both sounds below it, leaving B/a.flac and z.Ogg. The two
    // failures stay out of the record, so they are not counted as offered.
    ecrire(audio / "Cat1", "un fichier à la place du dossier");
    testing::internal::CaptureStdout();
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 2);
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("[!] Son de base non copié (Cat1/x.mp3) : "), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("[!] Son de base non copié (Cat1/Sub/y.WAV) : "), std::string::npos) << sortie;
    EXPECT_EQ(suivi(), suivi_de({"B/a.flac", "z.Ogg"}));
}

TEST_F(PackBase, UnSuiviImpossibleAEcrireEstSignaleEtLesCopiesSontInscritesEnsuite) {
    fs::create_directories(tam_config::SUIVI_PACK()); // a folder where the record should be
    testing::internal::CaptureStdout();
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 4);
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("[!] Suivi du pack de base non enregistré : "), std::string::npos) << sortie;
    // fs::remove deletes a directory only when it is empty, so this would throw if the failed save
    // had left something inside.
    fs::remove(tam_config::SUIVI_PACK());
    // the copies are found in place: recorded, not copied again
    EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 0);
    EXPECT_EQ(suivi(), suivi_de(TOUS));
}

// A pack that this user may not read (built by another user into a private folder): what can be
// read is offered, and each folder that cannot is named in the journal instead of leaving an
// empty library without a word.
TEST_F(PackBase, UnDossierDuPackIllisibleEstSignaleEtLeResteEstPropose) {
    struct Cas {
        fs::path illisible;
        std::vector<std::string> proposes;
    };
    const Cas cas[] = {
        {pack / "Cat1", {"B/a.flac", "z.Ogg"}},
        {pack, {}},
    };
    for (const Cas& c : cas) {
        fs::remove_all(audio);
        fs::create_directories(audio);
        // Without this, the sounds recorded by the previous case would not be offered again.
        fs::remove(tam_config::SUIVI_PACK());
        fs::permissions(c.illisible, fs::perms::none);
        testing::internal::CaptureStdout();
        int copies = 0;
        {
            // Permission bits do not stop root, so the call is made while droits is in scope, and
            // the block closes before the permissions are put back.
            tam_tests::DroitsOrdinaires droits;
            copies = tam_config::synchroniser_pack_base(audio);
        }
        const std::string sortie = testing::internal::GetCapturedStdout();
        // Access is restored before the second call, which then copies the rest: two sounds after
        // Cat1 was closed, four after the whole pack was.
        fs::permissions(c.illisible, fs::perms::owner_all);
        EXPECT_EQ(copies, static_cast<int>(c.proposes.size())) << c.illisible;
        EXPECT_EQ(fichiers_audio(), c.proposes) << c.illisible;
        EXPECT_NE(sortie.find("[!] Pack de base illisible « " + c.illisible.string() + " » : "), std::string::npos)
            << sortie;
        // Nothing of the unreadable folder is recorded: it is offered once it can be read.
        EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 4 - static_cast<int>(c.proposes.size())) << c.illisible;
        EXPECT_EQ(fichiers_audio(), TOUS);
    }
}

TEST_F(PackBase, UnSuiviQuiNEstPasUnFichierOrdinaireNeBloquePasEtNEstJamaisRemplace) {
    // A named pipe in the record's place, or a link to a device node (a private copy of what
    // /dev/zero is): the start neither waits nor reads without end, the sounds are offered, and
    // what is there stays as it was.
    struct Cas {
        const char* nom;
        std::function<bool()> preparer;
        std::function<bool()> intact;
    };
    // Declared before the table because the lambdas capture it by reference.
    const fs::path noeud = bac.racine() / "zero";
    const Cas cas[] = {
        {"tube", [] { return ::mkfifo(tam_config::SUIVI_PACK().c_str(), 0644) == 0; },
         [] { return fs::is_fifo(fs::symlink_status(tam_config::SUIVI_PACK())); }},
        {"lien vers un périphérique",
         [&] {
             // Making a device node needs root or the matching capability; a false return stops
             // the test at the ASSERT_TRUE below.
             if (::mknod(noeud.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return false;
             fs::create_symlink(noeud, tam_config::SUIVI_PACK());
             return true;
         },
         [&] { return fs::is_character_file(fs::symlink_status(noeud)) && !fs::exists(noeud.string() + ".tmp"); }},
    };
    for (const Cas& c : cas) {
        fs::remove_all(audio);
        fs::create_directories(audio);
        // Removing a link does not remove what it points to, so the node is deleted separately;
        // otherwise a later mknod on that path would fail.
        fs::remove(tam_config::SUIVI_PACK());
        fs::remove(noeud);
        ASSERT_TRUE(c.preparer()) << c.nom;
        testing::internal::CaptureStdout();
        // An unusable record counts as an empty one, so all four sounds are copied. Two
        // diagnostics are expected, one for reading the record and one for saving it.
        EXPECT_EQ(tam_config::synchroniser_pack_base(audio), 4) << c.nom;
        const std::string sortie = testing::internal::GetCapturedStdout();
        EXPECT_NE(sortie.find("[!] Suivi du pack de base inutilisable « " + tam_config::SUIVI_PACK().string()),
                  std::string::npos)
            << c.nom << sortie;
        EXPECT_NE(sortie.find("[!] Suivi du pack de base non enregistré : "), std::string::npos) << c.nom << sortie;
        EXPECT_EQ(fichiers_audio(), TOUS) << c.nom;
        EXPECT_TRUE(c.intact()) << c.nom;
    }
}
