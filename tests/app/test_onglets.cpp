// The tab strip: its tabs, counts and icon size; the mark of the current view, with the wheel
// button; that button's way back; sound tiles dropped on a tab (moved into the category, or made a
// favourite), and drops that name nothing; each rebuild replacing its button group.
#include "tests/app/fixture_page.h"

#include "config/dossiers.h"
#include "icons/logos.h"
#include "library/constantes.h"
#include "audio/son_decode.h"
#include "widgets/bouton_onglet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QImage>

using tam_config::Reglages;
using tam_i18n::t;
using tam_widgets::BoutonOnglet;
using namespace tam_tests;

namespace {

const std::string FAV(tam_library::FAV), REC(tam_library::REC), ROUE(tam_library::ROUE);

class Onglets : public FixturePage {
protected:
    // The buttons of the strip, in order (the stretch at its end is no widget).
    std::vector<BoutonOnglet*> bande() const {
        std::vector<BoutonOnglet*> b;
        for (int i = 0; i < f->ligne_onglets->count(); ++i)
            if (auto* w = qobject_cast<BoutonOnglet*>(f->ligne_onglets->itemAt(i)->widget())) b.push_back(w);
        return b;
    }
    // What is marked: "roue" for the wheel button, else the views whose tab is checked.
    std::vector<std::string> marques() const {
        std::vector<std::string> m;
        if (f->btn_roue_barre->isChecked()) m.push_back("roue");
        for (const auto& [vue, b] : f->boutons_onglets)
            if (b && b->isChecked()) m.push_back(vue);
        return m;
    }
    BoutonOnglet* onglet(const std::string& vue) const { return qobject_cast<BoutonOnglet*>(f->boutons_onglets.at(vue).data()); }
};

TEST_F(Onglets, SansCategorieLaBandeNAQueFavorisRecentsEtLeBoutonPlus) {
    fs::create_directories(audio());
    ouvrir();
    const auto b = bande();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0], onglet(FAV));
    EXPECT_EQ(b[0]->text(), u' ' + t("tab_fav"));
    EXPECT_EQ(b[1], onglet(REC));
    EXPECT_TRUE(b[2]->text().isEmpty());
    EXPECT_EQ(b[2]->toolTip(), t("cat_nouvelle_aide"));
    EXPECT_FALSE(b[2]->isCheckable());
    EXPECT_EQ(f->boutons_onglets.size(), 2u);
    EXPECT_EQ(marques(), std::vector<std::string>{"roue"});
    // Started on the wheel with no view remembered and no category: back to the favourites.
    f->btn_roue_barre->click();
    EXPECT_EQ(f->vue, FAV);
    EXPECT_EQ(marques(), std::vector<std::string>{FAV});
}

TEST_F(Onglets, LesOngletsComptentPourLeGenreMontrentLEsperluetteEtAcceptentLesDepots) {
    for (const char* s : {"R&B/a.wav", "R&B/b.wav", "R&B/Homme/h.wav", "R&B/Femme/f.wav", "Zoo/Femme/z.wav"}) son(s);
    ouvrir();
    auto b = bande();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[2]->text(), QStringLiteral(" R&&B  ·  3")) << "shown as R&B, no keyboard shortcut";
    EXPECT_EQ(b[3]->text(), QStringLiteral(" Zoo  ·  0"));
    EXPECT_EQ(b[2]->toolTip(), t("cat_onglet_aide"));
    EXPECT_EQ(b[2]->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(b[0]->contextMenuPolicy(), Qt::DefaultContextMenu);
    // Favourites and categories take dropped tiles; Recent and "+" do not.
    EXPECT_EQ((std::vector<bool>{b[0]->acceptDrops(), b[1]->acceptDrops(), b[2]->acceptDrops(), b[3]->acceptDrops(),
                                 b[4]->acceptDrops()}),
              (std::vector<bool>{true, false, true, true, false}));
    for (auto* o : b) EXPECT_EQ(o->iconSize(), QSize(16, 16));
    EXPECT_EQ(f->defil_onglets->height(), 50);

    f->choisir_genre("F");
    b = bande();
    EXPECT_EQ(b[2]->text(), QStringLiteral(" R&&B  ·  3"));
    EXPECT_EQ(b[3]->text(), QStringLiteral(" Zoo  ·  1"));
}

TEST_F(Onglets, UneImageDeCategorieGrossitToutesLesIconesEtLaBande) {
    son("Zoo/a.wav");
    son("Ours/b.wav");
    const fs::path logo = tam_config::dossier_logos_utilisateur() / "Zoo" / "_categorie.png";
    fs::create_directories(logo.parent_path());
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString(logo.string())));
    ouvrir();
    for (auto* o : bande()) EXPECT_EQ(o->iconSize(), QSize(42, 42));
    EXPECT_EQ(f->defil_onglets->height(), 72);

    fs::remove(logo);
    tam_icons::_INDEX_LOGOS().t = 0.0;
    f->rafraichir_onglets();
    for (auto* o : bande()) EXPECT_EQ(o->iconSize(), QSize(16, 16));
    EXPECT_EQ(f->defil_onglets->height(), 50);
}

TEST_F(Onglets, LeBoutonRoueOuvreLaRoueEtRevientALaVueDAvantOuALaPremiereCategorie) {
    for (const char* s : {"Alpha/a.wav", "Beta/b.wav", "Gamma/c.wav"}) son(s);
    ouvrir();
    struct Pas {
        std::function<void()> action;
        std::string vue;
    };
    const std::vector<Pas> pas = {
        {[&] { f->btn_roue_barre->click(); }, "Alpha"},  // started on the wheel: the first category
        {[&] { f->boutons_onglets.at("Gamma")->click(); }, "Gamma"},
        {[&] { f->btn_roue_barre->click(); }, ROUE},
        {[&] { f->btn_roue_barre->click(); }, "Gamma"},
        {[&] { f->boutons_onglets.at(REC)->click(); }, REC},
        {[&] { f->btn_roue_barre->click(); }, ROUE},
        {[&] { f->btn_roue_barre->click(); }, REC},
        {[&] { f->boutons_onglets.at("Beta")->click(); }, "Beta"},
        {[&] { f->btn_roue_barre->click(); }, ROUE},
        // The view left for the wheel is gone meanwhile: the first category in order.
        {[&] {
             fs::remove_all(audio() / "Beta");
             f->apres_scan(f->bib->scanner());
         },
         ROUE},
        {[&] { f->btn_roue_barre->click(); }, "Alpha"},
    };
    for (std::size_t i = 0; i < pas.size(); ++i) {
        pas[i].action();
        EXPECT_EQ(f->vue, pas[i].vue) << i;
        EXPECT_EQ(marques(), std::vector<std::string>{pas[i].vue == ROUE ? "roue" : pas[i].vue}) << i;
        EXPECT_EQ(f->grille->compact(), pas[i].vue == ROUE) << i;
    }
}

class Depots : public Onglets {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a.wav", "Alpha/c.wav", "Alpha/Femme/f.wav", "Beta/b.wav", "Beta/a.wav"}) son(s);
        Reglages cfg = Reglages::object();
        cfg["meta"] = {{"Alpha/a.wav", {{"volume", 1.5}, {"touche", "f5"}}},
                       {"Alpha/Femme/f.wav", {{"touche", "f6"}}},
                       {"Beta/b.wav", {{"touche", "f5"}}}};
        ouvrir(cfg);
        f->choisir_vue("Alpha");
    }
    std::vector<std::string> fichiers() const {
        std::vector<std::string> l;
        for (const auto& e : fs::recursive_directory_iterator(audio()))
            if (e.is_regular_file()) l.push_back(fs::relative(e.path(), audio()).generic_string());
        std::sort(l.begin(), l.end());
        return l;
    }
};

TEST_F(Depots, UnSonDeposeSurUnOngletDeplaceSonFichierEtSaTuileAvecSesReglages) {
    std::error_code err;
    fs::remove(tam_config::CONFIG(), err);
    const auto a = f->bib->sons.trouver("Alpha/a.wav");
    f->moteur->jouer(a, std::make_shared<tam_audio::SonDecode>(std::vector<std::int16_t>(2 * 4800, 100)));
    // The drop's signal comes from the tab that the move rebuilds: it must survive its own slot.
    emit onglet("Beta")->son_depose(QStringLiteral("Alpha/a.wav"));
    supprimer_differes();

    EXPECT_EQ(fichiers(),
              (std::vector<std::string>{"Alpha/Femme/f.wav", "Alpha/c.wav", "Beta/a (2).wav", "Beta/a.wav", "Beta/b.wav"}));
    EXPECT_FALSE(f->moteur->joue(a.get())) << "the sound leaves the mix before its file moves";
    EXPECT_EQ(montres(), std::vector<std::string>{"Alpha/c.wav"});
    EXPECT_EQ(f->boutons_onglets.at("Beta")->text(), QStringLiteral(" Beta  ·  3"));
    const auto deplace = f->bib->sons.trouver("Beta/a (2).wav");
    ASSERT_TRUE(deplace);
    EXPECT_EQ(deplace->volume(), 1.5);
    // Beta's b already answers f5 for everyone: the moved sound gives its key up.
    EXPECT_FALSE(deplace->touche);
    // Where the sound went and the free name it took, not one sound gone and one added.
    const auto m = messages(*f);
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[2], t("son_deplace", "a", "Beta"));
    EXPECT_EQ(m[1], t("son_renomme", "a", "a (2)"));
    EXPECT_EQ(m[0], t("son_deplace_touche", "F5", "Beta"));
    EXPECT_EQ(std::count(m.begin(), m.end(), t("son_deplace", "a", "Beta")), 1);
    EXPECT_EQ(lignes(t("lib_maj", 1, 1)), 0);
    EXPECT_TRUE(fs::exists(tam_config::CONFIG())) << "written at once";
    EXPECT_FALSE(fichier_reglages()["meta"]["Beta/a (2).wav"].contains("touche"));

    f->choisir_vue("Beta");
    EXPECT_EQ(montres(), (std::vector<std::string>{"Beta/a.wav", "Beta/a (2).wav", "Beta/b.wav"}));
}

TEST_F(Depots, UneToucheQueNeGardeQuUnSonDeLAutreGenreResteAuSonDeplace) {
    son("Gamma/Homme/g.wav");
    f->bib->meta()["Gamma/Homme/g.wav"] = {{"touche", "f6"}};
    f->apres_scan(f->bib->scanner());
    emit onglet("Gamma")->son_depose(QStringLiteral("Alpha/Femme/f.wav"));
    const auto deplace = f->bib->sons.trouver("Gamma/Femme/f.wav");
    ASSERT_TRUE(deplace);
    EXPECT_EQ(deplace->touche, std::string("f6"));
    EXPECT_EQ(messages(*f)[0], t("son_deplace", "f", "Gamma"));
    EXPECT_EQ(lignes(t("son_deplace_touche", "F6", "Gamma")), 0);
}

TEST_F(Depots, UnDeplacementQuiEchoueLaisseLeSonEtSaToucheEnPlaceAvecUnAvertissement) {
    const auto f_son = f->bib->sons.trouver("Alpha/Femme/f.wav");
    f_son->touche = "f5";  // Beta's b answers f5 too: the move would take it away
    ecrire_fichier(audio() / "Beta" / "Femme", "pas un dossier");
    std::error_code err;
    fs::remove(tam_config::CONFIG(), err);
    QString avertissement;
    QTimer::singleShot(0, [&] {
        if (QWidget* boite = QApplication::activeModalWidget()) {
            avertissement = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            boite->close();
        }
    });
    const std::size_t lignes_avant = f->journal.size();
    emit onglet("Beta")->son_depose(QStringLiteral("Alpha/Femme/f.wav"));

    EXPECT_TRUE(avertissement.startsWith(t("err_operation", "").trimmed())) << avertissement.toStdString();
    EXPECT_TRUE(fs::exists(audio() / "Alpha" / "Femme" / "f.wav"));
    EXPECT_EQ(f_son->touche, std::string("f5"));
    EXPECT_EQ(f->bib->meta()["Alpha/Femme/f.wav"]["touche"], "f5");
    EXPECT_EQ(f->journal.size(), lignes_avant);
    EXPECT_FALSE(fs::exists(tam_config::CONFIG()));
}

TEST_F(Depots, UnDepotQuiNeNommeAucunSonOuNeMeneNullePartNeChangeRien) {
    const std::size_t lignes_avant = f->journal.size();
    std::error_code err;
    fs::remove(tam_config::CONFIG(), err);
    struct Cas {
        std::string onglet;
        QString cle;
    };
    const std::vector<Cas> cas = {
        {"Beta", QStringLiteral("Alpha/absent.wav")},
        {"Beta", QStringLiteral("../../../etc/passwd")},
        {"Beta", QStringLiteral("Alpha")},
        {"Beta", QString()},
        {"Alpha", QStringLiteral("Alpha/a.wav")},  // its own category
        {FAV, QStringLiteral("Alpha/absent.wav")},
    };
    for (const Cas& c : cas) emit onglet(c.onglet)->son_depose(c.cle);
    // A category tab whose folder went away since the strip was made.
    QPointer<BoutonOnglet> beta = onglet("Beta");
    fs::remove_all(audio() / "Beta");
    f->bib->scanner();
    emit beta->son_depose(QStringLiteral("Alpha/a.wav"));

    EXPECT_EQ(fichiers(), (std::vector<std::string>{"Alpha/Femme/f.wav", "Alpha/a.wav", "Alpha/c.wav"}));
    EXPECT_EQ(f->journal.size(), lignes_avant);
    EXPECT_FALSE(fs::exists(tam_config::CONFIG()));
    EXPECT_FALSE(f->bib->sons.trouver("Alpha/a.wav")->favori);
}

TEST_F(Depots, UnSonDeposeSurFavorisEnDevientUnUneSeuleFois) {
    emit onglet(FAV)->son_depose(QStringLiteral("Alpha/a.wav"));
    EXPECT_TRUE(f->bib->sons.trouver("Alpha/a.wav")->favori);
    EXPECT_TRUE(f->timer_save->isActive());
    EXPECT_EQ(lignes(t("son_favori", "a")), 1);
    emit onglet(FAV)->son_depose(QStringLiteral("Alpha/a.wav"));
    EXPECT_EQ(lignes(t("son_favori", "a")), 1);
    f->choisir_vue(FAV);
    EXPECT_EQ(montres(), std::vector<std::string>{"Alpha/a.wav"});
}

TEST_F(Depots, ChaqueReconstructionDeLaBandeRemplaceSonGroupeDeBoutons) {
    QPointer<QButtonGroup> premier = f->_groupe_onglets.data();
    QPointer<QAbstractButton> alpha = f->boutons_onglets.at("Alpha").data();
    // New counts only: the same tabs take their new texts.
    f->choisir_genre("F");
    EXPECT_EQ(f->boutons_onglets.at("Alpha").data(), alpha.data());
    EXPECT_EQ(alpha->text(), QStringLiteral(" Alpha  ·  3"));
    EXPECT_EQ(f->_groupe_onglets.data(), premier.data());
    // New categories: the strip is made again, each time with a group of its own.
    for (int i = 0; i < 4; ++i) {
        fs::create_directories(audio() / ("Neuve " + std::to_string(i)));
        f->apres_scan(f->bib->scanner(), true);
        f->choisir_genre(i % 2 == 0 ? "H" : "F");
    }
    supprimer_differes();
    EXPECT_TRUE(premier.isNull());
    EXPECT_TRUE(alpha.isNull());
    // The window's groups: the pages, the genders, the tabs and the wheel's pages.
    EXPECT_EQ(f->findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly).size(), 4);
    // The live group holds exactly the tabs of the views.
    EXPECT_EQ(f->_groupe_onglets->buttons().size(), static_cast<qsizetype>(f->boutons_onglets.size()));
    EXPECT_EQ(bande().size(), f->boutons_onglets.size() + 1);
}

} // namespace
