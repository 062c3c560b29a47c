// The window's wheel, offscreen with a keyboard service of the test (the mouse blocker finds no
// desktop there, so the wheel follows the motion the test hands to a tick): the wheel key's hooks,
// its press and release, the opening and the empty-wheel notice, the ticks (aim, pages, clicks,
// Escape, time-outs, the key found up) and the close; the key held after a close that was not its
// release, and the program's own presses of the game's talk key.
#include "tests/app/clavier_roue.h"
#include "tests/app/fixture_fenetre.h"

#include "audio/moteur.h"
#include "widgets/etat.h"

using tambrel::Fenetre;
using tam_i18n::t;
using tam_library::PtrSon;
using tam_systeme::ClicSouris;
using namespace tam_tests;

namespace {

using Clics = std::vector<ClicSouris>;

class RoueFenetre : public FixtureFenetre {
protected:
    RoueFenetre() {
        appareils_standard();
        son("POLICE/Sirene.ogg");
        son("EMS/Defib.ogg");
        son("CIVIL/Boire.ogg");
        tambrel::keyboard = &kb;
    }
    ~RoueFenetre() override {
        tam_widgets::ETAT.capture = false;
        if (f) f->close();
    }

    // The window with the settings `cfg` on disk; "Sirene" on slot 0 and "Defib" on slot 2 of the
    // first page, "Boire" on slot 1 of the second page (global slot 9); every played sound noted.
    void construire(tam_config::Reglages cfg = tam_config::Reglages::object()) {
        reglages(cfg);
        f = std::make_unique<Fenetre>();
        for (const auto& s : f->bib->sons) s->roue.reset();
        sirene = f->bib->sons.trouver("POLICE/Sirene.ogg");
        defib = f->bib->sons.trouver("EMS/Defib.ogg");
        boire = f->bib->sons.trouver("CIVIL/Boire.ogg");
        ASSERT_TRUE(sirene && defib && boire);
        f->bib->placer_roue(sirene, 0);
        f->bib->placer_roue(defib, 2);
        f->bib->placer_roue(boire, 9);
        f->jouer_roue = [this](const PtrSon& s) { joues.push_back(s); };
    }

    // The wheel key goes down or up as the service's thread reports it; then the event loop
    // delivers the queued signal.
    void appuyer(const std::string& nom = "²") {
        kb.tenir(nom);
        QCoreApplication::processEvents();
    }
    void relacher(const std::string& nom = "²") {
        kb.lacher(nom);
        QCoreApplication::processEvents();
    }
    // The key comes up without its release reaching the program.
    void relacher_sans_evenement(const std::string& nom = "²") { kb.lacher_en_silence(nom); }
    // The wheel opened by its key, its timer stopped so that only the test's ticks run.
    void ouvrir_par_la_touche() {
        appuyer();
        ASSERT_TRUE(f->roue_ouverte);
        f->timer_roue->stop();
    }
    void viser_haut() {
        f->avancer_roue(0, -150, {});
        ASSERT_EQ(f->roue_ecran->selection(), 0);
    }
    // A new window whose wheel is open in test mode (`test`) or by the held key, aiming at slot 0;
    // the wheel's timer stopped, the test gives the ticks.
    void ouvrir_et_viser_haut(bool test) {
        construire();
        if (test) {
            f->tester_roue();
            f->timer_roue->stop();
        } else {
            ouvrir_par_la_touche();
        }
        viser_haut();
    }

    ClavierRoue kb;
    std::unique_ptr<Fenetre> f;
    PtrSon sirene, defib, boire;
    std::vector<PtrSon> joues;
};

} // namespace

// ---- The wheel key's hooks

TEST_F(RoueFenetre, LaConstructionCrocheteLAppuiEtLeRelacheDeLaToucheDeLaRoue) {
    construire();
    ASSERT_EQ(f->_crochets_roue.size(), 2u);
    const auto c = kb.crochets();
    EXPECT_EQ(c.at(f->_crochets_roue[0]), (std::pair<std::string, bool>{"²", true}));
    EXPECT_EQ(c.at(f->_crochets_roue[1]), (std::pair<std::string, bool>{"²", false}));
}

TEST_F(RoueFenetre, SeuleLaTouchePrincipaleEstCrocheteeEtLesAnciensCrochetsSontRetires) {
    construire();
    struct Cas {
        tam_config::Reglages touche;
        std::optional<std::string> principale;  // none: no hook at all
    };
    const Cas cas[] = {
        {"ctrl+F1", "f1"}, {" Shift + a ", "a"}, {nullptr, std::nullopt}, {"²", "²"}, {"", std::nullopt}, {"f2", "f2"},
    };
    // Every removal fails: each former hook is still asked to go.
    kb.retrait_refuse = true;
    for (const Cas& c : cas) {
        const auto avant = f->_crochets_roue;
        kb.retires.clear();
        f->cfg["roue_touche"] = c.touche;
        f->maj_raccourci_roue();
        EXPECT_EQ(kb.retires, avant) << c.touche.dump();
        if (!c.principale) {
            EXPECT_TRUE(f->_crochets_roue.empty()) << c.touche.dump();
            continue;
        }
        ASSERT_EQ(f->_crochets_roue.size(), 2u) << c.touche.dump();
        const auto en_place = kb.crochets();
        EXPECT_EQ(en_place.at(f->_crochets_roue[0]), std::pair(*c.principale, true)) << c.touche.dump();
        EXPECT_EQ(en_place.at(f->_crochets_roue[1]), std::pair(*c.principale, false)) << c.touche.dump();
    }
}

TEST_F(RoueFenetre, UneToucheInconnueEstSignaleeEtNeLaisseAucunCrochet) {
    kb.inconnues = {"ù"};
    testing::internal::CaptureStdout();
    construire({{"roue_touche", "ctrl+ù"}});
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("[!] Touche de la roue 'ctrl+ù' : touche inconnue sur ce clavier : ù\n"), std::string::npos)
        << sortie;
    EXPECT_TRUE(a_ecrit(*f, t("roue_touche_absente", "CTRL+Ù")));
    EXPECT_TRUE(f->_crochets_roue.empty());
    EXPECT_TRUE(kb.crochets().empty());
    // The try button still opens the wheel.
    f->tester_roue();
    EXPECT_TRUE(f->roue_ouverte);
}

TEST_F(RoueFenetre, QuandLeRelacheNePeutEtreCrocheteLAppuiDejaPoseEstRetire) {
    kb.relache_refuse = true;
    testing::internal::CaptureStdout();
    construire();
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("[!] Touche de la roue '²' : relâché impossible\n"), std::string::npos) << sortie;
    EXPECT_TRUE(a_ecrit(*f, t("roue_touche_absente", "²")));
    EXPECT_TRUE(f->_crochets_roue.empty());
    EXPECT_TRUE(kb.crochets().empty());
    EXPECT_EQ(kb.retires.size(), 1u);
    // No press reaches the window any more.
    appuyer();
    EXPECT_FALSE(f->roue_ouverte);
}

TEST_F(RoueFenetre, SansServiceClavierRienNEstCrocheteEtLeBoutonDEssaiOuvreLaRoue) {
    tambrel::keyboard = nullptr;
    construire();
    EXPECT_TRUE(f->_crochets_roue.empty());
    f->tester_roue();
    EXPECT_TRUE(f->roue_ouverte);
    EXPECT_EQ(f->_mode_roue, "test");
    f->avancer_roue(0, 0, {});
    EXPECT_TRUE(f->roue_ouverte);
}

// ---- Press and release

TEST_F(RoueFenetre, LAppuiVenuDuFilDuClavierOuvreLaRoueSurLeFilDeLInterface) {
    construire();
    std::thread([&] { kb.tenir("²"); }).join();
    // Queued: nothing happens before the event loop runs.
    EXPECT_FALSE(f->roue_ouverte);
    ASSERT_TRUE(attendre([&] { return f->roue_ouverte; }, 2000));
    EXPECT_EQ(f->_mode_roue, "jeu");
    EXPECT_TRUE(f->roue_ecran->isVisible());
    EXPECT_TRUE(f->timer_roue->isActive());
    EXPECT_EQ(f->timer_roue->interval(), 15);
    EXPECT_FALSE(f->roue_ecran->test());
    EXPECT_EQ(f->roue_ecran->touche(), QStringLiteral("²"));
}

TEST_F(RoueFenetre, MaintenirViserRelacherJoueLeSonViseEtGardeSaPage) {
    construire();
    ouvrir_par_la_touche();
    f->avancer_roue(0, 0, {ClicSouris::molette_bas});  // the second page
    f->avancer_roue(150, -150, {});                     // its slot 1
    ASSERT_EQ(f->roue_ecran->son_vise(), boire);
    // The held key repeats its press: nothing changes.
    const double debut = f->_roue_debut;
    appuyer();
    appuyer();
    EXPECT_TRUE(f->roue_ouverte);
    EXPECT_EQ(f->_roue_debut, debut);
    EXPECT_EQ(f->roue_ecran->page(), 1);

    relacher();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_FALSE(f->roue_ecran->isVisible());
    EXPECT_FALSE(f->timer_roue->isActive());
    EXPECT_EQ(joues, std::vector<PtrSon>{boire});
    EXPECT_EQ(f->cfg["roue_page"], 1);
    EXPECT_TRUE(f->timer_save->isActive());
    // The next opening starts on that page.
    ouvrir_par_la_touche();
    EXPECT_EQ(f->roue_ecran->page(), 1);
}

TEST_F(RoueFenetre, RelacherSansViserFermeSansSonNiSauvegarde) {
    construire({{"roue_page", 2}});
    ouvrir_par_la_touche();
    EXPECT_EQ(f->roue_ecran->page(), 2);
    f->timer_save->stop();
    relacher();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_TRUE(joues.empty());
    EXPECT_EQ(f->cfg["roue_page"], 2);
    EXPECT_FALSE(f->timer_save->isActive());
}

TEST_F(RoueFenetre, UnePageGardeeQuiNEstPasUnNumeroDePageNEstPasSuivie) {
    // Only the third page holds a sound: it is the one shown.
    for (const tam_config::Reglages& page : {tam_config::Reglages(true), tam_config::Reglages(1.0),
                                             tam_config::Reglages("1"), tam_config::Reglages(7), tam_config::Reglages(-1)}) {
        construire({{"roue_page", page}});
        for (int c = 0; c < 24; ++c) f->bib->vider_case(c);
        f->bib->placer_roue(boire, 17);
        ouvrir_par_la_touche();
        EXPECT_EQ(f->roue_ecran->page(), 2) << page.dump();
        relacher();
        f->close();
        f.reset();
    }
}

TEST_F(RoueFenetre, AvecUnModificateurLaToucheSeuleNOuvrePas) {
    construire({{"roue_touche", "ctrl+²"}});
    appuyer();
    EXPECT_FALSE(f->roue_ouverte);
    relacher();
    kb.tenir("ctrl");
    ouvrir_par_la_touche();
    viser_haut();
    // The modifier comes up first: the release of the main key still closes and plays.
    kb.lacher("ctrl");
    f->avancer_roue(0, 0, {});
    EXPECT_TRUE(f->roue_ouverte);
    relacher();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_EQ(joues, std::vector<PtrSon>{sirene});
}

TEST_F(RoueFenetre, PendantUneCaptureLaToucheNeFaitRien) {
    construire();
    tam_widgets::ETAT.capture = true;
    appuyer();
    EXPECT_FALSE(f->roue_ouverte);
    relacher();
    tam_widgets::ETAT.capture = false;
    ouvrir_par_la_touche();
    viser_haut();
    tam_widgets::ETAT.capture = true;
    relacher();
    EXPECT_TRUE(f->roue_ouverte);
    EXPECT_TRUE(joues.empty());
}

TEST_F(RoueFenetre, LimiteeAuJeuLaToucheNeBloquePasLaSourisHorsDuJeu) {
    // No desktop here: the game is not in front.
    construire({{"roue_fivem_seulement", true}});
    appuyer();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_FALSE(f->roue_ecran->isVisible());
    EXPECT_FALSE(a_ecrit(*f, t("roue_souris_aucun")));
}

TEST_F(RoueFenetre, UneRoueVideMontreLAvisSansBloquerLaSouris) {
    construire();
    for (int c = 0; c < 24; ++c) f->bib->vider_case(c);
    const auto lignes = f->journal.size();
    appuyer();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_FALSE(f->roue_ecran->isVisible());
    EXPECT_EQ(f->journal.size(), lignes);
    ASSERT_TRUE(f->notif->isVisible());
    EXPECT_EQ(f->notif->titre, t("tab_roue"));
    EXPECT_EQ(f->notif->sous, t("roue_vide_notif"));
    EXPECT_EQ(f->notif->touches, QString());
    EXPECT_EQ(f->notif->glyphe, QStringLiteral("cible"));
    EXPECT_EQ(f->notif->couleur, (tam_widgets::Rgb{255, 200, 60}));
    EXPECT_EQ(f->notif->minuteur->interval(), 1800);
    // The try button says the same.
    f->notif->hide();
    f->tester_roue();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_TRUE(f->notif->isVisible());
}

TEST_F(RoueFenetre, EnModeEssaiLeRelacheNeFermePasEtUnClicSurUneCaseJoue) {
    construire();
    f->tester_roue();
    ASSERT_TRUE(f->roue_ouverte);
    f->timer_roue->stop();
    EXPECT_EQ(f->_mode_roue, "test");
    EXPECT_TRUE(f->roue_ecran->test());
    const double debut = f->_roue_debut;
    f->tester_roue();
    EXPECT_EQ(f->_roue_debut, debut);
    appuyer();
    relacher();
    // The key is up: in test mode that closes nothing either.
    f->avancer_roue(0, 0, {});
    EXPECT_TRUE(f->roue_ouverte);
    viser_haut();
    f->avancer_roue(0, 0, {ClicSouris::gauche});
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_EQ(joues, std::vector<PtrSon>{sirene});
}

TEST_F(RoueFenetre, LeModeDeLaSourisEstNoteALaPremiereOuvertureEtQuandIlChange) {
    construire();
    const auto lignes = [&] {
        return std::count_if(f->journal.begin(), f->journal.end(),
                             [](const QString& l) { return l.mid(8) == t("roue_souris_aucun"); });
    };
    ouvrir_par_la_touche();
    relacher();
    ouvrir_par_la_touche();
    relacher();
    EXPECT_EQ(lignes(), 1);
    // The filter blocked the mouse last time: "none" is news again.
    f->_mode_souris_note = "separe";
    ouvrir_par_la_touche();
    relacher();
    EXPECT_EQ(lignes(), 2);
}

// ---- The ticks of the open wheel

TEST_F(RoueFenetre, LesClicsEtLesCransDUnTic) {
    struct Cas {
        const char* nom;
        int page_depart;
        bool viser;  // the pointer on slot 0 of the page shown, else in the centre
        Clics clics;
        bool ouverte;
        int page;
        bool joue;  // the sound of slot 0 of the first page
    };
    using C = ClicSouris;
    const Cas cas[] = {
        {"clic droit et clic gauche", 0, true, {C::gauche, C::droit}, false, 0, false},
        {"clic gauche sur une case", 0, true, {C::gauche}, false, 0, true},
        {"clic gauche sur une case vide", 1, true, {C::gauche}, false, 1, false},
        {"deux clics au centre", 0, false, {C::gauche, C::gauche}, true, 2, false},
        {"trois clics au centre", 1, false, {C::gauche, C::gauche, C::gauche}, true, 1, false},
        {"cran vers le bas sur la dernière page", 2, false, {C::molette_bas}, true, 0, false},
        {"cran vers le haut sur la première page", 0, false, {C::molette_haut}, true, 2, false},
        {"deux crans en sens contraires", 1, true, {C::molette_bas, C::molette_haut}, true, 1, false},
    };
    for (const Cas& c : cas) {
        construire({{"roue_page", c.page_depart}});
        ouvrir_par_la_touche();
        if (c.viser) f->avancer_roue(0, -150, {});
        f->_roue_debut -= 5.0;
        const double avant = f->_roue_debut;
        f->avancer_roue(0, 0, c.clics);
        EXPECT_EQ(f->roue_ouverte, c.ouverte) << c.nom;
        EXPECT_EQ(f->roue_ecran->page(), c.page) << c.nom;
        EXPECT_EQ(joues, c.joue ? std::vector<PtrSon>{sirene} : std::vector<PtrSon>{}) << c.nom;
        // A page turn restarts the time-out.
        if (c.ouverte) {
            EXPECT_GT(f->_roue_debut, avant + 4.0) << c.nom;
        }
        joues.clear();
        f->close();
        f.reset();
    }
}

TEST_F(RoueFenetre, LeDelaiFermeSansSonQuandLesPagesNeTournentPlus) {
    struct Cas {
        bool test;
        double ecoule;
        bool ouverte;
    };
    const Cas cas[] = {{false, 7.5, true}, {false, 8.5, false}, {true, 9.5, true}, {true, 10.5, false}};
    for (const Cas& c : cas) {
        ouvrir_et_viser_haut(c.test);
        // Aiming does not restart the time-out.
        f->_roue_debut = tam_audio::horloge() - c.ecoule;
        f->avancer_roue(0, 0, {});
        EXPECT_EQ(f->roue_ouverte, c.ouverte) << c.test << " " << c.ecoule;
        EXPECT_TRUE(joues.empty());
        f->close();
        f.reset();
    }
    // A notch gives the time again.
    construire();
    ouvrir_par_la_touche();
    f->_roue_debut = tam_audio::horloge() - 7.9;
    f->avancer_roue(0, 0, {ClicSouris::molette_bas});
    f->_roue_debut -= 0.5;
    f->avancer_roue(0, 0, {});
    EXPECT_TRUE(f->roue_ouverte);
}

TEST_F(RoueFenetre, EchapFermeSansSonDansLesDeuxModes) {
    for (const bool test : {false, true}) {
        ouvrir_et_viser_haut(test);
        kb.tenir("esc");
        f->avancer_roue(0, 0, {});
        EXPECT_FALSE(f->roue_ouverte) << test;
        EXPECT_TRUE(joues.empty()) << test;
        kb.lacher("esc");
        relacher();
        f->close();
        f.reset();
    }
}

TEST_F(RoueFenetre, UnAppuiBrefSurEchapEntreDeuxTicsFermeSansSonDansLesDeuxModes) {
    for (const bool test : {false, true}) {
        ouvrir_et_viser_haut(test);
        // Down and up again before any tick could ask whether it is held.
        kb.tenir("esc");
        kb.lacher("esc");
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->roue_ouverte) << test;
        EXPECT_FALSE(f->roue_ecran->isVisible()) << test;
        EXPECT_TRUE(joues.empty()) << test;
        // A closed wheel listens to Escape no more.
        for (const auto& [h, c] : kb.crochets()) EXPECT_NE(c.first, "esc") << test;
        relacher();
        f->close();
        f.reset();
    }
}

TEST_F(RoueFenetre, UneOuvertureQuiEchoueEnCheminNeLaisseNiRoueAfficheeNiRoueOuverte) {
    // The service refuses Escape once the wheel is on screen.
    kb.inconnues = {"esc"};
    construire();
    appuyer();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_FALSE(f->roue_ecran->isVisible());
    EXPECT_FALSE(f->timer_roue->isActive());
    EXPECT_FALSE(f->bloqueur->actif());
    relacher();
    EXPECT_TRUE(joues.empty());
    // The next opening starts from a clean state.
    kb.inconnues.clear();
    appuyer();
    EXPECT_TRUE(f->roue_ouverte);
    EXPECT_TRUE(f->roue_ecran->isVisible());
}

TEST_F(RoueFenetre, LaToucheTrouveeLeveeFermeEtJoueCommeSonRelache) {
    construire();
    ouvrir_par_la_touche();
    viser_haut();
    // A question that fails counts as the key still held.
    kb.question_refusee = true;
    f->avancer_roue(0, 0, {});
    EXPECT_TRUE(f->roue_ouverte);
    kb.question_refusee = false;
    relacher_sans_evenement();
    f->avancer_roue(0, 0, {});
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_EQ(joues, std::vector<PtrSon>{sirene});
    // The key is up: the next press opens at once.
    appuyer();
    EXPECT_TRUE(f->roue_ouverte);
}

TEST_F(RoueFenetre, LaMinuterieDeLaRoueTrouveLaToucheLevee) {
    // The real 15 ms timer: a tick of its own finds the lost release.
    construire();
    appuyer();
    ASSERT_TRUE(f->roue_ouverte);
    f->avancer_roue(0, -150, {});
    relacher_sans_evenement();
    ASSERT_TRUE(attendre([&] { return !f->roue_ouverte; }, 2000));
    EXPECT_EQ(joues, std::vector<PtrSon>{sirene});
}

// ---- A close that was not the key's release

TEST_F(RoueFenetre, ApresUneFermetureSansRelacheLaToucheTenueNeRouvrePasLaRoue) {
    struct Cas {
        const char* nom;
        std::function<void()> fermer;
    };
    const Cas cas[] = {
        {"clic droit", [this] { f->avancer_roue(0, 0, {ClicSouris::droit}); }},
        {"clic gauche sur une case", [this] { f->avancer_roue(0, 0, {ClicSouris::gauche}); }},
        {"échap",
         [this] {
             kb.tenir("esc");
             f->avancer_roue(0, 0, {});
             kb.lacher("esc");
         }},
        {"délai",
         [this] {
             f->_roue_debut -= 9.0;
             f->avancer_roue(0, 0, {});
         }},
    };
    for (const Cas& c : cas) {
        construire();
        ouvrir_par_la_touche();
        viser_haut();
        c.fermer();
        ASSERT_FALSE(f->roue_ouverte) << c.nom;
        // The held key repeats its press: the wheel stays closed and the mouse free.
        appuyer();
        appuyer();
        EXPECT_FALSE(f->roue_ouverte) << c.nom;
        EXPECT_FALSE(f->roue_ecran->isVisible()) << c.nom;
        // Released and pressed again: it opens.
        relacher();
        appuyer();
        EXPECT_TRUE(f->roue_ouverte) << c.nom;
        relacher();
        f->close();
        f.reset();
        joues.clear();
    }
}

TEST_F(RoueFenetre, UneFermetureQuandLaToucheEstDejaLeveeNAttendAucunRelache) {
    construire();
    ouvrir_par_la_touche();
    // The key came up, its release still on its way, and a right click in the same tick.
    relacher_sans_evenement();
    f->avancer_roue(0, 0, {ClicSouris::droit});
    ASSERT_FALSE(f->roue_ouverte);
    appuyer();
    EXPECT_TRUE(f->roue_ouverte);
}

// ---- The game's talk key pressed by the program itself

TEST_F(RoueFenetre, QuandLaToucheDuJeuPresseLaToucheDeLaRoue) {
    struct Cas {
        tam_config::Reglages roue, ptt;
        bool presse;
    };
    const Cas cas[] = {
        {"²", "²", true},
        {"n", "ctrl+n", true},     // the talk key's main key
        {"ctrl", "ctrl+n", true},  // one of its modifiers, pressed first
        {"alt+n", "N", true},      // the wheel's main key, whatever the wheel's modifiers
        {"shift+²", "n", false},
        {"n", "alt+ctrl", false},
        {"²", nullptr, false},
        {nullptr, "²", false},
        {"", "", false},
    };
    for (const Cas& c : cas) {
        const tam_config::Reglages cfg = {{"roue_touche", c.roue}, {"ptt", c.ptt}};
        EXPECT_EQ(Fenetre::ptt_presse_touche(cfg, c.roue.is_string() ? c.roue.get<std::string>() : ""), c.presse)
            << cfg.dump();
    }
}

TEST_F(RoueFenetre, LaToucheDuJeuPresseeParLeProgrammeNOuvrePasLaRoue) {
    construire({{"ptt", "²"}});
    // A sound plays for a while: the program presses the game's key, which is the wheel key too,
    // and the service reports that press to the wheel's hook.
    f->ptt_fin = f->_horloge() + 60.0;
    f->ptt_appuyer();
    ASSERT_TRUE(f->ptt_enfonce);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_FALSE(f->roue_ecran->isVisible());
    // Once the program let it go, the user's own press opens the wheel.
    f->ptt_fin = 0.0;
    f->ptt_relacher();
    QCoreApplication::processEvents();
    appuyer();
    EXPECT_TRUE(f->roue_ouverte);
    relacher();
    // Another talk key held by the program does not stand in the way.
    f->cfg["ptt"] = "n";
    f->ptt_fin = f->_horloge() + 60.0;
    f->ptt_appuyer();
    ASSERT_TRUE(f->ptt_enfonce);
    appuyer();
    EXPECT_TRUE(f->roue_ouverte);
}

// ---- The window's close

TEST_F(RoueFenetre, FermerLaFenetreFermeLaRoueSansSonEtRendLaSouris) {
    construire();
    ouvrir_par_la_touche();
    viser_haut();
    f->show();
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(f->roue_ouverte);
    EXPECT_FALSE(f->roue_ecran->isVisible());
    EXPECT_FALSE(f->bloqueur->actif());
    EXPECT_FALSE(f->timer_roue->isActive());
    EXPECT_TRUE(joues.empty());
}

TEST_F(RoueFenetre, FermerLaFenetreGardeDansLesReglagesEcritsLaPageQueMontraitLaRoue) {
    construire({{"roue_page", 0}});
    ouvrir_par_la_touche();
    f->avancer_roue(0, 0, {ClicSouris::molette_bas});
    f->avancer_roue(0, 0, {ClicSouris::molette_bas});
    ASSERT_EQ(f->roue_ecran->page(), 2);
    f->show();
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(joues.empty());
    EXPECT_EQ(f->cfg["roue_page"], 2);
    EXPECT_EQ(fichier_reglages()["roue_page"], 2);
}
