// Applying the sound editor's choices: a rename and a move that keep the sound's settings, its
// wheel slot and its hotkey in every profile, and its logo; the checks that refuse the whole edit;
// the hotkey clash question; a failed rename or move, after which the settings stay under the key
// the file still has and a chosen logo goes where the file really is.
#include "tests/app/fixture_actions.h"
#include "tests/app/modaux.h"
#include "tests/outils/sous_widget.h"
#include "tests/outils/texte_montre.h"
#include "tests/widgets/clavier_joue.h"

#include "widgets/dialogues/dialog_import.h"
#include "widgets/editeur/dialog_son.h"
#include "widgets/entrees_fixes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using tam_config::Reglages;
using tam_i18n::t;
using tambrel::ChoixSon;
using namespace tam_tests;

namespace {

class Edition : public FixtureActions {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a.wav", "Alpha/b.wav", "Alpha/Homme/h.wav", "Beta/x.wav"}) son(s);
        Reglages cfg = Reglages::object();
        cfg["meta"] = {{"Alpha/a.wav", {{"volume", 1.5}, {"touche", "f5"}, {"roue", 3}, {"couleur", {10, 20, 30}}}},
                       {"Alpha/b.wav", {{"touche", "f6"}}},
                       {"Alpha/Homme/h.wav", {{"touche", "f8"}}},
                       {"Beta/x.wav", {{"touche", "f7"}}}};
        cfg["profils"] = {{"Jour", {{"Alpha/a.wav", {{"touche", "f5"}, {"roue", 3}}}}},
                          {"Nuit", {{"Alpha/a.wav", {{"touche", "f2"}, {"roue", 17}}}, {"Beta/x.wav", {{"roue", 1}}}}},
                          {"Vieux", "pas un profil"}};
        cfg["profil_actif"] = "Jour";
        cfg["nav_suivant"] = "f9";
        cfg["roue_touche"] = "²";
        cfg["ptt"] = "n";
        ouvrir(cfg);
        f->choisir_vue("Alpha");
    }
    const Reglages& profil(const char* nom) const { return f->cfg["profils"][nom]; }

    // The save button of the editor `d`.
    static QPushButton* enregistrer(QWidget* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == t("dlg_ok")) return b;
        return nullptr;
    }
    // What the line right under `w` says, when it is shown (empty otherwise).
    static QString dit_sous(QWidget* w) {
        auto* l = qobject_cast<QLabel*>(sous(w));
        return l != nullptr && !l->isHidden() ? texte_montre(*l) : QString();
    }
};

TEST_F(Edition, UnRenommageEtUnDeplacementGardentLeRecordLaToucheLaCaseDeRoueEtLeLogoDansChaqueProfil) {
    image(logos() / "Alpha" / "a.png", 40, 40);  // the sound's automatic logo
    f->_relire_logos();
    const auto a = f->bib->sons.trouver("Alpha/a.wav");
    ASSERT_EQ(a->icone_effective(), "img:@u/Alpha/a.png");
    f->moteur->jouer(a, std::make_shared<tam_audio::SonDecode>(std::vector<std::int16_t>(2 * 4800, 100)));

    editer("Alpha/a.wav", [](ChoixSon& c) {
        c.nom = QStringLiteral("Klaxon long");
        c.categorie = "Beta";
        c.genre = "F";
        c.volume = 80;
    });

    const std::string cle = "Beta/Femme/Klaxon long.wav";
    EXPECT_EQ(fichiers(audio()), (std::vector<std::string>{"Alpha/Homme/h.wav", "Alpha/b.wav", "Beta/Femme/Klaxon long.wav",
                                                           "Beta/x.wav"}));
    const auto nouveau = f->bib->sons.trouver(cle);
    ASSERT_TRUE(nouveau);
    EXPECT_EQ(nouveau->volume(), 0.8);
    EXPECT_EQ(nouveau->touche, std::string("f5"));
    EXPECT_EQ(nouveau->roue, 3);
    ASSERT_TRUE(nouveau->couleur);
    EXPECT_EQ(nouveau->couleur->r, 10);
    EXPECT_FALSE(f->bib->meta().contains("Alpha/a.wav"));
    // Every profile, the inactive one too, follows the key; entries of other sounds stay.
    EXPECT_EQ(profil("Jour"), (Reglages{{cle, {{"touche", "f5"}, {"roue", 3}}}}));
    EXPECT_EQ(profil("Nuit"), (Reglages{{"Beta/x.wav", {{"roue", 1}}}, {cle, {{"touche", "f2"}, {"roue", 17}}}}));
    EXPECT_EQ(profil("Vieux"), "pas un profil");
    // The automatic logo went with the sound to its new category, under its new name.
    EXPECT_TRUE(fs::exists(logos() / "Beta" / "femme_Klaxon long.png"));
    EXPECT_TRUE(fs::exists(logos() / "Alpha" / "a.png"));
    f->_relire_logos();
    EXPECT_EQ(nouveau->icone_effective(), "img:@u/Beta/femme_Klaxon long.png");
    // A playing sound goes on, at its new gain at once.
    EXPECT_TRUE(f->moteur->joue(a.get()));
    EXPECT_EQ(a->volume(), 0.8);
    EXPECT_TRUE(page.avertissements.empty());
    EXPECT_TRUE(f->timer_save->isActive());
}

// The activity log says what became of the sound, not that one sound went and another came.
TEST_F(Edition, LActiviteDitCeQueLeSonEstDevenu) {
    struct Cas {
        const char* cle;
        std::function<void(ChoixSon&)> modifier;
        std::vector<QString> lignes;  // newest first
    };
    const std::vector<Cas> cas = {
        {"Alpha/a.wav", [](ChoixSon& c) { c.nom = QStringLiteral("Klaxon"); }, {t("son_renomme", "a", "Klaxon")}},
        {"Alpha/b.wav", [](ChoixSon& c) { c.categorie = "Beta"; }, {t("son_deplace", "b", "Beta")}},
        {"Alpha/Homme/h.wav", [](ChoixSon& c) { c.genre = std::nullopt; }, {t("son_deplace", "h", "Alpha")}},
        {"Beta/x.wav",
         [](ChoixSon& c) {
             c.nom = QStringLiteral("y");
             c.categorie = "Alpha";
         },
         {t("son_renomme", "x", "y"), t("son_deplace", "x", "Alpha")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cle);
        const std::size_t avant = f->journal.size();
        editer(c.cle, c.modifier);
        ASSERT_FALSE(f->bib->sons.contient(c.cle));
        const auto m = messages(*f);
        EXPECT_EQ(std::vector<QString>(m.begin(), m.end() - static_cast<std::ptrdiff_t>(avant)), c.lignes);
    }
}

TEST_F(Edition, UnDeplacementSansRenommageGardeLeLogoAutomatiqueDuSon) {
    image(logos() / "Alpha" / "a.png", 40, 40);
    f->_relire_logos();
    editer("Alpha/a.wav", [](ChoixSon& c) { c.categorie = "Beta"; });
    const auto nouveau = f->bib->sons.trouver("Beta/a.wav");
    ASSERT_TRUE(nouveau);
    f->_relire_logos();
    EXPECT_EQ(nouveau->icone_effective(), "img:@u/Beta/a.png");
}

TEST_F(Edition, UnNomVideUneToucheReserveeOuUnConflitRefuseNAppliquentRien) {
    struct Cas {
        const char* quoi;
        std::function<void(ChoixSon&)> modifier;
        bool oui;  // the answer to a clash question
        std::vector<std::string> ouverts;
        QString message;
    };
    const std::vector<Cas> cas = {
        {"name of forbidden characters only", [](ChoixSon& c) { c.nom = QStringLiteral(" ??? "); }, false,
         {"editeur", "avertir"}, t("err_nom", QStringLiteral(" ??? "))},
        {"the wheel key", [](ChoixSon& c) { c.touche = "²"; }, false, {"editeur", "avertir"}, t("nav_touche_prise", "²")},
        {"a navigation key", [](ChoixSon& c) { c.touche = "f9"; }, false, {"editeur", "avertir"},
         t("nav_touche_prise", "F9")},
        {"the game's talk key", [](ChoixSon& c) { c.touche = "n"; }, false, {"editeur", "avertir"},
         t("ptt_touche_prise", "N")},
        {"a key of the same category, answered no", [](ChoixSon& c) { c.touche = "f6"; }, false, {"editeur", "question"},
         t("touche_prise", "F6", "b", "Alpha")},
        {"a key of the target category, answered no",
         [](ChoixSon& c) {
             c.touche = "f7";
             c.categorie = "Beta";
         },
         false, {"editeur", "question"}, t("touche_prise", "F7", "x", "Beta")},
    };
    const Reglages meta_avant = f->bib->meta();
    const auto fichiers_avant = fichiers(audio());
    for (const Cas& c : cas) {
        page = ScriptPage{};
        page.oui = c.oui;
        editer("Alpha/a.wav", [&](ChoixSon& ch) {
            ch.volume = 10;
            ch.favori = true;
            ch.nom = QStringLiteral("autre");
            c.modifier(ch);
        });
        EXPECT_EQ(page.ouverts, c.ouverts) << c.quoi;
        const QString recu = page.avertissements.empty() ? (page.questions.empty() ? QString() : page.questions[0])
                                                         : page.avertissements[0];
        EXPECT_EQ(recu, c.message) << c.quoi;
        const auto a = f->bib->sons.trouver("Alpha/a.wav");
        ASSERT_TRUE(a) << c.quoi;
        EXPECT_EQ(a->volume(), 1.5) << c.quoi;
        EXPECT_FALSE(a->favori) << c.quoi;
        EXPECT_EQ(f->bib->sons.trouver("Alpha/b.wav")->touche, std::string("f6")) << c.quoi;
        EXPECT_EQ(f->bib->meta(), meta_avant) << c.quoi;
        EXPECT_EQ(fichiers(audio()), fichiers_avant) << c.quoi;
    }
}

TEST_F(Edition, OuiAuConflitRetireLaToucheALAutreSonEtLesAutresCategoriesOuLAutreGenreNeDemandentRien) {
    page.oui = true;
    editer("Alpha/a.wav", [](ChoixSon& c) { c.touche = "f6"; });
    EXPECT_EQ(page.questions, std::vector<QString>{t("touche_prise", "F6", "b", "Alpha")});
    EXPECT_EQ(f->bib->sons.trouver("Alpha/a.wav")->touche, std::string("f6"));
    EXPECT_FALSE(f->bib->sons.trouver("Alpha/b.wav")->touche);
    f->sauver();
    EXPECT_FALSE(fichier_reglages()["meta"]["Alpha/b.wav"].contains("touche")) << "written by the save";

    // Beta's x keeps f7 beside a sound of Alpha; a sound for women may share h's key for men.
    page = ScriptPage{};
    editer("Alpha/a.wav", [](ChoixSon& c) { c.touche = "f7"; });
    editer("Alpha/b.wav", [](ChoixSon& c) {
        c.touche = "f8";
        c.genre = "F";
    });
    EXPECT_TRUE(page.questions.empty());
    EXPECT_EQ(f->bib->sons.trouver("Alpha/a.wav")->touche, std::string("f7"));
    EXPECT_EQ(f->bib->sons.trouver("Beta/x.wav")->touche, std::string("f7"));
    EXPECT_EQ(f->bib->sons.trouver("Alpha/Femme/b.wav")->touche, std::string("f8"));
    EXPECT_EQ(f->bib->sons.trouver("Alpha/Homme/h.wav")->touche, std::string("f8"));
}

TEST_F(Edition, UnRenommageSurUnNomPrisGardeLesReglagesSousLAncienneCle) {
    editer("Alpha/a.wav", [](ChoixSon& c) {
        c.nom = QStringLiteral("b");
        c.volume = 50;
        c.coupe = {0.25, 1.5};
        c.epingle = true;
    });
    ASSERT_EQ(page.avertissements.size(), 1u);
    EXPECT_EQ(page.avertissements[0], t("err_operation", "b.wav"));
    const auto a = f->bib->sons.trouver("Alpha/a.wav");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->volume(), 0.5);
    EXPECT_EQ(a->debut, 0.25);
    EXPECT_EQ(a->fin, 1.5);
    EXPECT_TRUE(a->epingle);
    EXPECT_EQ(f->bib->sons.trouver("Alpha/b.wav")->touche, std::string("f6"));
    EXPECT_EQ(profil("Jour"), (Reglages{{"Alpha/a.wav", {{"touche", "f5"}, {"roue", 3}}}}));
    // The page shows the settings applied: the pinned sound comes first.
    EXPECT_EQ(montres().front(), "Alpha/a.wav");
}

TEST_F(Edition, UnLogoChoisiVaOuLeFichierEstVraimentAlleMemeQuandLeDeplacementEchoue) {
    const fs::path png = tmp / "logo.png";
    image(png, 2000, 1000);
    // Beta's "Femme" is a file: the move into it fails after the rename has been done.
    ecrire_fichier(audio() / "Beta" / "Femme", "pas un dossier");
    editer("Alpha/a.wav", [&](ChoixSon& c) {
        c.nom = QStringLiteral("Rire fort");
        c.categorie = "Beta";
        c.genre = "F";
        c.logo_choisi = QString::fromStdString(png.string());
    });
    ASSERT_EQ(page.avertissements.size(), 1u);
    EXPECT_TRUE(page.avertissements[0].startsWith(t("err_operation", "").trimmed()));
    EXPECT_TRUE(fs::exists(audio() / "Alpha" / "Rire fort.wav"));
    // The settings and every profile follow the key the file has now.
    ASSERT_TRUE(f->bib->sons.trouver("Alpha/Rire fort.wav"));
    EXPECT_EQ(f->bib->sons.trouver("Alpha/Rire fort.wav")->touche, std::string("f5"));
    EXPECT_TRUE(profil("Nuit").contains("Alpha/Rire fort.wav"));
    EXPECT_EQ(fichiers(logos()), std::vector<std::string>{"Alpha/Rire fort.png"});
    const QImage stocke(QString::fromStdString((logos() / "Alpha" / "Rire fort.png").string()));
    EXPECT_EQ(stocke.size(), QSize(512, 256));
    EXPECT_EQ(lignes(t("logo_ok", "Rire fort")), 1);
}

TEST_F(Edition, UnLogoChoisiEnDeplacantVersUnGenrePrendLeNomDuGenre) {
    const fs::path png = tmp / "logo.png";
    image(png, 300, 200);
    editer("Alpha/a.wav", [&](ChoixSon& c) {
        c.categorie = "Beta";
        c.genre = "F";
        c.logo_choisi = QString::fromStdString(png.string());
    });
    EXPECT_TRUE(page.avertissements.empty());
    EXPECT_EQ(fichiers(logos()), std::vector<std::string>{"Beta/femme_a.png"});
    EXPECT_EQ(QImage(QString::fromStdString((logos() / "Beta" / "femme_a.png").string())).size(), QSize(300, 200));
    const auto s = f->bib->sons.trouver("Beta/Femme/a.wav");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->icone_effective(), "img:@u/Beta/femme_a.png");
}

TEST_F(Edition, AnnulerNeChangeRienEtSupprimerPasseParLaQuestionDeSuppression) {
    tam_widgets::ETAT.capture = true;
    const Reglages meta_avant = f->bib->meta();
    f->editer_son(f->bib->sons.trouver("Alpha/a.wav"));
    EXPECT_FALSE(tam_widgets::ETAT.capture) << "whatever the editor did with a capture";
    EXPECT_EQ(page.ouverts, std::vector<std::string>{"editeur"});
    EXPECT_EQ(f->bib->meta(), meta_avant);

    page = ScriptPage{};
    editer("Alpha/a.wav", [](ChoixSon& c) {
        c.supprimer = true;
        c.nom.clear();
    });
    EXPECT_EQ(page.questions, std::vector<QString>{t("supprimer_q", "a")});
    EXPECT_TRUE(fs::exists(audio() / "Alpha" / "a.wav")) << "answered no";
}

TEST_F(Edition, LesClesDesProfilsSuiventUnSonQuiChangeDeCle) {
    struct Cas {
        std::string ancienne, nouvelle;
        Reglages attendu;
    };
    const Reglages avant = f->cfg["profils"]["Nuit"];
    const std::vector<Cas> cas = {
        {"", "Beta/y.wav", avant},
        {"Alpha/a.wav", "", avant},
        {"Alpha/a.wav", "Alpha/a.wav", avant},
        {"Alpha/absent.wav", "Beta/y.wav", avant},
        // An entry already at the new key is replaced.
        {"Alpha/a.wav", "Beta/x.wav", Reglages{{"Beta/x.wav", {{"touche", "f2"}, {"roue", 17}}}}},
    };
    for (const Cas& c : cas) {
        f->cfg["profils"]["Nuit"] = avant;
        f->renommer_cle_profils(c.ancienne, c.nouvelle);
        EXPECT_EQ(f->cfg["profils"]["Nuit"], c.attendu) << c.ancienne << " → " << c.nouvelle;
        EXPECT_EQ(f->cfg["profils"]["Vieux"], "pas un profil");
    }
    f->cfg.erase("profils");
    f->renommer_cle_profils("Alpha/a.wav", "Beta/y.wav");
    EXPECT_FALSE(f->cfg.contains("profils"));
}

TEST_F(Edition, UnSonDeposeSurUnOngletEmporteSesEntreesDeProfilEtSonLogo) {
    image(logos() / "Alpha" / "a.png", 40, 40);
    f->_relire_logos();
    ecrire_fichier(audio() / "Beta" / "a.wav", "x");  // the name is taken there
    f->apres_scan(f->bib->scanner(), true);
    f->deplacer_son_vers(QStringLiteral("Alpha/a.wav"), "Beta");
    EXPECT_EQ(profil("Nuit"), (Reglages{{"Beta/x.wav", {{"roue", 1}}}, {"Beta/a (2).wav", {{"touche", "f2"}, {"roue", 17}}}}));
    EXPECT_TRUE(profil("Jour").contains("Beta/a (2).wav"));
    // Under the name the file took there: the sound of that category already named "a" keeps
    // the logo it had (none).
    EXPECT_TRUE(fs::exists(logos() / "Beta" / "a (2).png"));
    EXPECT_FALSE(fs::exists(logos() / "Beta" / "a.png"));
    f->_relire_logos();
    EXPECT_EQ(f->bib->sons.trouver("Beta/a (2).wav")->icone_effective(), "img:@u/Beta/a (2).png");
}

// A sound renamed in the editor keeps the logo that the user gave it; a built-in logo chosen for
// the old name is not carried to another name.
TEST_F(Edition, UnSonRenommeGardeSonLogoDUtilisateur) {
    image(logos() / "Alpha" / "a.png", 40, 40);
    image(logos() / "Alpha" / "homme_h.png", 40, 40);
    f->_relire_logos();
    editer("Alpha/a.wav", [](ChoixSon& c) { c.nom = QStringLiteral("Sirène"); });
    editer("Alpha/Homme/h.wav", [](ChoixSon& c) { c.nom = QStringLiteral("Klaxon"); });
    f->_relire_logos();
    ASSERT_TRUE(f->bib->sons.trouver("Alpha/Sirène.wav"));
    EXPECT_EQ(f->bib->sons.trouver("Alpha/Sirène.wav")->icone_effective(), "img:@u/Alpha/Sirène.png");
    ASSERT_TRUE(f->bib->sons.trouver("Alpha/Homme/Klaxon.wav"));
    EXPECT_EQ(f->bib->sons.trouver("Alpha/Homme/Klaxon.wav")->icone_effective(), "img:@u/Alpha/homme_Klaxon.png");
    EXPECT_TRUE(page.avertissements.empty());
}

TEST_F(Edition, LesVraisDialoguesRendentCeQueLUtilisateurAChoisi) {
    tambrel::remplacer_dialogues_page({});
    const auto reels = tambrel::dialogues_page();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<tam_widgets::DialogSon*>(QApplication::activeModalWidget());
        if (!d) return;
        d->nom->setText(QStringLiteral("Neuf"));
        d->cat->setCurrentIndex(d->cat->findText(QStringLiteral("Beta")));
        d->genre->setCurrentIndex(d->genre->findData(QStringLiteral("F")));
        d->vol->setValue(42);
        d->chk_pin->setChecked(true);
        d->accept();
    });
    const auto a = f->bib->sons.trouver("Alpha/a.wav");
    const std::optional<ChoixSon> c = reels->editer_son(f.get(), a, f->bib->categories, std::nullopt);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->supprimer);
    EXPECT_EQ(c->nom, QStringLiteral("Neuf"));
    EXPECT_EQ(c->categorie, "Beta");
    EXPECT_EQ(c->genre, std::string("F"));
    EXPECT_EQ(c->volume, 42);
    EXPECT_EQ(c->touche, std::string("f5"));
    EXPECT_TRUE(c->epingle);
    EXPECT_FALSE(c->favori);
    ASSERT_TRUE(c->couleur);
    EXPECT_EQ(c->couleur->g, 20);
    EXPECT_FALSE(c->logo_choisi);
    EXPECT_FALSE(c->logo_retire);

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<tam_widgets::DialogImport*>(QApplication::activeModalWidget());
        if (!d) return;
        d->combo_genre->setCurrentIndex(0);  // for everyone
        d->b_ok->click();
    });
    const auto i = reels->importer(f.get(), 2, f->bib->categories, QStringLiteral("Beta"), QStringLiteral("H"));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->categorie, QStringLiteral("Beta"));
    EXPECT_FALSE(i->genre);

    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    EXPECT_FALSE(reels->editer_son(f.get(), a, f->bib->categories, std::nullopt)) << "closed without saving";
}

// Names that imports keep: saving the editor with the name field untouched renames nothing, while
// the volume changed is applied; a typed name is cleaned before the rename.
TEST_F(Edition, EnregistrerSansToucherAuNomNeRenommePasLeFichier) {
    const std::string emoji = "\xF0\x9F\x9A\x93";
    const std::vector<std::string> noms = {"Qui ?", "Re: sirene", "a*b", "ligne\nbrisée", std::string(118, 'n'),
                                           std::string(89, 'e') + emoji};
    for (const std::string& nom : noms) son("Beta/" + nom + ".wav");
    f->apres_scan(f->bib->scanner(), true);
    for (const std::string& nom : noms) {
        SCOPED_TRACE(nom);
        const std::string cle = "Beta/" + nom + ".wav";
        editer(cle, [](ChoixSon& c) { c.volume = 70; });
        EXPECT_TRUE(fs::exists(audio() / cle));
        const auto s = f->bib->sons.trouver(cle);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->volume(), 0.7);
    }
    EXPECT_TRUE(page.avertissements.empty());
    editer("Beta/Qui ?.wav", [](ChoixSon& c) { c.nom = QStringLiteral("Qui ? deux"); });
    EXPECT_TRUE(fs::exists(audio() / "Beta" / "Qui  deux.wav"));
}

} // namespace

// Through the real editor, whose edits must not be lost: a name that cleaning empties keeps it
// open with every choice, said right under the name; once the name is mended the edit goes
// through whole, with no box after it.
TEST_F(Edition, LeVraiEditeurGardeToutQuandLeNomNeGardeRien) {
    tambrel::remplacer_dialogues_page({});
    ScriptModaux modaux;
    bool reste_ouvert = false;
    QString dit;
    std::vector<std::string> boites;
    modaux
        .puis([&](QWidget* w) {
            auto* d = qobject_cast<tam_widgets::DialogSon*>(w);
            ASSERT_TRUE(d);
            d->vol->setValue(130);
            d->touche = "f11";
            d->nom->setText(QStringLiteral("/?*"));
            enregistrer(d)->click();
            reste_ouvert = d->isVisible();
            dit = dit_sous(d->nom);
            if (!reste_ouvert) return;
            d->nom->setText(QStringLiteral("a neuf"));
            enregistrer(d)->click();
        })
        .puis([&](QWidget* w) {
            boites.push_back(lire_boite(w).texte.toStdString());
            echap(w);
        });
    f->editer_son(f->bib->sons.trouver("Alpha/a.wav"));
    EXPECT_TRUE(reste_ouvert);
    EXPECT_EQ(dit.toStdString(), t("dlg_nom_vide").toStdString());
    EXPECT_EQ(boites, std::vector<std::string>{});
    const auto s = f->bib->sons.trouver("Alpha/a neuf.wav");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->volume(), 1.3);
    EXPECT_EQ(s->touche, std::optional<std::string>("f11"));
}

// Through the real editor: a hotkey pressed for the sound that switches views, opens the wheel or
// is the game's talk key is refused right under the hotkey button, which shows the key kept; the
// editor stays open and its edit goes through with that key, with no box after it.
TEST_F(Edition, LeVraiEditeurRefuseUneToucheReserveeLaOuElleEstPressee) {
    struct Cas {
        const char* touche;
        QString dit;
    };
    const Cas cas[] = {
        {"f9", t("nav_touche_prise", "F9")},
        {"²", t("nav_touche_prise", "²")},
        {"n", t("ptt_touche_prise", "N")},
    };
    tambrel::remplacer_dialogues_page({});
    ClavierJoue clavier_joue;
    // The editor reads its keys from the program's keyboard service, for this test only.
    struct Service {
        explicit Service(tam_plateforme::Clavier* c) { tambrel::keyboard = c; }
        ~Service() { tambrel::keyboard = nullptr; }
    } service(&clavier_joue);
    double volume = 1.5;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touche);
        ScriptModaux modaux;
        QString dit, bouton;
        std::vector<std::string> boites;
        volume += 0.1;
        modaux
            .puis([&](QWidget* w) {
                auto* d = qobject_cast<tam_widgets::DialogSon*>(w);
                ASSERT_TRUE(d);
                d->vol->setValue(static_cast<int>(volume * 100 + 0.5));
                clavier_joue.repondre({c.touche});
                d->btn_touche->click();
                ASSERT_TRUE(attendre([&] { return !d->capture_en_cours(); }));
                dit = dit_sous(d->btn_touche);
                bouton = d->btn_touche->text();
                enregistrer(d)->click();
            })
            .puis([&](QWidget* w) {
                boites.push_back(lire_boite(w).texte.toStdString());
                echap(w);
            });
        f->editer_son(f->bib->sons.trouver("Alpha/a.wav"));
        EXPECT_EQ(dit.toStdString(), c.dit.toStdString());
        EXPECT_EQ(bouton.toStdString(), "F5");
        EXPECT_EQ(boites, std::vector<std::string>{});
        const auto a = f->bib->sons.trouver("Alpha/a.wav");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->touche, std::optional<std::string>("f5"));
        EXPECT_DOUBLE_EQ(a->volume(), volume);
    }
}
