// Sound hotkeys through the hotkey registry on the fake keyboard service: one hook per distinct
// combination of the library, a press that plays the first sound of the shown view's own list
// (also while a search shows another), nothing during a key capture, a refused hook reported.
#include "tests/app/fixture_fenetre.h"
#include "tests/audio/fichiers_son.h"

#include "widgets/etat.h"

using tambrel::Fenetre;
using namespace tam_tests;

namespace {

class RaccourcisSons : public FixtureFenetre {
protected:
    void SetUp() override {
        appareils_standard();
        clavier_factice();
        for (const char* nom : {"Cat/a.wav", "Cat/b.wav", "Cat/c.wav", "Autre/d.wav"}) {
            fs::create_directories((audio() / nom).parent_path());
            ecrire_wav(audio() / nom, 48000, 2, sinus(4800));
        }
        // a and b share f1; d, in another category, has f2; c has none.
        tam_config::Reglages cfg;
        cfg["meta"]["Cat/a.wav"]["touche"] = "f1";
        cfg["meta"]["Cat/b.wav"]["touche"] = "f1";
        cfg["meta"]["Autre/d.wav"]["touche"] = "f2";
        reglages(cfg);
    }
    void TearDown() override { tam_widgets::ETAT.capture = false; }

    tam_library::PtrSon son_de(const std::string& cle) { return f->bib->sons.trouver(cle); }
    void montrer(const std::string& vue, std::vector<std::string> ordre) {
        f->vue = vue;
        f->liste_vue.clear();
        for (const auto& cle : ordre) f->liste_vue.push_back(son_de(cle));
    }
    // The user presses the key; the queued signal reaches the window.
    void frapper(const std::string& touche) {
        clavier.frapper(touche);
        QCoreApplication::processEvents();
        attendre_echantillons(*f);
    }
    bool joue(const std::string& cle) { return f->moteur->joue(son_de(cle).get()); }

    std::unique_ptr<Fenetre> f;
};

TEST_F(RaccourcisSons, ChaqueCombinaisonDeLaBibliothequeAUnSeulCrochet) {
    f = std::make_unique<Fenetre>();
    // The sounds' two combinations, and the wheel key ("²" by default).
    EXPECT_EQ(clavier.crochetees(), (std::set<std::string>{"f1", "f2", "²"}));
    const auto l = evenements.lire();
    EXPECT_EQ(std::count(l.begin(), l.end(), "crochet f1"), 1);
    // A hotkey taken off its last sound is unhooked at the next registration.
    son_de("Autre/d.wav")->touche.reset();
    f->maj_raccourcis();
    EXPECT_EQ(clavier.crochetees(), (std::set<std::string>{"f1", "²"}));
}

TEST_F(RaccourcisSons, UneCombinaisonPartageeJoueLePremierSonDeLaVueMemePendantUneRecherche) {
    f = std::make_unique<Fenetre>();
    montrer("Cat", {"Cat/b.wav", "Cat/a.wav", "Cat/c.wav"});
    f->recherche = QStringLiteral("a");  // the search shows a alone; the view's list stays
    frapper("f1");
    EXPECT_TRUE(joue("Cat/b.wav"));
    EXPECT_FALSE(joue("Cat/a.wav"));
    // A second press stops it, as a second click does.
    frapper("f1");
    EXPECT_FALSE(joue("Cat/b.wav"));
    EXPECT_FALSE(joue("Cat/a.wav"));
}

TEST_F(RaccourcisSons, UnSonHorsDeLaVueOuUneTouchePendantUneCaptureNeJouentPas) {
    f = std::make_unique<Fenetre>();
    montrer("Cat", {"Cat/a.wav", "Cat/b.wav"});
    frapper("f2");
    EXPECT_FALSE(joue("Autre/d.wav"));
    tam_widgets::ETAT.capture = true;
    frapper("f1");
    EXPECT_FALSE(joue("Cat/a.wav"));
    EXPECT_TRUE(f->journal.empty() || !a_ecrit(*f, tam_i18n::t("joue", "a")));
    tam_widgets::ETAT.capture = false;
    frapper("f1");
    EXPECT_TRUE(joue("Cat/a.wav"));
}

TEST_F(RaccourcisSons, LaToucheDuJeuPresseeParLeProgrammeNArretePasLeSonQuIlJoue) {
    // A settings file from before the refusal: d's hotkey is the game's talk key too.
    tam_config::Reglages cfg = fichier_reglages();
    cfg["ptt"] = "f2";
    reglages(cfg);
    f = std::make_unique<Fenetre>();
    montrer("Autre", {"Autre/d.wav"});
    frapper("f2");
    ASSERT_EQ(f->en_attente.size(), 1u);
    ASSERT_TRUE(f->ptt_enfonce);
    // The program's own press of the talk key reaches the hotkey's hook: the sound goes on.
    frapper("f2");
    EXPECT_EQ(f->en_attente.size(), 1u);
    EXPECT_FALSE(a_ecrit(*f, tam_i18n::t("arrete_son", "d")));
    // Once the talk key is let go, the same key stops it as a second press does.
    f->ptt_relacher();
    frapper("f2");
    EXPECT_TRUE(f->en_attente.empty());
}

TEST_F(RaccourcisSons, UnCrochetRefuseEstSignaleEtLesAutresTiennent) {
    clavier.crochets_refuses = {"f2"};
    testing::internal::CaptureStdout();
    f = std::make_unique<Fenetre>();
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("[!] Touche 'f2' impossible : crochet refusé\n"), std::string::npos) << sortie;
    EXPECT_EQ(clavier.crochetees(), (std::set<std::string>{"f1", "²"}));
}

TEST_F(RaccourcisSons, SansServiceDeClavierRienNEstAccrocheNiSignale) {
    tambrel::keyboard = nullptr;
    testing::internal::CaptureStdout();
    f = std::make_unique<Fenetre>();
    f->maj_raccourcis();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Touche"), std::string::npos);
    EXPECT_EQ(f->raccourcis, nullptr);
    EXPECT_TRUE(clavier.crochetees().empty());
}

} // namespace
