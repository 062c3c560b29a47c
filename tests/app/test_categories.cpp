// Category management from the tab strip: creating one, renaming one (a case-only change goes,
// the profiles follow its sounds, a playing sound goes on), deleting one to the trash (what it
// plays stops), a deletion that finds no usable trash or no folder, and the tab's menu.
#include "tests/app/fixture_actions.h"

#include "icons/logos.h"
#include "library/constantes.h"

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// Each test starts from the same window: three files on disk, settings that give hotkeys and wheel
// slots to two of them, and the view on Alpha. The files are written before ouvrir, so the opening
// scan finds them, and a test then scripts its dialog answers through page before it calls an
// action.
class Categories : public FixtureActions {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a.wav", "Alpha/Femme/f.wav", "Beta/b.wav"}) son(s);
        Reglages cfg = Reglages::object();
        cfg["meta"] = {{"Alpha/a.wav", {{"touche", "f5"}, {"roue", 2}}}};
        // Jour, the active profile, repeats the meta entry, while Nuit is inactive and holds other
        // keys. "Alphabet/q.wav" has no file here: it is there because it shares the letters
        // "Alpha" but not the prefix "Alpha/", so a rename that compared too little would change
        // it.
        cfg["profils"] = {{"Jour", {{"Alpha/a.wav", {{"touche", "f5"}, {"roue", 2}}}}},
                          {"Nuit", {{"Alpha/Femme/f.wav", {{"touche", "f3"}}}, {"Alphabet/q.wav", {{"roue", 4}}}}}};
        cfg["profil_actif"] = "Jour";
        ouvrir(cfg);
        f->choisir_vue("Alpha");
    }
    std::vector<std::string> categories() const { return f->bib->categories; }
    void jouer(const std::string& cle) {
        // The samples are built here and handed to the engine with the library's own sound object,
        // so playing does not depend on decoding the test's file.
        f->moteur->jouer(f->bib->sons.trouver(cle), std::make_shared<tam_audio::SonDecode>(std::vector<std::int16_t>(2 * 4800, 1)));
    }
    // Member initializers run before SetUp, so the variable is in place when the window opens. It
    // keeps deletions inside the test's folder instead of the user's real trash; tmp comes from
    // the base class and is therefore built first.
    Variable corbeille_{"XDG_DATA_HOME", (tmp / "data").string()};
    fs::path corbeille() const { return tmp / "data" / "Trash" / "files"; }
};

TEST_F(Categories, UnNomAnnuleVideOuDejaPrisNeCreeRien) {
    struct Cas {
        std::optional<QString> tape;
        std::vector<QString> avertissements;
    };
    // Cancelling and typing only blanks both end silently. " alpha " is trimmed, then clashes with
    // Alpha although the case differs, and the warning quotes the trimmed name. "._ ?" leaves no
    // usable name, and its warning quotes the text as typed.
    const std::vector<Cas> cas = {
        {std::nullopt, {}},
        {QStringLiteral("   "), {}},
        {QStringLiteral(" alpha "), {t("cat_existe", "alpha")}},
        {QStringLiteral("._ ?"), {t("cat_nom_invalide", "._ ?")}},
    };
    for (const Cas& c : cas) {
        // A fresh script for each case, or the warnings of the earlier cases would add up in
        // page.avertissements.
        page = ScriptPage{};
        page.texte = c.tape;
        f->nouvelle_categorie();
        EXPECT_EQ(page.avertissements, c.avertissements) << (c.tape ? c.tape->toStdString() : "cancel");
        EXPECT_EQ(categories(), (std::vector<std::string>{"Alpha", "Beta"}));
    }
    // page is reset only at the start of a pass, so texte_recu still holds the prompt of the last
    // case.
    EXPECT_EQ(page.texte_recu->titre, t("cat_nouvelle"));
    EXPECT_EQ(page.texte_recu->label, t("cat_nom"));
}

TEST_F(Categories, UneCategorieCreeeEstMontreeEtRetenue) {
    // Leaves the soundboard first, so that page 0 at the end proves that creating a category comes
    // back to it.
    f->aller(1);
    page.texte = QStringLiteral("  Neuve ");
    f->nouvelle_categorie();
    EXPECT_TRUE(fs::is_directory(audio() / "Neuve"));
    EXPECT_EQ(f->vue, std::string("Neuve"));
    EXPECT_EQ(f->cfg["vue"], "Neuve");
    EXPECT_TRUE(f->boutons_onglets.at("Neuve")->isChecked());
    EXPECT_EQ(f->page_courante, 0);
    EXPECT_EQ(messages(*f)[0], t("cat_creee", "Neuve"));
}

// The tile of a file that could not be decoded keeps its mark in the renamed category.
TEST_F(Categories, UnSonIllisibleLeResteDansLaCategorieRenommee) {
    f->bib->sons.trouver("Alpha/a.wav")->marquer_illisible();
    page.texte = QStringLiteral("Gamma");
    f->renommer_categorie("Alpha");
    // f.wav lies in the Femme subfolder and has no tile in this view, so its state is read from
    // the library below. It must stay unmarked: the mark follows one sound, not the whole
    // category.
    ASSERT_EQ(montres(), std::vector<std::string>{"Gamma/a.wav"});
    EXPECT_TRUE(f->grille->items()[0]->illisible());
    EXPECT_FALSE(f->bib->sons.trouver("Gamma/Femme/f.wav")->illisible());
}

TEST_F(Categories, RenommerGardeLesTouchesDeChaqueProfilEtLeSonQuiJoue) {
    // Taken before the rename: the engine is asked about this very object afterwards, not about
    // whatever the library then holds under the new key.
    const auto a = f->bib->sons.trouver("Alpha/a.wav");
    jouer("Alpha/a.wav");
    page.texte = QStringLiteral("Gamma");
    f->renommer_categorie("Alpha");
    // The prompt opens with the current name already filled in.
    EXPECT_EQ(page.texte_recu->texte, QStringLiteral("Alpha"));
    EXPECT_EQ(categories(), (std::vector<std::string>{"Beta", "Gamma"}));
    EXPECT_EQ(f->vue, std::string("Gamma"));
    EXPECT_EQ(f->cfg["vue"], "Gamma");
    EXPECT_EQ(messages(*f)[0], t("cat_renommee", "Alpha", "Gamma"));
    EXPECT_EQ(f->bib->sons.trouver("Gamma/a.wav")->touche, std::string("f5"));
    // The inactive profile too; a key of another category that begins the same stays.
    EXPECT_EQ(f->cfg["profils"]["Jour"], (Reglages{{"Gamma/a.wav", {{"touche", "f5"}, {"roue", 2}}}}));
    // Only the part "Alpha/" is swapped, so "Alpha/Femme/f.wav" becomes "Gamma/Femme/f.wav" with
    // its subfolder kept.
    EXPECT_EQ(f->cfg["profils"]["Nuit"],
              (Reglages{{"Alphabet/q.wav", {{"roue", 4}}}, {"Gamma/Femme/f.wav", {{"touche", "f3"}}}}));
    // The sound that played goes on: its samples are the engine's, its file moved with its folder.
    EXPECT_TRUE(f->moteur->joue(a.get()));
    EXPECT_TRUE(f->watcher->directories().contains(QString::fromStdString((audio() / "Gamma").string())));
}

TEST_F(Categories, LeMemeNomNeFaitRienUnChangementDeCasseSeFaitEtUnNomPrisEstRefuse) {
    // Both texts come down to the current name once trimmed. The text prompt being the last dialog
    // opened shows that no warning followed it.
    for (const char* tape : {"Alpha", "  Alpha  "}) {
        page.texte = QString::fromUtf8(tape);
        f->renommer_categorie("Alpha");
        EXPECT_EQ(page.ouverts.back(), "texte");
    }
    f->choisir_vue("Beta");
    // "ALPHA" equals an existing category when case is ignored, but that category is the one being
    // renamed, so it must not count as a clash. "beta" below meets a different category and is
    // refused.
    page.texte = QStringLiteral("ALPHA");
    f->renommer_categorie("Alpha");
    EXPECT_EQ(categories(), (std::vector<std::string>{"ALPHA", "Beta"}));
    EXPECT_EQ(f->vue, std::string("Beta")) << "another category's rename leaves the view alone";
    EXPECT_TRUE(f->cfg["profils"]["Jour"].contains("ALPHA/a.wav"));

    // A size is never -1, so the check for 0 fails if the callback did not run at all.
    int surveilles_pendant = -1;
    // Counts the watched folders while the warning is up, the one moment when the released watch
    // can be seen from outside.
    page.pendant_avertir = [&] { surveilles_pendant = static_cast<int>(f->watcher->directories().size()); };
    page.texte = QStringLiteral("beta");
    f->renommer_categorie("ALPHA");
    EXPECT_EQ(page.avertissements, std::vector<QString>{t("cat_existe", "beta")});
    EXPECT_EQ(surveilles_pendant, 0) << "the watch is released while the folder is renamed";
    EXPECT_FALSE(f->watcher->directories().isEmpty()) << "and armed again after a failure";
    EXPECT_EQ(categories(), (std::vector<std::string>{"ALPHA", "Beta"}));
}

TEST_F(Categories, SupprimerArreteSesSonsEtEnvoieLeDossierALaCorbeille) {
    jouer("Alpha/a.wav");
    page.oui = false;
    f->supprimer_categorie("Alpha");
    // The count of 2 covers a.wav and Femme/f.wav: sounds in subfolders go with the category and
    // are counted in the question.
    EXPECT_EQ(page.questions, std::vector<QString>{t("cat_suppr_q", "Alpha", 2)});
    EXPECT_TRUE(f->moteur->actif()) << "answered no";

    page.oui = true;
    f->supprimer_categorie("Alpha");
    EXPECT_FALSE(f->moteur->actif());
    EXPECT_FALSE(fs::exists(audio() / "Alpha"));
    // The folder arrives in the trash whole, under its own name, so its sounds can be found again
    // there.
    EXPECT_TRUE(fs::exists(corbeille() / "Alpha" / "a.wav"));
    EXPECT_EQ(messages(*f)[0], t("cat_supprimee", "Alpha"));
    EXPECT_EQ(categories(), std::vector<std::string>{"Beta"});
    EXPECT_EQ(f->vue, std::string("Beta")) << "a view that still exists";
    EXPECT_FALSE(f->boutons_onglets.count("Alpha"));
    EXPECT_FALSE(f->watcher->directories().isEmpty());
}

TEST_F(Categories, SansCorbeilleRienNEstSupprimeEtUnDossierDisparuEstNomme) {
    // The trash's place lies under a file: no trash can be made.
    ecrire_fichier(tmp / "data", "pas un dossier");
    page.oui = true;
    f->supprimer_categorie("Beta");
    const QString beta = QString::fromStdString((audio() / "Beta").string());
    // Two lines here: the folder that failed, then the text about the trash. When the folder
    // itself is missing, further down, only the first line is expected.
    EXPECT_EQ(page.avertissements, std::vector<QString>{t("err_operation", beta) + u'\n' + t("corbeille_rien")});
    EXPECT_TRUE(fs::exists(audio() / "Beta" / "b.wav"));
    EXPECT_EQ(categories(), (std::vector<std::string>{"Alpha", "Beta"}));

    // Frees the trash's place, so the second failure can come only from the missing folder.
    fs::remove(tmp / "data");
    // Removed behind the window's back: the tab of Beta is still there when the deletion is asked
    // for.
    fs::remove_all(audio() / "Beta");
    page.avertissements.clear();
    f->supprimer_categorie("Beta");
    EXPECT_EQ(page.avertissements, std::vector<QString>{t("err_operation", beta)});
    EXPECT_FALSE(f->boutons_onglets.count("Beta")) << "the rescan drops its tab";
}

TEST_F(Categories, LeMenuDOngletProposeLeRetourAuLogoSeulementQuandIlExiste) {
    std::vector<QString> sans, avec;
    page.menu = [&](QMenu& m) {
        sans = textes(m);
        // A null action means that the menu was closed without a choice. The cast gives the lambda
        // the pointer type that the script expects.
        return static_cast<QAction*>(nullptr);
    };
    f->menu_categorie("Alpha");
    // Written between the two menus, so the second must notice it without a restart. The capitals
    // in the name and extension check that the lookup ignores case.
    image(logos() / "Alpha" / "_Categorie.PNG", 8, 8);
    page.menu = [&](QMenu& m) {
        avec = textes(m);
        return entree(m, {t("cat_m_renommer")});
    };
    // The second menu picks the rename entry, and the prompt it opens is then cancelled, which
    // keeps Alpha as it is.
    page.texte = std::nullopt;
    f->menu_categorie("Alpha");
    EXPECT_EQ(sans, (std::vector<QString>{t("cat_m_ajouter"), t("cat_m_renommer"), t("cat_m_dossier"), t("cat_m_logo"),
                                          QStringLiteral("-"), t("cat_m_suppr")}));
    EXPECT_EQ(avec, (std::vector<QString>{t("cat_m_ajouter"), t("cat_m_renommer"), t("cat_m_dossier"), t("cat_m_logo"),
                                          t("cat_m_logo_origine"), QStringLiteral("-"), t("cat_m_suppr")}));
    EXPECT_EQ(page.ouverts, (std::vector<std::string>{"menu", "menu", "texte"}));
    // Right-clicking the tab opens the same menu.
    emit f->boutons_onglets.at("Beta")->customContextMenuRequested(QPoint(1, 1));
    // The script still picks the rename entry, so a text prompt as the last dialog shows that the
    // right-click reached the menu and its action.
    EXPECT_EQ(page.ouverts.back(), "texte");
}

// The tab picture and the sounds' logos of a renamed category show under its new name; where the
// new name already has a logo folder, what is there is never replaced.
TEST_F(Categories, RenommerEmporteLImageDeLOngletEtLesLogosDesSons) {
    image(logos() / "Alpha" / "_categorie.png", 8, 8);
    image(logos() / "Alpha" / "a.png", 8, 8);
    // The logo of Alpha/Femme/f.wav: logo folders have no genre subfolder, the genre becomes a
    // prefix of the file name instead.
    image(logos() / "Alpha" / "femme_f.png", 8, 8);
    f->_relire_logos();
    page.texte = QStringLiteral("Gamma");
    f->renommer_categorie("Alpha");
    EXPECT_FALSE(fs::exists(logos() / "Alpha"));
    EXPECT_EQ(fichiers(logos()), (std::vector<std::string>{"Gamma/_categorie.png", "Gamma/a.png", "Gamma/femme_f.png"}));
    EXPECT_EQ(tam_icons::logo_categorie(QStringLiteral("Gamma")), QStringLiteral("img:@u/Gamma/_categorie.png"));
    EXPECT_EQ(f->bib->sons.trouver("Gamma/a.wav")->icone_effective(), "img:@u/Gamma/a.png");
    EXPECT_EQ(f->bib->sons.trouver("Gamma/Femme/f.wav")->icone_effective(), "img:@u/Gamma/femme_f.png");

    // Into a name whose logo folder exists: its own logos stay, the others join them.
    image(logos() / "Delta" / "a.jpg", 4, 4);
    page.texte = QStringLiteral("Delta");
    f->renommer_categorie("Gamma");
    // Gamma/a.png stays behind because Delta already has a logo for "a", even though its extension
    // differs. The two names that were free in Delta moved.
    EXPECT_EQ(fichiers(logos()), (std::vector<std::string>{"Delta/_categorie.png", "Delta/a.jpg", "Delta/femme_f.png",
                                                           "Gamma/a.png"}));
    // The moved pictures are 8 × 8 and this one 4 × 4, so the size tells that its content was not
    // overwritten.
    EXPECT_EQ(QImage(QString::fromStdString((logos() / "Delta" / "a.jpg").string())).size(), QSize(4, 4));
}

} // namespace
