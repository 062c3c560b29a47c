// The first-run wheel fill: which sounds of the library take the first wheel slots, and when the
// fill does nothing at all.
#include "tests/app/fixture_fenetre.h"

#include "library/bibliotheque.h"

using tambrel::Fenetre;
using namespace tam_tests;

namespace {

// The order matters: a sound's index here is the wheel slot the tests expect it on, so
// "POLICE/Menotte.ogg" goes to 0 and "PROUT/PET 1.ogg" to 7.
const std::vector<std::string> PACK = {
    "POLICE/Menotte.ogg", "POLICE/Radio On.ogg", "POLICE/Sirene.ogg", "EMS/Défibrilateur.ogg",
    "CIVIL/Boire.ogg",    "MECANO/Klaxon.ogg",   "DIVERS/Applaudissement.ogg", "PROUT/PET 1.ogg",
};

class RoueDepart : public FixtureFenetre {
protected:
    // A window whose library holds exactly `fichiers`, the fill not yet decided; then the fill.
    std::unique_ptr<Fenetre> remplir(const std::vector<std::string>& fichiers,
                                     const std::function<void(Fenetre&)>& avant = {}) {
        // One test calls this several times in the same home, so the sounds of the previous call
        // must go first.
        fs::remove_all(audio());
        fs::create_directories(audio());
        for (const std::string& f : fichiers) son(f);
        auto f = std::make_unique<Fenetre>();  // its construction fills the wheel once
        // Undoes the fill made by the constructor, so that the call below starts from an empty
        // wheel.
        for (const auto& s : f->bib->sons) s->roue.reset();
        f->bib->sauver_meta();
        // With this key still set, the call below would place nothing.
        f->cfg.erase("roue_preremplie");
        if (avant) avant(*f);
        // Taken after `avant`, so a slot that `avant` itself fills counts as the starting state
        // and not as a change made by the fill.
        meta_avant = f->cfg["meta"];
        f->preremplir_roue();
        return f;
    }
    // The sound key on each of the 24 slots ("" for an empty one).
    static std::vector<std::string> cases(const Fenetre& f) {
        std::vector<std::string> c;
        for (const auto& s : f.bib->roue()) c.push_back(s ? s->cle : "");
        return c;
    }
    static std::vector<std::string> premiere_page(std::vector<std::string> keys) {
        // Pads with empty strings to the 24 slots that `cases` returns: eight keys give eight
        // filled slots and sixteen empty ones.
        keys.resize(24);
        return keys;
    }

    tam_config::Reglages meta_avant;
};

TEST_F(RoueDepart, LesHuitSonsDuPackPrennentLesCasesZeroASeptDansLOrdreDeLaTable) {
    std::vector<std::string> fichiers = PACK;
    // A ninth sound, in a folder of the pack but not in the table: comparing all 24 slots shows
    // that it gets none.
    fichiers.push_back("POLICE/Sifflet.ogg");
    auto f = remplir(fichiers);
    EXPECT_EQ(cases(*f), premiere_page(PACK));
    EXPECT_EQ(f->cfg["roue_preremplie"], true);
    EXPECT_EQ(f->cfg["meta"]["POLICE/Menotte.ogg"]["roue"], 0);
    EXPECT_EQ(f->cfg["meta"]["PROUT/PET 1.ogg"]["roue"], 7);
}

TEST_F(RoueDepart, UnSonManquantNeLaissePasDeTrou) {
    std::vector<std::string> fichiers = PACK;
    fichiers.erase(fichiers.begin() + 1);  // no "Radio On"
    auto f = remplir(fichiers);
    // The later sounds each move up by one: "Sirene" from 2 to 1, "PET 1" from 7 to 6, which
    // leaves slot 7 empty.
    EXPECT_EQ(cases(*f), premiere_page(fichiers));
    EXPECT_EQ(cases(*f)[1], "POLICE/Sirene.ogg");
    EXPECT_EQ(cases(*f)[6], "PROUT/PET 1.ogg");
    EXPECT_EQ(cases(*f)[7], "");
}

TEST_F(RoueDepart, SeulsLeDossierDuFichierEtLeNomPlieComptent) {
    // Case and extension are ignored, so the first and last files match. "Radio On" sits directly
    // in "Homme", not "POLICE", and "Defibrilateur" lacks the table's accent, so neither is
    // placed.
    auto f = remplir({"police/MENOTTE.ogg", "POLICE/Homme/Radio On.mp3", "EMS/Defibrilateur.ogg", "civil/boire.WAV"});
    EXPECT_EQ(cases(*f), premiere_page({"police/MENOTTE.ogg", "civil/boire.WAV"}));
}

TEST_F(RoueDepart, DeDeuxFichiersDuMemeNomLeDernierDeLaBibliothequeEstPlace) {
    auto f = remplir({"POLICE/Menotte.mp3", "POLICE/Menotte.wav"});
    // Each match overwrites the one before, which leaves the last in the library's own order; the
    // test need not assume which extension that is.
    std::string dernier;
    for (const auto& s : f->bib->sons)
        if (s->nom == "Menotte") dernier = s->cle;
    EXPECT_EQ(cases(*f), premiere_page({dernier}));
}

TEST_F(RoueDepart, UneRoueDejaGarnieOuUnPackAbsentNePlaceRienEtNeReecritPasLesFiches) {
    struct Cas {
        const char* quoi;
        std::vector<std::string> fichiers;
        std::function<void(Fenetre&)> avant;
        std::vector<std::string> cases;
    };
    const std::vector<Cas> cas = {
        {"un son déjà sur la roue (case 0)", PACK,
         [](Fenetre& f) { f.bib->placer_roue(f.bib->sons.trouver("CIVIL/Boire.ogg"), 0); },
         premiere_page({"CIVIL/Boire.ogg"})},
        {"aucun son du pack", {"Rue/Klaxon long.ogg", "Rue/Sirene 2.ogg"}, {}, premiere_page({})},
        {"bibliothèque vide", {}, {}, premiere_page({})},
    };
    for (const Cas& c : cas) {
        auto f = remplir(c.fichiers, c.avant);
        EXPECT_EQ(cases(*f), c.cases) << c.quoi;
        // The decision is recorded even when nothing was placed.
        EXPECT_EQ(f->cfg["roue_preremplie"], true) << c.quoi;
        EXPECT_EQ(f->cfg["meta"], meta_avant) << c.quoi;
    }
}

TEST_F(RoueDepart, UneFoisDecideeLaRoueNEstJamaisRemplieDeNouveau) {
    auto f = remplir(PACK);
    // Only the slots are cleared; the recorded decision stays and holds back the second fill.
    for (const auto& s : f->bib->sons) s->roue.reset();  // the user emptied the wheel
    f->preremplir_roue();
    EXPECT_EQ(cases(*f), premiere_page({}));
    // Also at the next start, once the decision was saved.
    f->sauver();
    auto g = std::make_unique<Fenetre>();
    EXPECT_EQ(cases(*g), premiere_page({}));
}

} // namespace
