// Profiles: the first profile made from the sounds' records, the capture into the active profile
// at every save (absent sounds kept), a switch writing another profile into the sounds, and the
// profile menu's new, rename and delete as a user answers their dialogs.
#include "tests/app/fixture_fenetre.h"
#include "tests/app/modaux.h"

#include "widgets/dialogues/carte_choix.h"
#include "widgets/dialogues/dialog_nouveau_profil.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QTextDocument>

using tambrel::Fenetre;
using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// Sets up the sounds and settings that the window reads when it is built, so these helpers run
// before a Fenetre is made. Reglages keeps its keys in insertion order and compares them in that
// order; contenu() goes through plain nlohmann::json, which sorts keys, for tests where order does
// not matter, while cles() and noms() expose the order for tests where it does.
class Profils : public FixtureFenetre {
protected:
    // Three sounds: A with a hotkey, B on slot 0 only, C with neither.
    void sons_abc(Reglages cfg = Reglages::object()) {
        son("POLICE/A.ogg");
        son("POLICE/B.ogg");
        son("POLICE/C.ogg");
        // Replaces any "meta" the caller passed. B sits on slot 0 on purpose: a test of the slot's
        // truth instead of its presence would take it for a sound without a slot.
        cfg["meta"] = {{"POLICE/A.ogg", {{"touche", "f1"}}}, {"POLICE/B.ogg", {{"roue", 0}}}};
        reglages(cfg);
    }
    static tam_library::PtrSon s(Fenetre& f, const std::string& cle) { return f.bib->sons.trouver(cle); }
    // The same members whatever their order (the library lists its sounds in the order the scan
    // found them).
    static nlohmann::json contenu(const Reglages& r) { return nlohmann::json::parse(r.dump()); }
    // The sound keys in stored order, which tells kept entries of absent sounds from the library's
    // sounds that follow them.
    static std::vector<std::string> cles(const Reglages& etat) {
        std::vector<std::string> c;
        for (const auto& [cle, entree] : etat.items()) c.push_back(cle);
        return c;
    }
    // The profile names in stored order, the order in which the menu lists them and which decides
    // what "the first profile" is.
    static std::vector<std::string> noms(const Reglages& profils) {
        std::vector<std::string> n;
        for (const auto& [nom, etat] : profils.items()) n.push_back(nom);
        return n;
    }
};

TEST_F(Profils, AuPremierDemarrageUnSeulProfilPrendLesTouchesEtCasesDesFichiers) {
    struct Cas {
        const char* nom;
        Reglages profils;  // null: no "profils" at all
        const char* langue;
        const char* attendu;
    };
    // A missing key, an empty object, a list and a text all count as having no profile. The name
    // of the one created then follows the language: "Principal" in French, "Main" in English.
    const std::vector<Cas> cas = {
        {"absent", nullptr, "fr", "Principal"},
        {"objet vide", Reglages::object(), "en", "Main"},
        {"liste", Reglages::array({"x"}), "fr", "Principal"},
        {"texte", "Police", "fr", "Principal"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Reglages cfg = {{"langue", c.langue}};
        if (!c.profils.is_null()) cfg["profils"] = c.profils;
        // Rewrites the settings for the case before the window below is built, because the window
        // reads them in its constructor.
        sons_abc(cfg);
        Fenetre f;
        // C has neither key nor slot, so it gets no entry at all rather than an empty one.
        const Reglages attendu = {{"POLICE/A.ogg", {{"touche", "f1"}}}, {"POLICE/B.ogg", {{"roue", 0}}}};
        EXPECT_EQ(contenu(f.cfg["profils"]), contenu(Reglages{{c.attendu, attendu}}));
        EXPECT_EQ(f.cfg["profil_actif"], c.attendu);
    }
}

TEST_F(Profils, UnProfilActifInconnuDonneLePremierSansToucherAuxSons) {
    // "Pompiers" is not among the profiles. Police, the first, gives C the key f9, a value the
    // sounds' own records do not have, so the test can tell whether the profile was applied at
    // start.
    Reglages cfg = {{"profils", {{"Police", {{"POLICE/C.ogg", {{"touche", "f9"}}}}}, {"EMS", Reglages::object()}}},
                    {"profil_actif", "Pompiers"}};
    sons_abc(cfg);
    Fenetre f;
    EXPECT_EQ(f.cfg["profil_actif"], "Police");
    // The fallback only changes which profile is active: A keeps f1 from its record and C does not
    // receive f9.
    EXPECT_EQ(s(f, "POLICE/A.ogg")->touche, "f1");
    EXPECT_FALSE(s(f, "POLICE/C.ogg")->touche);
    // The next save takes the sounds' values into that first profile.
    f.sauver();
    // The capture replaces what Police held: C's f9 disappears, as C has no key, and the records
    // of A and B take its place.
    EXPECT_EQ(contenu(fichier_reglages()["profils"]["Police"]),
              contenu(Reglages{{"POLICE/A.ogg", {{"touche", "f1"}}}, {"POLICE/B.ogg", {{"roue", 0}}}}));
}

TEST_F(Profils, ChaqueSauvegardeCaptureLeProfilActifEtGardeLesSonsAbsents) {
    // The stored values differ from the sounds' records on purpose: B is on 5 here but on 0 in its
    // record, and C has f2 here but no key there. The capture must follow the sounds, so B is
    // saved with 0 and C without f2.
    Reglages cfg = {{"profils",
                     {{"Police",
                       {{"POLICE/B.ogg", {{"roue", 5}}},
                        {"ABSENT/X.ogg", {{"touche", "f7"}, {"roue", 3}}},
                        {"POLICE/C.ogg", {{"touche", "f2"}}}}}}},
                    {"profil_actif", "Police"}};
    sons_abc(cfg);
    Fenetre f;
    // These edits touch the sounds alone; the profile in the settings learns of them when the save
    // captures it.
    s(f, "POLICE/A.ogg")->touche = "ctrl+a";
    s(f, "POLICE/C.ogg")->roue = 12;
    f.sauver();
    // The absent sound first, then the library's sounds in its order, each with what applies.
    const Reglages attendu = {{"ABSENT/X.ogg", {{"touche", "f7"}, {"roue", 3}}},
                              {"POLICE/A.ogg", {{"touche", "ctrl+a"}}},
                              {"POLICE/B.ogg", {{"roue", 0}}},
                              {"POLICE/C.ogg", {{"roue", 12}}}};
    const Reglages stocke = fichier_reglages()["profils"]["Police"];
    EXPECT_EQ(contenu(stocke), contenu(attendu));
    // The expected order is read from the library instead of being written out, because the scan
    // decides it. The absent sound moves to the front although it was stored between B and C.
    std::vector<std::string> ordre{"ABSENT/X.ogg"};
    for (const auto& son : f.bib->sons) ordre.push_back(son->cle);
    EXPECT_EQ(cles(stocke), ordre);
}

TEST_F(Profils, ChangerDeProfilGardeLeSortantEcritLEntrantDansLesSonsEtSauve) {
    // EMS sets a key and a slot on A and C, says nothing of B and names one absent sound, so that
    // one switch meets replaced, added, cleared and kept values.
    Reglages cfg = {{"profils",
                     {{"Police", Reglages::object()},
                      {"EMS",
                       {{"POLICE/A.ogg", {{"touche", "f5"}, {"roue", 23}}},
                        {"POLICE/C.ogg", {{"touche", "f6"}, {"roue", 7}}},
                        {"ABSENT/X.ogg", {{"touche", "f8"}}}}}}},
                    {"profil_actif", "Police"},
                    {"roue_page", 2}};
    sons_abc(cfg);
    // The fake keyboard comes before the window so that the hooks are recorded as events from the
    // start.
    clavier_factice();
    Fenetre f;
    // Events add up from the start of the window. Remembering the count here lets the search below
    // look at the hooks set by the switch alone; otherwise the "crochet f1" of the start would be
    // found.
    const auto avant = evenements.lire().size();
    f.changer_profil("EMS");
    // The global hotkeys follow the new profile's keys.
    const auto apres = evenements.lire();
    const std::vector<std::string> crochets(apres.begin() + static_cast<std::ptrdiff_t>(avant), apres.end());
    EXPECT_NE(std::find(crochets.begin(), crochets.end(), "crochet f5"), crochets.end());
    EXPECT_NE(std::find(crochets.begin(), crochets.end(), "crochet f6"), crochets.end());
    EXPECT_EQ(std::find(crochets.begin(), crochets.end(), "crochet f1"), crochets.end());
    EXPECT_EQ(f.cfg["profil_actif"], "EMS");
    EXPECT_EQ(s(f, "POLICE/A.ogg")->touche, "f5");
    // 23 is the last slot of the wheel, whose slots run from 0 to 23.
    EXPECT_EQ(s(f, "POLICE/A.ogg")->roue, 23);
    // A sound that the profile does not name loses its slot.
    EXPECT_FALSE(s(f, "POLICE/B.ogg")->roue);
    EXPECT_EQ(s(f, "POLICE/C.ogg")->roue, 7);
    EXPECT_TRUE(a_ecrit(f, t("profil_charge", "EMS")));
    const Reglages fichier = fichier_reglages();
    // The wheel was on page 2 in the settings; a switch brings it back to page 0 and saves that.
    EXPECT_EQ(fichier["roue_page"], 0);
    EXPECT_EQ(fichier["profil_actif"], "EMS");
    // The outgoing profile kept what the sounds held.
    EXPECT_EQ(contenu(fichier["profils"]["Police"]),
              contenu(Reglages{{"POLICE/A.ogg", {{"touche", "f1"}}}, {"POLICE/B.ogg", {{"roue", 0}}}}));
    // X has no sound to write into, so its entry must survive the capture that follows the switch.
    EXPECT_EQ(fichier["profils"]["EMS"]["ABSENT/X.ogg"], (Reglages{{"touche", "f8"}}));

    // Back: the first profile's values come back.
    f.changer_profil("Police");
    // A full round trip: A leaves f5 for f1, B gets slot 0 back, and C loses the f6 that Police
    // does not name. This works because the first switch captured Police, stored empty in the
    // settings, before applying EMS.
    EXPECT_EQ(s(f, "POLICE/A.ogg")->touche, "f1");
    EXPECT_EQ(s(f, "POLICE/B.ogg")->roue, 0);
    EXPECT_FALSE(s(f, "POLICE/C.ogg")->touche);
}

TEST_F(Profils, LeProfilActifOuUnNomInconnuNeChangentRien) {
    Reglages cfg = {{"profils", {{"Police", Reglages::object()}, {"EMS", Reglages::object()}}},
                    {"profil_actif", "Police"}};
    sons_abc(cfg);
    Fenetre f;
    // The length of the journal is compared as well as the values, so that a switch that ends on
    // the same state but writes a message would still fail.
    const auto avant = f.journal.size();
    f.changer_profil("Police");
    // Names are compared with their case: "police" is an unknown name here, not the active
    // profile.
    f.changer_profil("police");
    f.changer_profil("Inconnu");
    EXPECT_EQ(f.journal.size(), avant);
    EXPECT_EQ(f.cfg["profil_actif"], "Police");
    EXPECT_EQ(s(f, "POLICE/A.ogg")->touche, "f1");
}

TEST_F(Profils, AppliquerNePrendQueDesCasesEntieresDeLaRoueEtDesTouchesNonVides) {
    struct Cas {
        Reglages entree;
        std::optional<std::string> touche;
        std::optional<int> roue;
    };
    // The bounds are 0 and 23, with -1 and 24 just outside. 3.0 is refused like 3.5 because JSON
    // stores it as a float, whatever its value; a text, a boolean and null are not slots either.
    // The last case replaces the whole entry with a text.
    const std::vector<Cas> cas = {
        {{{"touche", "f3"}, {"roue", 0}}, "f3", 0},
        {{{"roue", 23}}, std::nullopt, 23},
        {{{"roue", 24}}, std::nullopt, std::nullopt},
        {{{"roue", -1}}, std::nullopt, std::nullopt},
        {{{"roue", 3.5}}, std::nullopt, std::nullopt},
        {{{"roue", 3.0}}, std::nullopt, std::nullopt},
        {{{"roue", "3"}}, std::nullopt, std::nullopt},
        {{{"roue", true}}, std::nullopt, std::nullopt},
        {{{"roue", nullptr}, {"touche", nullptr}}, std::nullopt, std::nullopt},
        {{{"touche", ""}}, std::nullopt, std::nullopt},
        {{{"touche", 5}}, std::nullopt, std::nullopt},
        {"pas un objet", std::nullopt, std::nullopt},
    };
    // One window serves the whole table, so C still carries the values of the case before. A
    // nullopt thus also checks clearing: the second case must remove the f3 set by the first.
    sons_abc();
    Fenetre f;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entree.dump());
        // The assignment replaces the whole profile, so nothing captured by the save of the
        // previous case remains in it.
        f.cfg["profils"]["Essai"] = {{"POLICE/C.ogg", c.entree}};
        f.appliquer_profil("Essai");
        EXPECT_EQ(s(f, "POLICE/C.ogg")->touche, c.touche);
        EXPECT_EQ(s(f, "POLICE/C.ogg")->roue, c.roue);
    }
}

// After applying, each slot holds one sound of the library at most: of the sounds a profile puts
// in one slot, the one stored last keeps it; a profile lists the entries kept for absent sounds
// before the library's sounds, so such an entry never takes a present sound's slot, and the save
// that follows takes that slot out of the kept entry.
TEST_F(Profils, AppliquerNeLaissePasDeuxSonsSurUneCaseNiUneEntreeGardeePrendreLaCaseDUnSonPresent) {
    struct Cas {
        const char* nom;
        Reglages etat;  // the profile applied, in its stored order
        bool x_revenu;  // ABSENT/X.ogg is in the library again
        std::map<std::string, std::optional<int>> cases;
        Reglages sauve;  // the profile as the save after applying stores it
    };
    // Traced on the three-sound case: C, A and B ask for slot 1 in that order, so B, stored last,
    // keeps it. A is saved with f3 alone, and C, left with nothing, has no entry. An absent
    // sound's entry likewise loses a contested slot but keeps its key, and disappears if the slot
    // was all it had. On a free slot, such as 7, it is kept whole.
    const std::vector<Cas> cas = {
        {"deux sons de la bibliothèque", {{"POLICE/A.ogg", {{"roue", 4}}}, {"POLICE/C.ogg", {{"roue", 4}}}}, false,
         {{"POLICE/A.ogg", std::nullopt}, {"POLICE/C.ogg", 4}}, {{"POLICE/C.ogg", {{"roue", 4}}}}},
        {"trois sons de la bibliothèque",
         {{"POLICE/C.ogg", {{"roue", 1}}}, {"POLICE/A.ogg", {{"roue", 1}, {"touche", "f3"}}}, {"POLICE/B.ogg", {{"roue", 1}}}},
         false,
         {{"POLICE/A.ogg", std::nullopt}, {"POLICE/B.ogg", 1}, {"POLICE/C.ogg", std::nullopt}},
         {{"POLICE/A.ogg", {{"touche", "f3"}}}, {"POLICE/B.ogg", {{"roue", 1}}}}},
        {"entrée gardée sur la case d'un son présent",
         {{"ABSENT/X.ogg", {{"touche", "f7"}, {"roue", 5}}}, {"POLICE/B.ogg", {{"roue", 5}}}}, false,
         {{"POLICE/B.ogg", 5}},
         {{"ABSENT/X.ogg", {{"touche", "f7"}}}, {"POLICE/B.ogg", {{"roue", 5}}}}},
        {"entrée gardée qui n'avait que la case", {{"ABSENT/X.ogg", {{"roue", 6}}}, {"POLICE/C.ogg", {{"roue", 6}}}}, false,
         {{"POLICE/C.ogg", 6}}, {{"POLICE/C.ogg", {{"roue", 6}}}}},
        {"entrée gardée sur une case libre", {{"ABSENT/X.ogg", {{"roue", 7}}}, {"POLICE/C.ogg", {{"roue", 2}}}}, false,
         {{"POLICE/C.ogg", 2}}, {{"ABSENT/X.ogg", {{"roue", 7}}}, {"POLICE/C.ogg", {{"roue", 2}}}}},
        {"entrée gardée d'un son revenu", {{"ABSENT/X.ogg", {{"roue", 5}}}, {"POLICE/B.ogg", {{"roue", 5}}}}, true,
         {{"ABSENT/X.ogg", std::nullopt}, {"POLICE/B.ogg", 5}}, {{"POLICE/B.ogg", {{"roue", 5}}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        sons_abc();
        std::error_code err;
        // The audio folder is shared by the cases, so X is removed first and made again only for
        // the case where it has come back. Both steps must precede the window, whose library is
        // filled from that folder.
        fs::remove(audio() / "ABSENT" / "X.ogg", err);
        if (c.x_revenu) son("ABSENT/X.ogg");
        Fenetre f;
        f.cfg["profils"]["Essai"] = c.etat;
        f.appliquer_profil("Essai");
        for (const auto& [cle, roue] : c.cases) EXPECT_EQ(s(f, cle)->roue, roue) << cle;
        // Looks at the whole library and not just the sounds named by the case: emplace() reports
        // false when a slot already has an owner, which exposes any two sounds on one slot.
        std::map<int, std::string> occupees;
        for (const auto& son : f.bib->sons) {
            if (son->roue) {
                EXPECT_TRUE(occupees.emplace(*son->roue, son->cle).second) << son->cle << " shares slot " << *son->roue;
            }
        }
        // Read from the file, since applying a profile also captures and saves it.
        EXPECT_EQ(contenu(fichier_reglages()["profils"]["Essai"]), contenu(c.sauve));
    }
}

// While a sound's file is missing, another sound takes the slot the profile kept for it: when the
// file is back and the profile applied again, the slot stays with the sound placed there.
TEST_F(Profils, UneCasePriseEnLAbsenceDUnSonLuiResteQuandIlRevient) {
    // The profile keeps slot 5 for X, which has no file yet. EMS exists so that Police can be left
    // and applied again.
    sons_abc({{"profils", {{"Police", {{"ABSENT/X.ogg", {{"touche", "f7"}, {"roue", 5}}}}}, {"EMS", Reglages::object()}}},
              {"profil_actif", "Police"}});
    Fenetre f;
    // C takes the slot while X is away. The save that follows then removes 5 from X's entry but
    // leaves f7, so there is no claim left to fight over later.
    f.bib->placer_roue(s(f, "POLICE/C.ogg"), 5);
    f.sauver();
    EXPECT_EQ(fichier_reglages()["profils"]["Police"]["ABSENT/X.ogg"], (Reglages{{"touche", "f7"}}));
    // The file comes back while EMS is active, so the later return to Police takes X's values from
    // the stored profile and not from a sound already in place.
    f.changer_profil("EMS");
    son("ABSENT/X.ogg");
    // A new scan makes the library see the file; its result is handed to the window as after an
    // ordinary scan.
    f.apres_scan(f.bib->scanner());
    ASSERT_TRUE(s(f, "ABSENT/X.ogg"));
    f.changer_profil("Police");
    EXPECT_EQ(s(f, "ABSENT/X.ogg")->touche, "f7");
    EXPECT_FALSE(s(f, "ABSENT/X.ogg")->roue);
    EXPECT_EQ(s(f, "POLICE/C.ogg")->roue, 5);
    // The wheel's own table must agree with the slot written on the sound, as the two are read
    // separately.
    EXPECT_EQ(f.bib->roue()[5], s(f, "POLICE/C.ogg"));
}

TEST_F(Profils, AppliquerUnNomQuiNestPasUnProfilVideToutEtLeCreeALaSauvegarde) {
    sons_abc();
    Fenetre f;
    // Unlike changer_profil(), which ignores an unknown name, this call treats it as an empty
    // profile: it clears the sounds, makes the name active and saves.
    f.appliquer_profil("Nouveau");
    for (const auto& son : f.bib->sons) {
        EXPECT_FALSE(son->touche);
        EXPECT_FALSE(son->roue);
    }
    // The sounds hold nothing after the clearing, so the capture creates an empty object.
    EXPECT_EQ(fichier_reglages()["profils"]["Nouveau"], Reglages::object());
    EXPECT_EQ(fichier_reglages()["profil_actif"], "Nouveau");
}

TEST(NomProfil, LesBlancsSontRepliesEtLaCoupeA40NeLaissePasDeBlancAuBout) {
    // 39 letters, a blank and "b" make 41 characters. The cut at 40 keeps the blank, which must
    // then be trimmed, leaving 39: trimming before the cut alone would miss it.
    const QString quarante = QString(39, u'a') + QStringLiteral(" b");  // the cut ends on the blank
    // Blanks include the ideographic U+3000 and the no-break U+00A0. The emoji takes two UTF-16
    // units, so 41 of them are 82 units and the result has 80: the limit counts characters, not
    // units, and does not split a pair.
    const std::vector<std::pair<QString, QString>> cas = {
        {QStringLiteral("  Police \t  EMS\n"), QStringLiteral("Police EMS")},
        {QStringLiteral("\u3000Civil\u00a0 Jour "), QStringLiteral("Civil Jour")},
        {QStringLiteral(" \t "), QString()},
        {quarante, QString(39, u'a')},
        {QString(45, u'é'), QString(40, u'é')},
        {QStringLiteral("😀").repeated(41), QStringLiteral("😀").repeated(40)},
    };
    for (const auto& [saisi, attendu] : cas) EXPECT_EQ(tambrel::nettoyer_nom_profil(saisi), attendu) << saisi.toStdString();
}

// The rename dialog answered with `texte`, or cancelled when none.
ScriptModaux::Reponse saisir(std::optional<QString> texte) {
    // The text is captured by value because the reply runs later, when the dialog opens and this
    // function has long returned.
    return [texte](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        if (!texte) {
            d->reject();
            return;
        }
        // The value goes in before accept(), which closes the dialog and lets the waiting caller
        // read it.
        d->setTextValue(*texte);
        d->accept();
    };
}

TEST_F(Profils, RenommerGardeLaPlaceEtLEtatDuProfil) {
    Reglages cfg = {{"profils",
                     {{"Police", {{"ABSENT/X.ogg", {{"touche", "f7"}}}}},
                      {"EMS", {{"POLICE/C.ogg", {{"touche", "f6"}}}}},
                      {"Civil", Reglages::object()}}},
                    {"profil_actif", "Police"}};
    sons_abc(cfg);
    Fenetre f;
    ScriptModaux script;
    QString defaut;
    // The dialog's proposed name must be read before the answer overwrites it, so this reply
    // records it and then runs the one built by saisir() at once on the same dialog.
    script.puis([&](QWidget* w) {
        defaut = qobject_cast<QInputDialog*>(w)->textValue();
        saisir(QStringLiteral("  Police \t  Nationale  "))(w);
    });
    f.renommer_profil();
    EXPECT_EQ(defaut, "Police");
    const Reglages fichier = fichier_reglages();
    // The name is cleaned like any other, to one blank between the words, and the profile stays
    // first: removing it and adding it again would put it at the end.
    EXPECT_EQ(noms(fichier["profils"]), (std::vector<std::string>{"Police Nationale", "EMS", "Civil"}));
    EXPECT_EQ(fichier["profil_actif"], "Police Nationale");
    // The keys inside moved with the name: the absent sound's entry, then the captured sounds.
    EXPECT_EQ(contenu(fichier["profils"]["Police Nationale"]),
              contenu(Reglages{{"ABSENT/X.ogg", {{"touche", "f7"}}},
                               {"POLICE/A.ogg", {{"touche", "f1"}}},
                               {"POLICE/B.ogg", {{"roue", 0}}}}));
    // Compared without contenu(), as an inactive profile must not be touched by the capture.
    EXPECT_EQ(fichier["profils"]["EMS"], (Reglages{{"POLICE/C.ogg", {{"touche", "f6"}}}}));
    EXPECT_EQ(s(f, "POLICE/A.ogg")->touche, "f1");
}

TEST_F(Profils, RenommerRefuseSeulementLeNomExactDUnAutreProfil) {
    struct Cas {
        const char* nom;
        std::optional<QString> saisi;
        bool avertit;
        const char* actif;
    };
    // " Police " becomes the profile's own name once cleaned, so it is not a clash. "ems" differs
    // from "EMS" by case and is accepted. A name made of blanks is empty after cleaning and, like
    // a cancel, changes nothing.
    const std::vector<Cas> cas = {
        {"nom d'un autre", QStringLiteral("EMS"), true, "Police"},
        {"autre casse", QStringLiteral("ems"), false, "ems"},
        {"même nom", QStringLiteral(" Police "), false, "Police"},
        {"vide", QStringLiteral("  \t "), false, "Police"},
        {"annulé", std::nullopt, false, "Police"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        sons_abc({{"profils", {{"Police", Reglages::object()}, {"EMS", Reglages::object()}}}, {"profil_actif", "Police"}});
        Fenetre f;
        ScriptModaux script;
        script.puis(saisir(c.saisi));
        Boite vue;
        // The warning opens after the rename dialog, so its reply is queued second, and only where
        // a warning is expected.
        if (c.avertit) script.puis([&](QWidget* w) {
            vue = lire_boite(w);
            w->close();
        });
        f.renommer_profil();
        // True once the queued replies have been used, so a warning that fails to appear is caught
        // here.
        EXPECT_TRUE(script.fini());
        EXPECT_EQ(f.cfg["profil_actif"], c.actif);
        if (c.avertit) {
            EXPECT_EQ(vue.texte, t("profil_existe", "EMS"));
            EXPECT_EQ(vue.titre, "Tambrel");
            EXPECT_EQ(noms(f.cfg["profils"]), (std::vector<std::string>{"Police", "EMS"}));
        }
    }
}

TEST_F(Profils, SupprimerLeProfilActifRendActifLePremierEtEcritSesValeurs) {
    // Civil is last and active, with EMS next to it and Police first. The two candidates for the
    // next active profile are thus different, and only Police gives C the key f4.
    Reglages cfg = {{"profils",
                     {{"Police", {{"POLICE/C.ogg", {{"touche", "f4"}}}}},
                      {"EMS", Reglages::object()},
                      {"Civil", Reglages::object()}}},
                    {"profil_actif", "Civil"}};
    sons_abc(cfg);
    Fenetre f;
    ScriptModaux script;
    Boite question;
    script.puis([&](QWidget* w) {
        question = lire_boite(w);
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click();
    });
    f.supprimer_profil();
    EXPECT_EQ(question.texte, t("profil_supprimer_q", "Civil"));
    const Reglages fichier = fichier_reglages();
    EXPECT_EQ(noms(fichier["profils"]), (std::vector<std::string>{"Police", "EMS"}));
    // Not the neighbour: the first profile.
    EXPECT_EQ(fichier["profil_actif"], "Police");
    // Police's stored values replace those in the sounds: C gains f4, and A loses the f1 that
    // Police does not name.
    EXPECT_EQ(s(f, "POLICE/C.ogg")->touche, "f4");
    EXPECT_FALSE(s(f, "POLICE/A.ogg")->touche);
}

TEST_F(Profils, LeDernierProfilNeSeSupprimePasEtNonNeSupprimeRien) {
    sons_abc();
    {
        // The first window lives in its own block so that it is gone before the settings are
        // rewritten for the second. It starts without profiles, so "Principal" is the only one.
        Fenetre f;
        ScriptModaux script;
        Boite vue;
        script.puis([&](QWidget* w) {
            vue = lire_boite(w);
            w->close();
        });
        f.supprimer_profil();
        EXPECT_EQ(vue.texte, t("profil_dernier"));
        // The last profile gets an information box in place of the yes or no question, so closing
        // it is the whole answer.
        EXPECT_EQ(vue.icone, QMessageBox::Information);
        EXPECT_EQ(noms(f.cfg["profils"]), (std::vector<std::string>{"Principal"}));
    }
    sons_abc({{"profils", {{"Police", Reglages::object()}, {"EMS", Reglages::object()}}}, {"profil_actif", "EMS"}});
    Fenetre f;
    ScriptModaux script;
    script.puis([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    f.supprimer_profil();
    EXPECT_EQ(noms(f.cfg["profils"]), (std::vector<std::string>{"Police", "EMS"}));
    EXPECT_EQ(f.cfg["profil_actif"], "EMS");
}

// The new-profile dialog answered with a name and the copy or empty card.
ScriptModaux::Reponse creer(const QString& nom, bool copie) {
    // The name comes in by reference but is copied into the reply, which outlives the argument it
    // was built from.
    return [nom, copie](QWidget* w) {
        auto* d = qobject_cast<tam_widgets::DialogNouveauProfil*>(w);
        ASSERT_NE(d, nullptr);
        d->nom->setText(nom);
        (copie ? d->c_copie : d->c_vide)->click();
        // The name and the card are set before this click, because it is what submits them.
        d->b_creer->click();
    };
}

TEST_F(Profils, UnNouveauProfilVideOuCopieDevientActifEtLeRetourRendLesValeurs) {
    sons_abc();
    Fenetre f;
    ScriptModaux script;
    // The blanks around the name also check that this dialog's result is cleaned: the profile is
    // called "EMS".
    script.puis(creer(QStringLiteral("  EMS  "), false));
    f.nouveau_profil();
    EXPECT_EQ(f.cfg["profil_actif"], "EMS");
    EXPECT_TRUE(a_ecrit(f, t("profil_cree", "EMS")));
    for (const auto& son : f.bib->sons) {
        EXPECT_FALSE(son->touche);
        EXPECT_FALSE(son->roue);
    }
    // Queued before the switch, but used by the dialog after it, since changer_profil() asks
    // nothing.
    script.puis(creer(QStringLiteral("Copie"), true));
    // The empty EMS is active at this point. Going back to Principal puts f1 and slot 0 back in
    // the sounds, so the copy has something to copy.
    f.changer_profil("Principal");
    f.nouveau_profil();
    const Reglages fichier = fichier_reglages();
    EXPECT_EQ(noms(fichier["profils"]), (std::vector<std::string>{"Principal", "EMS", "Copie"}));
    // Compared in stored order too: the copy must equal its source entry for entry.
    EXPECT_EQ(fichier["profils"]["Copie"], fichier["profils"]["Principal"]);
    EXPECT_EQ(s(f, "POLICE/A.ogg")->touche, "f1");
}

TEST_F(Profils, LeMenuListeLesProfilsDansLeurOrdreEtChoisirChangeDeProfil) {
    sons_abc({{"profils", {{"Police", Reglages::object()}, {"EMS", Reglages::object()}, {"Civil", Reglages::object()}}},
              {"profil_actif", "EMS"}});
    Fenetre f;
    // Before the soundboard page makes the button, the tooltip has nowhere to go.
    f.remplir_combo_profil();
    // The window is the button's parent and deletes it. It stands in for the one the page would
    // make, so the tooltip can be read without building that page.
    auto* bouton = new QPushButton(&f);
    f.btn_profil = bouton;
    ScriptModaux script;
    QStringList entrees;
    std::vector<bool> cochees;
    // Starts as true so that the check below fails if the menu never opened.
    bool titre_actif = true;
    script.puis([&](QWidget* w) {
        const auto actions = qobject_cast<QMenu*>(w)->actions();
        titre_actif = actions.front()->isEnabled();
        // Texts and ticks are recorded before the choice, because choosing an entry closes the
        // menu.
        for (QAction* a : actions) {
            entrees << a->text();
            cochees.push_back(a->isChecked());
        }
        choisir(w, QStringLiteral("Civil"));
    });
    f.menu_profils();
    EXPECT_FALSE(titre_actif);
    // The empty texts are the separators. EMS, the active profile, is at index 3, after the title,
    // a separator and Police, which is where the single tick is expected.
    EXPECT_EQ(entrees, (QStringList{t("profil") + " : EMS", "", "Police", "EMS", "Civil", "", t("profil_nouveau"),
                                    t("profil_renommer"), t("profil_supprimer")}));
    EXPECT_EQ(cochees, (std::vector<bool>{false, false, false, true, false, false, false, false, false}));
    EXPECT_EQ(f.cfg["profil_actif"], "Civil");
    EXPECT_EQ(bouton->toolTip(), t("profil") + " : Civil\n\n" + t("profil_aide"));

    // In English, the English punctuation: no blank before the colon.
    tam_i18n::set_langue("en");
    // Changing the language does not rewrite the tooltip by itself here; this call builds it
    // again.
    f.remplir_combo_profil();
    EXPECT_TRUE(bouton->toolTip().startsWith(QStringLiteral("Profile: Civil\n\n"))) << bouton->toolTip().toStdString();
    // The language is shared by the whole process, so French is put back for the tests that
    // follow.
    tam_i18n::set_langue("fr");
}

// What a user reads: the text as Qt lays it out, rich text rendered, an entry's "&" taken away.
QString rendu(const QString& texte, Qt::TextFormat format = Qt::AutoText) {
    // With AutoText, Qt guesses from the text whether it is HTML; the same function is used here,
    // so a name with tags is judged as a widget would judge it.
    const bool riche = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(texte));
    if (!riche) return texte;
    QTextDocument doc;
    // Parsing turns entities and tags into what is displayed: "&lt;b&gt;" reads as "<b>", while a
    // raw "<b>" disappears and the comparison with the name fails.
    doc.setHtml(texte);
    return doc.toPlainText();
}

TEST_F(Profils, UnNomDeProfilSeLitTelQuelDansLeMenuEtSonInfobulle) {
    // "R&D" tests the menu, where a single "&" marks a shortcut letter and is not shown. The
    // second name tests the tooltip, where Qt would take the tags for rich text.
    for (const char* actif : {"R&D", "<b>Gras</b> & <i>Penché</i>"}) {
        SCOPED_TRACE(actif);
        sons_abc({{"profils", {{"Police", Reglages::object()}, {actif, Reglages::object()}}}, {"profil_actif", actif}});
        Fenetre f;
        auto* bouton = new QPushButton(&f);
        f.btn_profil = bouton;
        ScriptModaux script;
        QStringList vues;
        QString choix;
        script.puis([&](QWidget* w) {
            // iconText() drops the shortcut marks, and a doubled "&&" becomes one "&", which gives
            // the entry as the menu shows it.
            for (QAction* a : qobject_cast<QMenu*>(w)->actions())
                if (!a->isSeparator()) vues << a->iconText();
            // Index 2 is the first profile, after the title and the separator. Its text is taken
            // from the menu itself, so the choice goes through the entry as displayed.
            choix = qobject_cast<QMenu*>(w)->actions().at(2)->text();
            choisir(w, choix);
        });
        f.menu_profils();
        const QString nom = QString::fromUtf8(actif);
        // Separators were skipped above, so the first three texts are the title and the two
        // profiles.
        EXPECT_EQ(vues.mid(0, 3), (QStringList{t("profil") + " : " + nom, "Police", nom}));
        // The entry that shows the name is the one that chooses it.
        EXPECT_EQ(f.cfg["profil_actif"], "Police");
        // The choice made Police active, so the oddly named profile must be made active again
        // before the tooltip can show its name.
        f.changer_profil(actif);
        f.remplir_combo_profil();
        EXPECT_TRUE(rendu(bouton->toolTip()).contains(t("profil") + " : " + nom)) << bouton->toolTip().toStdString();
    }
}

TEST_F(Profils, UnNomDeProfilABalisesSeLitTelQuelDansLaQuestionEtLAvertissement) {
    const QString nom = QStringLiteral("<b>Gras</b> <u>R&D</u>");
    sons_abc({{"profils", {{nom.toStdString(), Reglages::object()}, {"EMS", Reglages::object()}}},
              {"profil_actif", "EMS"}});
    Fenetre f;
    ScriptModaux script;
    Boite existe;
    // EMS is active and gets the name of the other profile. The first reply types it; the second
    // reads the warning, which must quote it with its tags visible.
    script.puis(saisir(nom)).puis([&](QWidget* w) {
        existe = lire_boite(w);
        w->close();
    });
    f.renommer_profil();
    EXPECT_TRUE(script.fini());
    // The box's own text format is used for the rendering, so either way of showing the name is
    // accepted, plain text or escaped HTML, as long as the user reads the name as typed.
    EXPECT_EQ(rendu(existe.texte, existe.format), t("profil_existe", nom));
    EXPECT_EQ(f.cfg["profil_actif"], "EMS");

    // The deletion asks about the active profile, so the one with the tags has to be active first.
    f.changer_profil(nom.toStdString());
    Boite question;
    script.puis([&](QWidget* w) {
        question = lire_boite(w);
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click();
    });
    f.supprimer_profil();
    EXPECT_EQ(rendu(question.texte, question.format), t("profil_supprimer_q", nom));
    // The answer Yes removed the profile under its raw name, and the removal reached the file.
    EXPECT_EQ(noms(fichier_reglages()["profils"]), (std::vector<std::string>{"EMS"}));
}

} // namespace
