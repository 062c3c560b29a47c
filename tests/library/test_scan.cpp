// The scan of the audio folder: what is a category and a sound, objects kept across rescans,
// records carried over to renamed or moved files by their signature, and a folder that cannot be
// listed leaving the library as it was.
#include "outils_bibliotheque.h"

#include "config/texte.h"
#include "tests/outils/processus_termine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <tuple>

using namespace tam_library;
using tam_config::Reglages;
using tam_tests::Banc;
using tam_tests::fichier_son;
using tam_tests::ProcessusTermine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

namespace {

// A nanosecond time that a double cannot hold: near 1.7e18 doubles lie 256 apart and this number
// is odd. A time that passed through a double would change the signature.
constexpr std::int64_t T = 1'700'000'000'123'456'789;

// Most tests scan, set values on a sound, save, change the disk and scan again, in that order,
// because a renamed file takes its settings from a record. They compare the scan's summary, the
// sound list and "meta". A file is matched by its key first; a new key is then matched by its
// signature, "size:time", with a record whose file is gone.
class Scan : public ::testing::Test, public Banc {};

// Removes what the folder of descriptor `fd` holds, through descriptors: a path too long for the
// system cannot name it.
void vider(int fd) {
    // closedir also closes the descriptor given to fdopendir. The duplicate keeps `fd` open for
    // the openat and unlinkat calls below.
    DIR* d = ::fdopendir(::dup(fd));
    // Names are collected first and removed after the folder is closed, since what readdir returns
    // for a folder changed during the reading is not specified.
    std::vector<std::pair<std::string, bool>> entrees;
    while (const dirent* e = ::readdir(d)) {
        const std::string nom = e->d_name;
        if (nom != "." && nom != "..") entrees.emplace_back(nom, e->d_type == DT_DIR);
    }
    ::closedir(d);
    for (const auto& [nom, dossier] : entrees) {
        if (dossier) {
            const int sous = ::openat(fd, nom.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            // Empties the subfolder before its removal, because AT_REMOVEDIR fails on a folder
            // that still holds something. The folder of `fd` itself is left in place.
            vider(sous);
            ::close(sous);
        }
        ::unlinkat(fd, nom.c_str(), dossier ? AT_REMOVEDIR : 0);
    }
}

} // namespace

TEST_F(Scan, CategoriesEtSonsSontCeuxDuDossier) {
    fichier_son(audio / "b" / "Cri.MP3");
    fichier_son(audio / "b" / "lisez-moi.txt");
    fichier_son(audio / "b" / ".cache.mp3");
    fichier_son(audio / "b" / "_sous" / "c.ogg");
    fichier_son(audio / "b" / ".cache" / "d.ogg");
    fichier_son(audio / "Alpha" / "a.wav");
    fichier_son(audio / "_cache" / "x.mp3");
    fichier_son(audio / ".cache" / "x.mp3");
    fichier_son(audio / "racine.mp3");
    fs::create_directories(audio / "vide");

    const ResumeScan r = b().scanner();
    EXPECT_TRUE(r.ok);
    EXPECT_THAT(b().categories, ElementsAre("Alpha", "b", "vide"));
    // The extension counts in any letter case, and "_sous" inside a category is walked although
    // "_cache" at the top is no category. Hidden names are skipped at both levels, and racine.mp3
    // has no category to belong to.
    EXPECT_THAT(cles(), ElementsAre("Alpha/a.wav", "b/Cri.MP3", "b/_sous/c.ogg"));
    EXPECT_THAT(r.cat_ajoutees, ElementsAre("Alpha", "b", "vide"));
    EXPECT_EQ(r.ajoutes, 3);
    EXPECT_TRUE(r.change);
    // An empty category still has its entry in par_cat, so looking up a listed category finds an
    // empty list.
    ASSERT_EQ(b().par_cat.count("vide"), 1u);
    EXPECT_THAT(b().par_cat.at("vide"), IsEmpty());
    EXPECT_THAT(cles(b().par_cat.at("b")), ElementsAre("b/Cri.MP3", "b/_sous/c.ogg"));
}

TEST_F(Scan, LesCategoriesSontTrieesSansEgardALaCasse) {
    for (const char* c : {"zèbre", "Été", "été", "ÉTÉ", "Straße", "STRASSE", "b", "A"}) fs::create_directories(audio / c);
    b().scanner();
    // The language's order of the case-folded names (an accented letter with its base letter);
    // equal folded names keep their place, which the listing gives: compare the folded names only.
    std::vector<std::string> plies;
    for (const auto& c : b().categories) plies.push_back(tam_texte::plier(c));
    // Byte order would put "été" after "zèbre", because é is encoded with bytes above every ASCII
    // letter. The expected place between "b" and "strasse" rules that out.
    EXPECT_THAT(plies, ElementsAre("a", "b", "été", "été", "été", "strasse", "strasse", "zèbre"));
}

TEST_F(Scan, UnNouveauSonADesReglagesAvecDateEtSignature) {
    fichier_son(audio / "Police" / "a.mp3", "12345", T);
    const double avant = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    b().scanner();
    const Reglages& r = meta()["Police/a.mp3"];
    // Size, a colon and the time in nanoseconds: the five bytes "12345" give
    // "5:1700000000123456789".
    EXPECT_EQ(r["sig"], "5:" + std::to_string(T));
    // Birth time where the file system keeps one, the modification time otherwise.
    const double ajoute = r["ajoute"].get<double>();
    // The file is made just before `avant` is read and that clock is cut to whole seconds, hence
    // the margin of five seconds. Where no birth time is kept, the date is T in seconds.
    EXPECT_TRUE(ajoute >= avant - 5 || ajoute == static_cast<double>(T) / 1e9) << ajoute;
    const PtrSon s = b().sons.trouver("Police/a.mp3");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->taille, 5);
    EXPECT_EQ(s->mtime(), T);
    EXPECT_EQ(s->chemin(), (audio / "Police" / "a.mp3").string());
    EXPECT_EQ(s->ajoute, ajoute);
}

TEST_F(Scan, UnDeuxiemeScanSansChangementGardeLesMemesObjets) {
    fichier_son(audio / "Police" / "a.mp3");
    fichier_son(audio / "Police" / "Femme" / "b.mp3");
    b().scanner();
    // The copy keeps the old objects alive, so a newly built object cannot sit at a freed address
    // and pass for the old one.
    const std::vector<PtrSon> avant = b().sons.liste();
    const ResumeScan r = b().scanner();
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.change);
    EXPECT_EQ(r.ajoutes + r.supprimes + r.renommes, 0);
    EXPECT_EQ(b().sons.liste(), avant);  // the same pointers, in the same order
}

TEST_F(Scan, UnDossierAudioIntrouvableLaisseLaBibliothequeCommeElleEtait) {
    fichier_son(audio / "Police" / "a.mp3");
    b().scanner();
    const std::vector<PtrSon> avant = b().sons.liste();
    const Reglages meta_avant = meta();
    fs::rename(audio, tmp / "ailleurs");
    // Two failures in turn: in the first pass the folder is gone, and the file written at the end
    // of that pass makes the second one find a plain file in its place.
    for (int essai = 0; essai < 2; ++essai) {
        const ResumeScan r = b().scanner();
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.change);
        EXPECT_EQ(r.ajoutes + r.supprimes + r.renommes, 0);
        EXPECT_THAT(r.cat_ajoutees, IsEmpty());
        EXPECT_THAT(r.cat_supprimees, IsEmpty());
        EXPECT_EQ(b().sons.liste(), avant);
        EXPECT_THAT(b().categories, ElementsAre("Police"));
        EXPECT_EQ(b().par_cat.at("Police").size(), 1u);
        // Taking an unreadable folder for an empty one would report every sound as deleted, so
        // list, categories and records all have to stay.
        EXPECT_EQ(meta(), meta_avant);
        tam_tests::ecrire_fichier(audio, "un fichier à la place du dossier");
    }
}

TEST_F(Scan, UnFichierRenommeOuDeplaceGardeSesReglages) {
    fichier_son(audio / "Police" / "radio.mp3", "abc", T);
    // Same time but four bytes instead of three: only the size tells the two signatures apart.
    fichier_son(audio / "EMS" / "autre.mp3", "abcd", T);
    b().scanner();
    const PtrSon ancien = b().sons.trouver("Police/radio.mp3");
    ancien->definir_volume(1.5);
    ancien->touche = "ctrl+r";
    ancien->favori = true;
    // The save puts the three settings into the record, which is what the file under its new key
    // takes over.
    b().sauver_meta();

    std::string cle = "Police/radio.mp3";
    // Two renames in a row, the second from the key the first one gave. The second also changes
    // category and gender folder.
    for (const char* vers : {"Police/Radio on.mp3", "EMS/Femme/radio.mp3"}) {
        fs::create_directories((audio / vers).parent_path());
        fs::rename(audio / cle, audio / vers);
        const ResumeScan r = b().scanner();
        EXPECT_EQ(r.renommes, 1) << vers;
        EXPECT_EQ(r.ajoutes, 0) << vers;
        EXPECT_EQ(r.supprimes, 0) << vers;
        EXPECT_TRUE(r.change) << vers;
        const PtrSon s = b().sons.trouver(vers);
        ASSERT_TRUE(s) << vers;
        // A sound found under a new key is a new object. Code that holds the old pointer has to
        // replace it, with the help of the pairs in `renommages`.
        EXPECT_NE(s, ancien);
        EXPECT_DOUBLE_EQ(s->volume(), 1.5);
        EXPECT_EQ(s->touche, "ctrl+r");
        EXPECT_TRUE(s->favori);
        EXPECT_FALSE(meta().contains(cle)) << cle;
        EXPECT_FALSE(b().sons.contient(cle));
        cle = vers;
    }
    // The gender is not stored by the test; it follows from the "Femme" folder in the key.
    EXPECT_EQ(b().sons.trouver("EMS/Femme/radio.mp3")->genre, Genre("F"));
}

// However a file gets its new key, the scan reports one sound found again under it, with its own
// settings: not one sound gone and one added, nor the settings of an older record of the same
// signature (a copy deleted earlier).
TEST_F(Scan, UnSonRenommeOuDeplaceEstSignaleCommeTelAvecSesPropresReglages) {
    struct Cas {
        const char* nom;
        std::function<void(Banc&)> avant;  // before the decoy record takes the file's signature
        std::function<std::string(Banc&)> renommer;
    };
    // Builds a function that moves the file without telling the library. The captured pointer
    // stays valid because the targets passed below are string literals.
    const auto dehors = [](const char* vers) {
        return [vers](Banc& banc) {
            fs::create_directories((banc.audio / vers).parent_path());
            fs::rename(banc.audio / "Police" / "radio.mp3", banc.audio / vers);
            return std::string(vers);
        };
    };
    const std::vector<Cas> cas = {
        {"renommé par le programme", {}, [](Banc& banc) { return banc.b().renommer("Police/radio.mp3", "Radio on"); }},
        {"déplacé par le programme", {}, [](Banc& banc) { return banc.b().deplacer("Police/radio.mp3", "EMS", std::nullopt); }},
        {"renommé puis déplacé par le programme", {},
         [](Banc& banc) { return banc.b().deplacer(banc.b().renommer("Police/radio.mp3", "Radio on"), "EMS", Genre("F")); }},
        {"renommé dehors", {}, dehors("Police/Radio on.mp3")},
        {"déplacé dehors", {}, dehors("EMS/Femme/radio.mp3")},
        {"renommé dehors après une réécriture",
         [](Banc& banc) {
             // A rewrite changes size and time, so the signature in use at the rename is not the
             // one the first scan recorded.
             fichier_son(banc.audio / "Police" / "radio.mp3", "abcdef", T + 1000);
             banc.b().scanner();
         },
         dehors("Police/Radio on.mp3")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case has its own folder, settings and library, so a decoy or record from one case
        // cannot affect the next.
        Banc banc;
        // A record left by a copy deleted long ago, first in "meta" order.
        banc.meta()["Vieux/copie.mp3"] = {{"sig", "0:0"}, {"touche", "f9"}};
        fichier_son(banc.audio / "Police" / "radio.mp3", "abc", T);
        fichier_son(banc.audio / "EMS" / "autre.mp3", "abcd", T);
        banc.b().scanner();
        if (c.avant) c.avant(banc);
        const PtrSon ancien = banc.b().sons.trouver("Police/radio.mp3");
        ancien->definir_volume(1.5);
        ancien->touche = "ctrl+r";
        banc.b().sauver_meta();
        // The decoy gets the real signature only now; with it from the start, an earlier scan
        // could have adopted it. Two records now share the signature and the decoy comes first in
        // "meta", so a choice by order alone would give hotkey f9 instead of ctrl+r.
        banc.meta()["Vieux/copie.mp3"]["sig"] = signature_fichier(ancien->taille, ancien->mtime());

        const std::string cle = c.renommer(banc);
        const ResumeScan r = banc.b().scanner();
        EXPECT_EQ(r.ajoutes, 0);
        EXPECT_EQ(r.supprimes, 0);
        EXPECT_EQ(r.renommes, 1);
        EXPECT_TRUE(r.change);
        const PtrSon s = banc.b().sons.trouver(cle);
        EXPECT_TRUE(s) << cle;
        EXPECT_EQ(r.renommages.size(), 1u);
        // Goes on to the next case where an ASSERT would end the whole test, and protects the
        // accesses to `s` and to the first pair below.
        if (!s || r.renommages.size() != 1) continue;
        // The pair holds the very objects: the one listed before the rename and the one listed
        // now.
        EXPECT_EQ(r.renommages[0].ancien, ancien);
        EXPECT_EQ(r.renommages[0].nouveau, s);
        EXPECT_DOUBLE_EQ(s->volume(), 1.5);
        EXPECT_EQ(s->touche, "ctrl+r");
        EXPECT_FALSE(banc.meta().contains("Police/radio.mp3"));
        EXPECT_EQ(banc.meta()["Vieux/copie.mp3"]["touche"], "f9") << "the old record stays where it was";
        // The next scan has nothing more to say.
        EXPECT_FALSE(banc.b().scanner().change);
    }
}

// A file that could not be decoded keeps its mark under its new key until it is played again;
// the mark goes with that file only.
TEST_F(Scan, LaMarqueDUnFichierIllisibleSuitSonFichier) {
    struct Cas {
        const char* nom;
        std::function<void(Banc&)> renommer;
        const char* casse;   // the broken file's new key
        const char* intact;  // the other file's new key
    };
    // Five ways to get a new key, by the library or from outside. A category rename drops its
    // sounds from the list, so the mark has to survive even without the old object there.
    const std::vector<Cas> cas = {
        {"catégorie renommée", [](Banc& banc) { banc.b().renommer_categorie("Police", "Gendarmerie"); },
         "Gendarmerie/a.mp3", "Gendarmerie/b.mp3"},
        {"catégorie renommée en casse", [](Banc& banc) { banc.b().renommer_categorie("Police", "POLICE"); },
         "POLICE/a.mp3", "POLICE/b.mp3"},
        {"catégorie renommée dehors", [](Banc& banc) { fs::rename(banc.audio / "Police", banc.audio / "Gendarmerie"); },
         "Gendarmerie/a.mp3", "Gendarmerie/b.mp3"},
        {"sons renommés",
         [](Banc& banc) {
             banc.b().renommer("Police/a.mp3", "x");
             banc.b().renommer("Police/b.mp3", "y");
         },
         "Police/x.mp3", "Police/y.mp3"},
        {"sons déplacés",
         [](Banc& banc) {
             banc.b().deplacer("Police/a.mp3", "EMS", Genre("H"));
             banc.b().deplacer("Police/b.mp3", "EMS", Genre("H"));
         },
         "EMS/Homme/a.mp3", "EMS/Homme/b.mp3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc banc;
        fichier_son(banc.audio / "Police" / "a.mp3", "abc", T);
        // Four bytes against three at the same time T, so the scan can tell which of the two files
        // was marked.
        fichier_son(banc.audio / "Police" / "b.mp3", "abcd", T);
        fs::create_directories(banc.audio / "EMS");
        banc.b().scanner();
        // Set on the object, with no call to sauver_meta in the test itself: the mark has to pass
        // to the object built for the new key.
        banc.b().sons.trouver("Police/a.mp3")->marquer_illisible();
        c.renommer(banc);
        // A file that is really new appears in the same scan and must not inherit the mark.
        fichier_son(banc.audio / "EMS" / "neuf.mp3", "abcde", T);
        banc.b().scanner();
        const PtrSon casse = banc.b().sons.trouver(c.casse);
        const PtrSon intact = banc.b().sons.trouver(c.intact);
        ASSERT_TRUE(casse && intact);
        EXPECT_TRUE(casse->illisible());
        EXPECT_FALSE(intact->illisible());
        EXPECT_FALSE(banc.b().sons.trouver("EMS/neuf.mp3")->illisible());
        // Kept by the rescans that follow, as any kept sound's mark.
        banc.b().scanner();
        EXPECT_TRUE(banc.b().sons.trouver(c.casse)->illisible());
    }
}

TEST_F(Scan, DeuxCopiesIdentiquesLaPremiereDuParcoursAdopte) {
    fichier_son(audio / "C" / "orig.mp3", "abc", T);
    b().scanner();
    b().sons.trouver("C/orig.mp3")->touche = "f1";
    b().sauver_meta();
    fs::remove(audio / "C" / "orig.mp3");
    fichier_son(audio / "B" / "copie.mp3", "abc", T);
    fichier_son(audio / "A" / "copie.mp3", "abc", T);
    // The two copies share the signature of the lost sound. The first one walked adopts the record
    // and counts as a rename; the other is an ordinary addition, and nothing counts as deleted.
    const ResumeScan r = b().scanner();
    EXPECT_EQ(r.renommes, 1);
    EXPECT_EQ(r.ajoutes, 1);
    EXPECT_EQ(r.supprimes, 0);
    // "A" is walked before "B" although its copy was written later: the order of creation does not
    // decide.
    EXPECT_EQ(b().sons.trouver("A/copie.mp3")->touche, "f1");
    EXPECT_FALSE(b().sons.trouver("B/copie.mp3")->touche);
}

TEST_F(Scan, DesOrphelinsDeMemeSignatureLePremierDansMetaEstAdopte) {
    const std::string sig = "3:" + std::to_string(T);
    meta()["Vieux/un.mp3"] = {{"sig", sig}, {"touche", "f1"}};
    // "Vieux/un.mp3" was inserted first although "deux" sorts before "un", so the expected f1
    // depends on the settings keeping insertion order.
    meta()["Vieux/deux.mp3"] = {{"sig", sig}, {"touche", "f2"}};
    meta()["Vieux/sans.mp3"] = {{"sig", 5}};  // a signature of another kind matches nothing
    fichier_son(audio / "Neuf" / "a.mp3", "abc", T);
    const ResumeScan r = b().scanner();
    // The adoption of a record alone counts as a rename, even though no earlier scan ever listed a
    // sound under the old key.
    EXPECT_EQ(r.renommes, 1);
    EXPECT_EQ(b().sons.trouver("Neuf/a.mp3")->touche, "f1");
    EXPECT_FALSE(meta().contains("Vieux/un.mp3"));
    EXPECT_TRUE(meta().contains("Vieux/deux.mp3"));
    // The adopted record is the old one, "sig" included, with the new key's "ajoute".
    EXPECT_EQ(meta()["Neuf/a.mp3"]["sig"], sig);
}

TEST_F(Scan, UnFichierReecritGardeSonObjet) {
    fichier_son(audio / "Police" / "a.mp3", "abc", T);
    b().scanner();
    const PtrSon s = b().sons.trouver("Police/a.mp3");
    s->marquer_illisible();
    // The key stays the same while size and time change. The sound is recognised by its key and
    // updated in place, so pointers held elsewhere stay good and the scan reports no change.
    fichier_son(audio / "Police" / "a.mp3", "abcdef", T + 1000);
    const ResumeScan r = b().scanner();
    EXPECT_FALSE(r.change);
    EXPECT_EQ(b().sons.trouver("Police/a.mp3"), s);
    EXPECT_EQ(s->taille, 6);
    EXPECT_EQ(s->mtime(), T + 1000);
    // The mark belonged to the former content; a rewritten file gets another chance to be decoded.
    EXPECT_FALSE(s->illisible());
    // The record is brought up to date by the next save only.
    EXPECT_EQ(meta()["Police/a.mp3"]["sig"], "3:" + std::to_string(T));
    b().sauver_meta();
    EXPECT_EQ(meta()["Police/a.mp3"]["sig"], "6:" + std::to_string(T + 1000));
}

TEST_F(Scan, UnFichierRevenuRetrouveSesReglages) {
    fichier_son(audio / "Police" / "a.mp3", "abc", T);
    b().scanner();
    b().sons.trouver("Police/a.mp3")->utilisations = 4;
    b().sauver_meta();
    const double ajoute = meta()["Police/a.mp3"]["ajoute"].get<double>();
    // Moved out of the audio folder, the file keeps its size and time, so it comes back with the
    // same signature.
    fs::rename(audio / "Police" / "a.mp3", tmp / "a.mp3");
    ResumeScan r = b().scanner();
    EXPECT_EQ(r.supprimes, 1);
    EXPECT_TRUE(meta().contains("Police/a.mp3"));  // records of vanished files stay
    // A save writes the listed sounds and does not drop records that have none, or a file away for
    // a while would lose its settings.
    b().sauver_meta();
    EXPECT_TRUE(meta().contains("Police/a.mp3"));
    fs::rename(tmp / "a.mp3", audio / "Police" / "a.mp3");
    r = b().scanner();
    EXPECT_EQ(r.ajoutes, 1);
    EXPECT_EQ(b().sons.trouver("Police/a.mp3")->utilisations, 4);
    // The first date of addition is kept; the return does not count as a new one.
    EXPECT_EQ(meta()["Police/a.mp3"]["ajoute"].get<double>(), ajoute);
}

// A file that comes back (a re-import keeps size and date) or another file of the same signature
// takes the record of a sound that went; the wheel slot and the hotkey it claims stay with the
// sound that took them meanwhile, while a sound that only changed its name keeps its own.
TEST_F(Scan, UnRecordRepriNeDonnePasLaCaseNiLaToucheQuUnAutreSonTient) {
    struct Cas {
        const char* nom;
        const char* revient;           // where a file of the same signature appears
        const char* autre;             // the sound that took slot 3 and F5 meanwhile
        std::optional<int> roue;       // what the returning file gets
        std::optional<std::string> touche;
    };
    // The wheel is shared by all categories, so slot 3 is lost in the four rows. The hotkey is
    // lost only in the first two, where both sounds are in one category and their genders do not
    // keep them apart.
    const Cas cas[] = {
        {"même clé, autre son de la catégorie", "Police/a.mp3", "Police/b.mp3", std::nullopt, std::nullopt},
        {"autre nom, autre son de la catégorie", "Police/a (2).mp3", "Police/b.mp3", std::nullopt, std::nullopt},
        // A hotkey is held only within one category (and compatible genders).
        {"même clé, autre son ailleurs", "Police/a.mp3", "EMS/b.mp3", std::nullopt, "f5"},
        {"autre genre", "Police/Femme/a.mp3", "Police/Homme/b.mp3", std::nullopt, "f5"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc banc;
        fichier_son(banc.audio / "Police" / "a.mp3", "abc", T);
        // Size and time both differ from those of a.mp3, so this sound cannot be taken for the
        // returning file.
        fichier_son(banc.audio / c.autre, "autre", T + 5);
        banc.b().scanner();
        const PtrSon a = banc.b().sons.trouver("Police/a.mp3");
        a->roue = 3;
        a->touche = "f5";
        banc.b().sauver_meta();
        fs::rename(banc.audio / "Police" / "a.mp3", banc.tmp / "a.mp3");
        // This scan drops the sound from the list, while its record still claims slot 3 and F5.
        banc.b().scanner();
        const PtrSon autre = banc.b().sons.trouver(c.autre);
        // Set on the object and not saved: the claims of the returning file must be checked
        // against the sounds in the list, since "meta" does not show this one yet.
        autre->roue = 3;
        autre->touche = "f5";
        fs::create_directories((banc.audio / c.revient).parent_path());
        fs::rename(banc.tmp / "a.mp3", banc.audio / c.revient);
        banc.b().scanner();
        const PtrSon revenu = banc.b().sons.trouver(c.revient);
        ASSERT_TRUE(revenu);
        EXPECT_EQ(revenu->roue, c.roue);
        EXPECT_EQ(revenu->touche, c.touche);
        EXPECT_EQ(autre->roue, 3);
        EXPECT_EQ(autre->touche, "f5");
        // "Police/a.mp3" sorts before "Police/b.mp3". Had the returning sound kept its claim, it
        // would be the one shown in the slot.
        EXPECT_EQ(banc.b().roue()[3], autre);
    }
}

TEST_F(Scan, UnSonRenommeGardeSaCaseEtSaToucheEtLePremierScanPrendLesRecordsTelsQuels) {
    fichier_son(audio / "Police" / "a.mp3", "abc", T);
    fichier_son(audio / "Police" / "b.mp3", "abcd", T);
    // Two records of the file claim one slot: both sounds keep what their records say.
    meta()["Police/a.mp3"] = {{"roue", 3}, {"touche", "f5"}};
    // Written before the first scan, so no sound of the list holds the slot or the hotkey yet and
    // both records are taken as they stand.
    meta()["Police/b.mp3"] = {{"roue", 3}, {"touche", "f5"}};
    b().scanner();
    EXPECT_EQ(b().sons.trouver("Police/a.mp3")->roue, 3);
    EXPECT_EQ(b().sons.trouver("Police/b.mp3")->roue, 3);
    EXPECT_EQ(b().sons.trouver("Police/b.mp3")->touche, "f5");
    // Moves b.mp3 away so that a.mp3 alone claims slot 3 and F5; otherwise the rename below would
    // also test a conflict.
    b().sons.trouver("Police/b.mp3")->roue = 4;
    b().sons.trouver("Police/b.mp3")->touche = "f6";
    b().sauver_meta();
    // The old key goes and the new one appears within one scan, so this is a rename and not a
    // return, and the claims stay.
    fs::rename(audio / "Police" / "a.mp3", audio / "Police" / "z.mp3");
    b().scanner();
    EXPECT_EQ(b().sons.trouver("Police/z.mp3")->roue, 3);
    EXPECT_EQ(b().sons.trouver("Police/z.mp3")->touche, "f5");
}

TEST_F(Scan, LibererOteLaCaseEtLaToucheDuRecordDUnSonOuDUneCategorie) {
    meta()["Police/a.mp3"] = {{"roue", 3}, {"touche", "f5"}, {"volume", 1.5}};
    // This key begins with the whole of "Police/a.mp3". It must stay untouched when that sound
    // alone is released.
    meta()["Police/a.mp3.mp3"] = {{"roue", 4}};
    meta()["Police/Femme/b.mp3"] = {{"roue", 5}};
    meta()["EMS/c.mp3"] = {{"touche", "f1"}};
    meta()["Vieux"] = "pas un record";
    b().liberer("Police/a.mp3");
    // Only the slot and the hotkey are taken out; the volume and the record itself stay.
    EXPECT_EQ(meta()["Police/a.mp3"], (Reglages{{"volume", 1.5}}));
    EXPECT_EQ(meta()["Police/a.mp3.mp3"], (Reglages{{"roue", 4}}));
    // A trailing slash releases all records below the category, those in a gender folder included.
    // Records left without members stay as empty objects.
    b().liberer("Police/");
    EXPECT_EQ(meta()["Police/a.mp3.mp3"], Reglages::object());
    EXPECT_EQ(meta()["Police/Femme/b.mp3"], Reglages::object());
    EXPECT_EQ(meta()["EMS/c.mp3"], (Reglages{{"touche", "f1"}}));
    EXPECT_EQ(meta()["Vieux"], "pas un record");
}

TEST_F(Scan, UneCategorieRenommeeEnCasseParAilleurs) {
    fichier_son(audio / "Police" / "a.mp3", "abc", T);
    fichier_son(audio / "Police" / "b.mp3", "abcd", T);
    b().scanner();
    b().sons.trouver("Police/b.mp3")->touche = "f2";
    b().sauver_meta();
    fs::rename(audio / "Police", audio / "POLICE");
    const ResumeScan r = b().scanner();
    // Renamed from outside, the category counts as one lost and one gained. Its two sounds, of
    // three and four bytes, are paired by signature and keep their own settings.
    EXPECT_THAT(r.cat_ajoutees, ElementsAre("POLICE"));
    EXPECT_THAT(r.cat_supprimees, ElementsAre("Police"));
    EXPECT_EQ(r.renommes, 2);
    EXPECT_EQ(b().sons.trouver("POLICE/b.mp3")->touche, "f2");
}

TEST_F(Scan, UnLienVersUnAncetreNeFaitPasBoucler) {
    fichier_son(audio / "A" / "a.mp3");
    fichier_son(audio / "A" / "sous" / "b.mp3");
    fichier_son(audio / "B" / "c.mp3");
    fs::create_directory_symlink(audio / "A", audio / "A" / "sous" / "boucle");
    // Relative to "A", ".." is the audio folder itself. Followed blindly, it would list each
    // category again under "A/retour" and come back here without end.
    fs::create_directory_symlink("..", audio / "A" / "retour");
    fs::create_directory_symlink(audio / "B", audio / "A" / "vers_b");
    // The target is created by the next line; until then the link points to nothing.
    fs::create_directory_symlink(tmp / "Externe", audio / "Lien");
    fichier_son(tmp / "Externe" / "e.mp3");
    fichier_son(audio / "racine.mp3");
    b().scanner();
    // Every file once, under the key of its own category; a linked category is walked.
    EXPECT_THAT(cles(), ElementsAre("A/a.mp3", "A/sous/b.mp3", "B/c.mp3", "Lien/e.mp3"));
    // One record per file: a file reached by a second path must not leave a record under a second
    // key.
    EXPECT_EQ(meta().size(), 4u);
}

TEST_F(Scan, UnDossierQuiNePeutEtreLuEstSauteEtLeResteEstParcouru) {
    // A folder that fails while it is read, a category removed while the walk is in an earlier
    // one, and links back to the audio folder's parent and to a folder already walked.
    const ProcessusTermine termine;
    fichier_son(audio / "A" / "a.mp3");
    fichier_son(audio / "A" / "mauvais\xff.mp3");  // the walk tells of it while it is in A
    fichier_son(audio / "B" / "b.mp3");
    fichier_son(audio / "C" / "c.mp3");
    fichier_son(audio / "C" / "sous" / "d.mp3");
    fs::create_directory_symlink(termine.dossier_illisible(), audio / "C" / "proc");
    // This link leads to the temporary folder, which holds both "Externe" and the audio folder.
    // The walk must take e.mp3 from the one and not enter the other again.
    fs::create_directory_symlink(tmp.chemin(), audio / "C" / "haut");
    fichier_son(tmp / "Externe" / "e.mp3");
    fs::create_directory_symlink(tmp / "Externe", tmp / "Externe" / "encore");

    std::vector<std::tuple<std::string, Ecart, int>> signales;
    const auto listage = lister_dossier_audio(audio, [&](const std::string& chemin, Ecart raison, int code) {
        signales.emplace_back(chemin, raison, code);
        // Removes category B while the walk is still in A. The categories are already listed by
        // then, so B stays among them but fails with ENOENT when its turn comes.
        if (raison == Ecart::nom_non_utf8) fs::remove_all(audio / "B");
    });
    ASSERT_TRUE(listage);
    EXPECT_THAT(listage->categories, ElementsAre("A", "B", "C"));
    std::vector<std::string> cles_trouvees;
    for (const auto& f : listage->fichiers) cles_trouvees.push_back(f.cle);
    // Sorted because the order inside a folder is whatever the file system gives.
    std::sort(cles_trouvees.begin(), cles_trouvees.end());
    EXPECT_THAT(cles_trouvees, ElementsAre("A/a.mp3", "C/c.mp3", "C/haut/Externe/e.mp3", "C/sous/d.mp3"));
    std::sort(signales.begin(), signales.end());
    // A bad name carries code 0, as no system call failed; an unreadable folder carries the errno
    // value. The links back are not reported at all, since skipping them is no error.
    EXPECT_THAT(signales, ElementsAre(std::tuple((audio / "A" / "mauvais\xff.mp3").string(), Ecart::nom_non_utf8, 0),
                                      std::tuple((audio / "B").string(), Ecart::illisible, ENOENT),
                                      std::tuple((audio / "C" / "proc").string(), Ecart::illisible, EINVAL)));
}

TEST_F(Scan, UnDossierQuiEchoueALaLectureNArretePasLeScanEtEstSignaleUneFois) {
    const ProcessusTermine termine;
    fichier_son(audio / "Police" / "a.mp3");
    fichier_son(audio / "Police" / "sous" / "b.mp3");
    fs::create_directory_symlink(termine.dossier_illisible(), audio / "Police" / "proc");
    ::testing::internal::CaptureStdout();
    // Declared outside the macro below, whose statement has a scope of its own, because the
    // summary is checked afterwards.
    ResumeScan r;
    EXPECT_NO_THROW(r = b().scanner());
    EXPECT_NO_THROW(b().scanner());
    const std::string sortie = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r.ok);
    EXPECT_THAT(cles(), ElementsAre("Police/a.mp3", "Police/sous/b.mp3"));
    // A backward search limited to position 0 can match only at the start: the output has to begin
    // with the mark.
    EXPECT_EQ(sortie.rfind("[!] ", 0), 0u) << sortie;
    EXPECT_NE(sortie.find((audio / "Police" / "proc").string()), std::string::npos) << sortie;
    // Two scans but one line: a folder already reported is not reported again.
    EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 1) << sortie;
}

TEST_F(Scan, UnNomQuiNEstPasEnUtf8EstIgnoreEtSignaleUneFois) {
    fichier_son(audio / "Police" / "bon.mp3");
    fichier_son(audio / "Police" / "mauvais\xff.mp3");
    // Its extension makes it no sound, so its bad name is skipped without a line; the check that
    // "ignore" is absent from the output relies on this.
    fichier_son(audio / "Police" / "ignore\xff.txt");
    // The escape ends after e9 because "g" is no hexadecimal digit. The lone byte is not valid
    // UTF-8, and here it stands in a category name.
    fichier_son(audio / "Caté\xe9gorie" / "a.mp3");
    fichier_son(audio / "Police" / "dossier\xfe" / "b.mp3");
    ::testing::internal::CaptureStdout();
    b().scanner();
    b().scanner();
    const std::string sortie = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(cles(), ElementsAre("Police/bon.mp3"));
    EXPECT_THAT(b().categories, ElementsAre("Police"));
    EXPECT_NE(sortie.find("[!] "), std::string::npos);
    EXPECT_NE(sortie.find("mauvais\\xff.mp3"), std::string::npos);
    EXPECT_NE(sortie.find("Caté\\xe9gorie"), std::string::npos);
    EXPECT_NE(sortie.find("dossier\\xfe"), std::string::npos);
    EXPECT_EQ(sortie.find("ignore"), std::string::npos);
    std::size_t lignes = 0;
    for (const char c : sortie) lignes += c == '\n';
    // One line each for the file, the category and the subfolder, although the scan ran twice.
    EXPECT_EQ(lignes, 3u) << sortie;
    // The settings stay writable.
    EXPECT_NO_THROW(cfg.dump());
}

TEST_F(Scan, UnCheminTropLongPourLeSystemeEstIgnoreEtSignale) {
    // Folders of 250-byte names nested until their paths pass what the system opens, a sound in each.
    const std::string nom(250, 'd');
    fs::create_directories(audio / "Profond");
    int fd = ::open((audio / "Profond").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> attendues;
    std::string cle = "Profond";
    std::size_t longueur = (audio / "Profond").string().size();
    std::size_t signalees = 0;
    bool dossier_atteint = true;
    for (int niveau = 0; niveau < 20; ++niveau) {
        ASSERT_EQ(::mkdirat(fd, nom.c_str(), 0755), 0);
        const int sous = ::openat(fd, nom.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        // The child replaces its parent as the current folder, so one descriptor is open at a
        // time. The deepest levels can be created only relative to a descriptor.
        fd = sous;
        ::close(::openat(fd, "son.mp3", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        longueur += 1 + nom.size();
        cle += "/" + nom;
        // Deeper levels are still created on disk, but the walk never reaches them and so neither
        // a key nor a line is expected.
        if (!dossier_atteint) continue;
        // PATH_MAX counts the closing zero byte and `longueur` does not, so a length equal to
        // PATH_MAX is already too long.
        if (longueur >= PATH_MAX) {
            dossier_atteint = false;  // the walk stops at this folder, with a line
            ++signalees;
        } else if (longueur + 1 + std::string("son.mp3").size() >= PATH_MAX) {
            // The folder can be opened but the sound in it cannot be named. With a folder path of
            // 4090 bytes, "/son.mp3" adds 8 and gives 4098: the file alone is reported.
            ++signalees;
        } else {
            attendues.push_back(cle + "/son.mp3");
        }
    }
    ::close(fd);
    // Makes sure that the limit was really passed; otherwise the test would check ordinary folders
    // only.
    ASSERT_FALSE(dossier_atteint);
    ASSERT_GE(attendues.size(), 10u);
    fichier_son(audio / "Profond" / "haut.mp3");
    // Goes first because the keys are compared in order of length and this one is the shortest.
    attendues.insert(attendues.begin(), "Profond/haut.mp3");

    ::testing::internal::CaptureStdout();
    b().scanner();
    b().scanner();
    const std::string sortie = ::testing::internal::GetCapturedStdout();
    std::vector<std::string> trouvees = cles();
    // Each level makes the key 251 bytes longer, so no two lengths are equal and sorting by length
    // gives one definite order.
    std::sort(trouvees.begin(), trouvees.end(), [](const std::string& a, const std::string& c) { return a.size() < c.size(); });
    EXPECT_EQ(trouvees, attendues);
    std::size_t lignes = 0;
    for (std::size_t i = sortie.find("[!] "); i != std::string::npos; i = sortie.find("[!] ", i + 1)) ++lignes;
    // The expected number is that of one scan although two ran: each path is told of once.
    EXPECT_EQ(lignes, signalees) << sortie.substr(0, 300);
    EXPECT_NE(sortie.find("trop long"), std::string::npos);

    const int racine = ::open((audio / "Profond").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    vider(racine);
    ::close(racine);
}

TEST_F(Scan, UnRecordQuiNEstPasUnObjetEstRemplace) {
    meta()["Police/a.mp3"] = 5;
    // Values of the wrong type inside a record count as missing: the text gives the volume 0.8,
    // and `true` is not read as slot 1.
    meta()["Police/b.mp3"] = {{"volume", "fort"}, {"roue", true}};
    fichier_son(audio / "Police" / "a.mp3");
    fichier_son(audio / "Police" / "b.mp3");
    EXPECT_NO_THROW(b().scanner());
    EXPECT_TRUE(meta()["Police/a.mp3"].is_object());
    EXPECT_DOUBLE_EQ(b().sons.trouver("Police/b.mp3")->volume(), 0.8);
    EXPECT_FALSE(b().sons.trouver("Police/b.mp3")->roue);
}

TEST_F(Scan, LaSauvegardeEcritChaqueSonEtGardeLesAutresRecords) {
    meta()["Ailleurs/x.mp3"] = {{"volume", 0.3}};
    fichier_son(audio / "Police" / "a.mp3");
    fichier_son(audio / "Police" / "b.mp3");
    b().scanner();
    b().sons.trouver("Police/b.mp3")->roue = 3;
    b().sauver_meta();
    std::vector<std::string> cles_meta;
    for (auto it = meta().begin(); it != meta().end(); ++it) cles_meta.push_back(it.key());
    // The save adds the scanned sounds and keeps the record of a file that no scan has seen.
    EXPECT_THAT(cles_meta, ::testing::UnorderedElementsAre("Ailleurs/x.mp3", "Police/a.mp3", "Police/b.mp3"));
    // The record that was there first stays first. The order matters because, among several
    // records of one signature, the first in "meta" is adopted.
    EXPECT_EQ(cles_meta.front(), "Ailleurs/x.mp3");
    EXPECT_EQ(meta()["Police/b.mp3"]["roue"], 3);
    EXPECT_EQ(meta()["Ailleurs/x.mp3"], (Reglages{{"volume", 0.3}}));
}

TEST_F(Scan, LaBibliothequeSuitMetaDansLesReglagesMemeQuandIlsGrandissent) {
    fichier_son(audio / "Police" / "a.mp3");
    // The settings gain members after the library was built: their storage moves.
    for (int i = 0; i < 100; ++i) cfg["cle" + std::to_string(i)] = i;
    b().scanner();
    // Read through cfg itself: a library that had kept the address of "meta" from its construction
    // would have written elsewhere.
    EXPECT_TRUE(cfg["meta"].contains("Police/a.mp3"));
}
