// Deleting one sound: the question, the sound leaving the mix before its file goes to the trash,
// and a trash that cannot be made, after which the file stays exactly where it was.
#include "tests/app/fixture_actions.h"

using tam_i18n::t;
using namespace tam_tests;

namespace {

// Each test starts with the sound "a b" already playing and its category shown, so a deletion has
// to deal with the mix, the file and the view together.
class Suppression : public FixtureActions {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a b.wav", "Alpha/c.wav"}) son(s);
        ouvrir();
        f->choisir_vue("Alpha");
        s = f->bib->sons.trouver("Alpha/a b.wav");
        f->moteur->jouer(s, std::make_shared<tam_audio::SonDecode>(std::vector<std::int16_t>(2 * 4800, 1)));
    }
    // As a member it is built before SetUp runs, so the window opens with its data folder, and the
    // trash below it, inside the test's own folder.
    Variable donnees_{"XDG_DATA_HOME", (tmp / "data").string()};
    tam_library::PtrSon s;
};

TEST_F(Suppression, NonLaisseLeSonJouerEtOuiLEnvoieALaCorbeille) {
    f->supprimer_son(s);
    EXPECT_EQ(page.questions, std::vector<QString>{t("supprimer_q", "a b")});
    EXPECT_TRUE(f->moteur->joue(s.get()));
    EXPECT_TRUE(fs::exists(audio() / "Alpha" / "a b.wav"));

    // Until here the page answered no, which left the sound playing and its file in place.
    page.oui = true;
    f->supprimer_son(s);
    EXPECT_FALSE(f->moteur->joue(s.get()));
    EXPECT_TRUE(fs::exists(tmp / "data" / "Trash" / "files" / "a b.wav"));
    EXPECT_FALSE(fs::exists(audio() / "Alpha" / "a b.wav"));
    // The log reads newest first: the deletion is logged, then the rescan that counts 0 added and
    // 1 removed.
    EXPECT_EQ(messages(*f)[0], t("lib_maj", 0, 1));
    EXPECT_EQ(messages(*f)[1], t("supprime", "a b"));
    EXPECT_EQ(montres(), std::vector<std::string>{"Alpha/c.wav"});
}

TEST_F(Suppression, SansCorbeilleLeFichierResteOuIlEtaitEtLUtilisateurLeSait) {
    // A plain file holds the data folder's name, so no Trash folder can be created below it.
    ecrire_fichier(tmp / "data", "pas un dossier");
    page.oui = true;
    const std::size_t lignes_avant = f->journal.size();
    f->supprimer_son(s);
    const QString chemin = QString::fromStdString((audio() / "Alpha" / "a b.wav").string());
    EXPECT_EQ(page.avertissements, std::vector<QString>{t("err_operation", chemin) + u'\n' + t("corbeille_rien")});
    EXPECT_TRUE(fs::exists(audio() / "Alpha" / "a b.wav"));
    // Nor may the trash land in a "files" folder relative to the working directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "files"));
    EXPECT_EQ(f->journal.size(), lignes_avant);
    EXPECT_TRUE(f->bib->sons.trouver("Alpha/a b.wav"));
    EXPECT_FALSE(f->moteur->joue(s.get())) << "stopped before the file was to go";
}

TEST_F(Suppression, UnSonSupprimeLibereSaCaseEtSaToucheMemeQuandSonFichierRevient) {
    s->roue = 3;
    s->touche = "f5";
    f->sauver();
    // Without this check, the search through the profiles below could pass just because nothing
    // had been saved.
    ASSERT_EQ(f->cfg["profils"][f->cfg["profil_actif"].get<std::string>()]["Alpha/a b.wav"],
              (tam_config::Reglages{{"touche", "f5"}, {"roue", 3}}));
    page.oui = true;
    f->supprimer_son(s);
    ASSERT_TRUE(fs::exists(tmp / "data" / "Trash" / "files" / "a b.wav"));
    for (const auto& [nom, etat] : f->cfg["profils"].items()) EXPECT_FALSE(etat.contains("Alpha/a b.wav")) << nom;
    EXPECT_FALSE(f->bib->roue()[3]);

    // The same file back in its place (size and date kept, as an import keeps them).
    fs::rename(tmp / "data" / "Trash" / "files" / "a b.wav", audio() / "Alpha" / "a b.wav");
    f->apres_scan(f->bib->scanner(), true);
    // Looked up afresh, since `s` still points to the sound deleted earlier.
    const auto revenu = f->bib->sons.trouver("Alpha/a b.wav");
    ASSERT_TRUE(revenu);
    EXPECT_FALSE(revenu->roue);
    EXPECT_FALSE(revenu->touche);
    // Saving again shows that the old slot doesn't return to disk either.
    f->sauver();
    EXPECT_FALSE(fichier_reglages()["meta"]["Alpha/a b.wav"].contains("roue"));
}

} // namespace
