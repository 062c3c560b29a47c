// The wheel view of the real window, offscreen: tiles of the grid dropped on the editor's slots end
// in the sounds' records, the activity log and the wheel over the game; slots swapped and dragged
// out; foreign or out-of-range payloads and slot numbers change nothing; the category filter of
// the grid; the slot menu; the page buttons; the help line and the key buttons of the panel; the
// volume panel hidden in a narrow window; the slot names of the log.
#include "tests/app/fixture_page.h"
#include "tests/app/modaux.h"
#include "tests/audio/fichiers_son.h"

#include "library/constantes.h"
#include "widgets/etat.h"
#include "widgets/glisser.h"
#include "widgets/roue/geometrie.h"

#include <QCursor>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using tambrel::Fenetre;
using tam_config::Reglages;
using tam_i18n::t;
using tam_library::PtrSon;
using tam_widgets::MIME_CASE;
using tam_widgets::MIME_SON;
using namespace tam_tests;

namespace {

const std::string KLAXON = "Klaxon/klaxon_long.wav";
const std::string SIRENE = "Police/sirene.wav";
const std::string RADIO = "Police/radio.wav";
const std::string AMBULANCE = "EMS/ambulance.wav";

class VueRoue : public FixturePage {
protected:
    // Four short sounds in three categories, an empty wheel, the window shown on the wheel view.
    void montrer(Reglages cfg = Reglages::object()) {
        for (const std::string& cle : {KLAXON, SIRENE, RADIO, AMBULANCE}) {
            fs::create_directories((audio() / cle).parent_path());
            ecrire_wav(audio() / cle, 48000, 2, sinus(4800));
        }
        cfg["vue"] = std::string(tam_library::ROUE);
        cfg["roue_preremplie"] = true;
        ouvrir(cfg);
        f->resize(1180, 760);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        ASSERT_TRUE(f->editeur_roue && f->editeur_roue->isVisible());
    }
    ~VueRoue() override {
        tam_widgets::ETAT.capture = false;
        if (f) f->close();
    }

    PtrSon son_de(const std::string& cle) const { return f->bib->sons.trouver(cle); }
    tam_widgets::EditeurRoue& editeur() const { return *f->editeur_roue; }

    // The middle of slot i of the page shown, in the editor's pixels.
    QPointF milieu(int i) const {
        const auto [centre, rayon] = editeur()._geo();
        return tam_widgets::centre_case(centre, rayon, i);
    }
    // A drag of `format` carrying `octets`, from `source` (null: from outside the program), moved
    // over slot i of page `page` and dropped there. Whether the editor took it.
    bool deposer(const char* format, const QByteArray& octets, int page, int i, const QObject* source) {
        editeur().aller_page(page);
        QMimeData d;
        d.setData(QString::fromLatin1(format), octets);
        editeur()._survoler_depot(&d, source, milieu(i));
        return editeur()._deposer(&d, source, milieu(i));
    }
    bool deposer_son(const std::string& cle, int case_) {
        return deposer(MIME_SON, QByteArray::fromStdString(cle), case_ / 8, case_ % 8, f->grille);
    }

    void souris(QEvent::Type type, QPointF pos, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
        QMouseEvent e(type, pos, editeur().mapToGlobal(pos), bouton, boutons, Qt::NoModifier);
        QCoreApplication::sendEvent(&editeur(), &e);
    }
    void clic_droit(int i) { souris(QEvent::MouseButtonPress, milieu(i), Qt::RightButton, Qt::RightButton); }

    // The slot in the sound's record of the settings file, after a save.
    std::optional<int> case_enregistree(const std::string& cle) {
        f->sauver();
        const Reglages meta = fichier_reglages()["meta"];
        if (!meta.contains(cle) || !meta[cle].contains("roue")) return std::nullopt;
        return meta[cle]["roue"].get<int>();
    }
    // The sounds of the wheel by slot, as keys ("" for an empty slot), up to the last filled one.
    std::vector<std::string> roue() const {
        std::vector<std::string> r;
        for (const PtrSon& s : f->bib->roue()) r.push_back(s ? s->cle : "");
        while (!r.empty() && r.back().empty()) r.pop_back();
        return r;
    }
};

TEST_F(VueRoue, UneTuileDeposeeSurUneCaseEstDansLeRecordLeJournalEtLaRoueDuJeu) {
    montrer();
    const PtrSon klaxon = son_de(KLAXON);
    const PtrSon sirene = son_de(SIRENE);
    f->timer_save->stop();
    ASSERT_TRUE(deposer_son(KLAXON, 9));
    EXPECT_EQ(klaxon->roue, 9);
    EXPECT_EQ(editeur().toutes()[9], klaxon);
    EXPECT_EQ(editeur().cases()[1], klaxon);
    // The file name without its extension, underscores kept; the slot named in French.
    EXPECT_EQ(messages(*f).front(), QStringLiteral("Roue : « klaxon_long » placé en haut à droite · page 2"));
    EXPECT_EQ(cles(f->liste_vue), std::vector<std::string>{KLAXON});
    EXPECT_TRUE(f->timer_save->isActive());
    EXPECT_EQ(case_enregistree(KLAXON), 9);

    // The wheel over the game opens on the page that holds it, in the same slot.
    f->tester_roue();
    ASSERT_TRUE(f->roue_ouverte);
    EXPECT_EQ(f->roue_ecran->page(), 1);
    EXPECT_EQ(f->roue_ecran->cases()[1], klaxon);
    f->fermer_roue(false);

    // Dropped on another slot, it moves there; another sound dropped there takes it off the wheel.
    // Each placement writes one line.
    const int avant = static_cast<int>(f->journal.size());
    ASSERT_TRUE(deposer_son(KLAXON, 0));
    EXPECT_EQ(roue(), std::vector<std::string>{KLAXON});
    ASSERT_TRUE(deposer_son(SIRENE, 0));
    EXPECT_EQ(roue(), std::vector<std::string>{SIRENE});
    EXPECT_EQ(klaxon->roue, std::nullopt);
    EXPECT_EQ(static_cast<int>(f->journal.size()), avant + 2);
    EXPECT_EQ(case_enregistree(KLAXON), std::nullopt);
    EXPECT_EQ(case_enregistree(SIRENE), 0);
    EXPECT_EQ(cles(f->liste_vue), std::vector<std::string>{SIRENE});
}

TEST_F(VueRoue, UneCaseDeposeeSurUneAutreLesEchangeEtGlisseeHorsDeLaRoueLaVide) {
    montrer();
    ASSERT_TRUE(deposer_son(SIRENE, 2));
    ASSERT_TRUE(deposer_son(RADIO, 6));
    ASSERT_TRUE(deposer_son(AMBULANCE, 17));
    const std::size_t lignes_avant = f->journal.size();

    // Slot 2 dropped on slot 6: a swap, without a log line.
    ASSERT_TRUE(deposer(MIME_CASE, "2", 0, 6, &editeur()));
    EXPECT_EQ(roue(), (std::vector<std::string>{"", "", RADIO, "", "", "", SIRENE, "", "", "", "", "", "", "", "", "", "",
                                                AMBULANCE}));
    EXPECT_EQ(case_enregistree(SIRENE), 6);
    EXPECT_EQ(case_enregistree(RADIO), 2);
    // A slot dropped on itself changes nothing but still refreshes and schedules the save.
    f->timer_save->stop();
    ASSERT_TRUE(deposer(MIME_CASE, "6", 0, 6, &editeur()));
    EXPECT_EQ(son_de(SIRENE)->roue, 6);
    EXPECT_TRUE(f->timer_save->isActive());
    EXPECT_EQ(f->journal.size(), lignes_avant);

    // Slot 2 pressed and dragged away: nobody takes it (the offscreen platform ends every drag at
    // once, unaccepted), so it leaves the wheel and the view's list closes the gap.
    editeur().aller_page(0);
    souris(QEvent::MouseButtonPress, milieu(2), Qt::LeftButton, Qt::LeftButton);
    souris(QEvent::MouseMove, milieu(2) + QPointF(0, 3 * QApplication::startDragDistance()), Qt::NoButton,
           Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, milieu(2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(son_de(RADIO)->roue, std::nullopt);
    EXPECT_EQ(editeur().toutes()[2], nullptr);
    EXPECT_EQ(messages(*f).front(), t("roue_log_retire"));
    EXPECT_EQ(cles(f->liste_vue), (std::vector<std::string>{SIRENE, AMBULANCE}));
    EXPECT_EQ(case_enregistree(RADIO), std::nullopt);
    EXPECT_EQ(case_enregistree(SIRENE), 6);
}

TEST_F(VueRoue, UneCaseVideeParUnRechargementEntreLAppuiEtLeGlisserNeSeGlissePas) {
    montrer();
    ASSERT_TRUE(deposer_son(SIRENE, 2));
    souris(QEvent::MouseButtonPress, milieu(2), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(editeur().appui(), 2);
    // A profile without that slot is applied meanwhile (the wheel's sounds reloaded): the press
    // is forgotten, so the move drags nothing and the release plays nothing.
    f->bib->vider_case(2);
    f->appliquer_profil(f->cfg["profil_actif"].get<std::string>());
    ASSERT_EQ(editeur().toutes()[2], nullptr);
    EXPECT_EQ(editeur().appui(), std::nullopt);
    const std::size_t lignes_avant = f->journal.size();
    souris(QEvent::MouseMove, milieu(2) + QPointF(0, 3 * QApplication::startDragDistance()), Qt::NoButton,
           Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, milieu(2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f->journal.size(), lignes_avant);
    EXPECT_EQ(son_de(SIRENE)->utilisations, 0);
}

TEST_F(VueRoue, UnContenuEtrangerOuUnNumeroHorsDeLaRoueNeChangeRien) {
    montrer();
    ASSERT_TRUE(deposer_son(SIRENE, 3));
    f->sauver();
    const std::string meta_avant = fichier_reglages()["meta"].dump();
    const std::vector<std::string> roue_avant = roue();
    const std::size_t lignes_avant = f->journal.size();
    f->timer_save->stop();

    struct Depot {
        const char* format;
        QByteArray octets;
        bool du_programme;
    };
    for (const Depot& d : {Depot{MIME_SON, QByteArray::fromStdString(RADIO), false}, Depot{MIME_CASE, "3", false},
                           Depot{MIME_CASE, "24", true}, Depot{MIME_CASE, "-1", true}, Depot{MIME_CASE, "3 ", true},
                           Depot{MIME_CASE, "٣", true}, Depot{"text/plain", "3", true}}) {
        SCOPED_TRACE(d.octets.toStdString());
        EXPECT_FALSE(deposer(d.format, d.octets, 0, 5, d.du_programme ? static_cast<QObject*>(f->grille) : nullptr));
    }
    // A key that names no sound is taken by the editor and ignored by the window.
    EXPECT_TRUE(deposer(MIME_SON, "Police/parti.wav", 0, 5, f->grille));
    // Slot numbers outside the wheel, as a caller could give them.
    f->placer_dans_roue(QString::fromStdString(RADIO), 24);
    f->placer_dans_roue(QString::fromStdString(RADIO), -1);
    f->echanger_cases_roue(3, 30);
    f->echanger_cases_roue(-8, 3);
    f->vider_case_roue(24);
    f->vider_case_roue(std::nullopt);
    f->menu_case_roue(-5);
    f->menu_case_roue(24);

    EXPECT_EQ(roue(), roue_avant);
    EXPECT_EQ(f->journal.size(), lignes_avant);
    EXPECT_FALSE(f->timer_save->isActive());
    f->sauver();
    EXPECT_EQ(fichier_reglages()["meta"].dump(), meta_avant);
}

TEST_F(VueRoue, LeFiltreDeCategorieLimiteLaGrilleEtGardeSonChoixTantQueLaCategorieExiste) {
    montrer();
    QComboBox& combo = *f->combo_cat_roue;
    ASSERT_TRUE(combo.isVisible());
    QStringList textes;
    for (int i = 0; i < combo.count(); ++i) textes << combo.itemText(i);
    EXPECT_EQ(textes, (QStringList{t("roue_cat_toutes"), "EMS", "Klaxon", "Police"}));
    EXPECT_FALSE(combo.itemData(0).isValid());
    EXPECT_EQ(montres(), (std::vector<std::string>{AMBULANCE, KLAXON, RADIO, SIRENE}));

    combo.setCurrentIndex(3);
    emit combo.activated(3);
    EXPECT_EQ(montres(), (std::vector<std::string>{RADIO, SIRENE}));
    // Refreshes keep the choice and fire no signal of the combo.
    QSignalSpy index(&combo, &QComboBox::currentIndexChanged);
    f->rafraichir_grille(false);
    f->placer_dans_roue(QString::fromStdString(KLAXON), 0);
    EXPECT_EQ(index.count(), 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Police"));
    EXPECT_EQ(montres(), (std::vector<std::string>{RADIO, SIRENE}));

    // The category gone: back to all categories.
    fs::remove_all(audio() / "Police");
    f->rescanner();
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(montres(), (std::vector<std::string>{AMBULANCE, KLAXON}));

    // Out of the wheel view the filter and the panel go away.
    f->choisir_vue("EMS");
    EXPECT_FALSE(combo.isVisible());
    EXPECT_FALSE(f->panneau_roue->isVisible());
    EXPECT_EQ(montres(), std::vector<std::string>{AMBULANCE});
}

TEST_F(VueRoue, LeMenuDUneCaseJoueOuRetireEtUneCaseVideNEnAPas) {
    Reglages cfg = Reglages::object();
    cfg["langue"] = "en";
    montrer(cfg);
    ASSERT_TRUE(deposer_son(KLAXON, 4));
    const PtrSon klaxon = son_de(KLAXON);

    // A right press on an empty slot opens nothing (a menu would get this answer).
    {
        ScriptModaux modaux;
        bool ouvert = false;
        modaux.puis([&](QWidget* w) {
            ouvert = true;
            w->close();
        });
        clic_droit(1);
        patienter(30);
        EXPECT_FALSE(ouvert);
    }
    // On a filled slot: exactly the two entries; "Play" plays it.
    {
        ScriptModaux modaux;
        QStringList entrees;
        modaux.puis([&](QWidget* w) {
            for (QAction* a : w->actions()) entrees << a->text();
            choisir(w, QStringLiteral("Play"));
        });
        clic_droit(4);
        EXPECT_EQ(entrees, (QStringList{"Play", "Remove from the wheel"}));
        ASSERT_TRUE(attendre_echantillons(*f));
        EXPECT_EQ(klaxon->utilisations, 1);
        EXPECT_TRUE(f->moteur->joue(klaxon.get()));
        EXPECT_EQ(klaxon->roue, 4);
    }
    // "Remove from the wheel" empties the slot; a menu closed without a choice does nothing.
    {
        ScriptModaux modaux;
        modaux.puis([](QWidget* w) { w->close(); });
        clic_droit(4);
        EXPECT_EQ(klaxon->roue, 4);
        modaux.puis([](QWidget* w) { choisir(w, QStringLiteral("Remove from the wheel")); });
        clic_droit(4);
        EXPECT_TRUE(modaux.fini());
        EXPECT_EQ(klaxon->roue, std::nullopt);
        EXPECT_EQ(messages(*f).front(), QStringLiteral("Wheel: slot cleared"));
        EXPECT_EQ(case_enregistree(KLAXON), std::nullopt);
    }
}

TEST_F(VueRoue, LesBoutonsDePageSuiventLaPageDeLEditeurQuoiQuiLaTourne) {
    montrer();
    auto coches = [&] {
        std::vector<bool> c;
        for (const auto& b : f->boutons_pages_roue) c.push_back(b->isChecked());
        return c;
    };
    ASSERT_EQ(f->boutons_pages_roue.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f->boutons_pages_roue[k]->text(), QStringLiteral("Page %1").arg(k + 1));
    EXPECT_EQ(coches(), (std::vector<bool>{true, false, false}));

    struct Pas {
        const char* quoi;
        std::function<void()> action;
        int page;
    };
    const std::vector<Pas> pas = {
        {"third button", [&] { f->boutons_pages_roue[2]->click(); }, 2},
        {"same button again", [&] { f->boutons_pages_roue[2]->click(); }, 2},
        {"click on the centre", [&] {
             const QPointF c = editeur()._geo().first;
             souris(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
             souris(QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
         }, 0},
        {"the editor turned", [&] { editeur().aller_page(1); }, 1},
        {"a change of the wheel", [&] { deposer_son(SIRENE, 22); }, 2},
        {"a refresh", [&] { f->rafraichir_grille(false); }, 2},
    };
    for (const Pas& p : pas) {
        p.action();
        EXPECT_EQ(editeur().page(), p.page) << p.quoi;
        std::vector<bool> voulu(3, false);
        voulu[static_cast<std::size_t>(p.page)] = true;
        EXPECT_EQ(coches(), voulu) << p.quoi;
    }

    // A rebuild of the interface makes a new panel on page 0, in the new language.
    const QPointer<tam_widgets::EditeurRoue> ancien = f->editeur_roue;
    f->changer_langue("en");
    ASSERT_TRUE(attendre([&] { return !ancien && f->editeur_roue; }));
    EXPECT_EQ(f->editeur_roue->page(), 0);
    EXPECT_EQ(coches(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(f->boutons_pages_roue[0]->text(), QStringLiteral("Page 1"));
    EXPECT_EQ(f->editeur_roue->toutes()[22], son_de(SIRENE));
}

TEST_F(VueRoue, LaLigneDAideEtLesBoutonsDeToucheMontrentLaToucheDeLaRoue) {
    clavier_factice();
    montrer();
    const QString span = QStringLiteral("<span style='color:#fde68a; font-weight:800;'>&nbsp;%1&nbsp;</span>");
    const std::vector<std::pair<Reglages, QString>> cas = {
        {"f1", t("roue_aide", span.arg("F1"))},
        {"²", t("roue_aide", span.arg("²"))},
        {"ctrl+<", t("roue_aide", span.arg("CTRL+&lt;"))},
        {"", t("roue_aide_sans_touche")},
        {nullptr, t("roue_aide_sans_touche")},
    };
    for (const auto& [touche, aide] : cas) {
        f->cfg["roue_touche"] = touche;
        f->rafraichir_roue();
        EXPECT_EQ(f->lbl_aide_roue->text(), aide) << touche.dump();
    }

    // The panel's key button captures (the test's keyboard service reads nothing: the capture
    // ends as cancelled) and its clear button clears.
    f->cfg["roue_touche"] = "f1";
    f->rafraichir_roue();
    EXPECT_EQ(f->btn_roue_editeur->text(), u' ' + t("roue_touche_btn", "F1"));
    f->btn_roue_editeur->click();
    EXPECT_EQ(f->btn_roue_editeur->text(), t("ptt_attente"));
    ASSERT_TRUE(attendre([&] { return !tam_widgets::ETAT.capture; }));
    EXPECT_EQ(f->btn_roue_editeur->text(), u' ' + t("roue_touche_btn", "F1"));
    QPushButton* effacer = nullptr;
    for (auto* b : f->panneau_roue->findChildren<QPushButton*>())
        if (b->text() == t("effacer")) effacer = b;
    ASSERT_NE(effacer, nullptr);
    effacer->click();
    EXPECT_TRUE(f->cfg["roue_touche"].is_null());
    EXPECT_TRUE(fichier_reglages()["roue_touche"].is_null());
    EXPECT_EQ(f->lbl_aide_roue->text(), t("roue_aide_sans_touche"));
    EXPECT_EQ(f->btn_roue_editeur->text(), u' ' + t("roue_touche_choisir"));
}

TEST_F(VueRoue, LePanneauDesVolumesSeCacheDansLaRoueSousLaLargeurDeConfort) {
    montrer();
    struct Pas {
        std::string vue;
        int largeur;
        bool cache;
    };
    const std::string ROUE(tam_library::ROUE);
    for (const Pas& p : {Pas{ROUE, 1399, true}, Pas{ROUE, 1400, false}, Pas{ROUE, 1399, true}, Pas{"Police", 1399, false},
                         Pas{"Police", 900, false}, Pas{ROUE, 1100, true}, Pas{ROUE, 1600, false}}) {
        if (f->vue != p.vue) f->choisir_vue(p.vue);
        f->resize(p.largeur, 760);
        ASSERT_TRUE(attendre([&] { return f->width() == p.largeur; })) << p.largeur;
        EXPECT_EQ(f->panneau_volumes->isHidden(), p.cache) << p.vue << " " << p.largeur;
    }
}

TEST_F(VueRoue, DansUneFenetreBasseUnGlisserPresDuBordDuPanneauDeLaRoueLeFaitDefiler) {
    montrer();
    f->resize(1040, 680);
    ASSERT_TRUE(attendre([&] { return f->height() == 680; }));
    // The scroll area that holds the wheel.
    QScrollArea* zone = nullptr;
    for (QWidget* a = f->editeur_roue->parentWidget(); a != nullptr && zone == nullptr; a = a->parentWidget())
        zone = qobject_cast<QScrollArea*>(a);
    ASSERT_NE(zone, nullptr);
    QScrollBar* barre = zone->verticalScrollBar();
    ASSERT_TRUE(attendre([&] { return barre->maximum() > 0; })) << "the panel has the room it needs";
    barre->setValue(0);
    const QWidget* vue = zone->viewport();
    // A tile of the grid dragged: near the bottom of the panel it goes down, near its top up,
    // in between it stays, and once the drag ends nothing moves any more.
    f->defiler_onglets_pendant_glisser(true);
    // Held over the centre disc, the drag would turn the page: the wheel moving away from under
    // the pointer ends that hover.
    QMimeData d;
    d.setData(QString::fromLatin1(MIME_SON), QByteArray::fromStdString(KLAXON));
    const auto [centre, rayon] = editeur()._geo();
    ASSERT_FALSE(editeur()._survoler_depot(&d, f->grille, centre));
    ASSERT_TRUE(editeur().minuteur_tourner()->isActive());
    QCursor::setPos(vue->mapToGlobal(QPoint(vue->width() / 2, vue->height() - 4)));
    ASSERT_TRUE(attendre([&] { return barre->value() == barre->maximum(); }));
    EXPECT_FALSE(editeur().minuteur_tourner()->isActive());
    EXPECT_EQ(editeur().page(), 0);
    QCursor::setPos(vue->mapToGlobal(QPoint(vue->width() / 2, vue->height() / 2)));
    patienter(100);
    const int milieu = barre->value();
    patienter(100);
    EXPECT_EQ(barre->value(), milieu);
    QCursor::setPos(vue->mapToGlobal(QPoint(vue->width() / 2, 4)));
    ASSERT_TRUE(attendre([&] { return barre->value() == 0; }));
    f->defiler_onglets_pendant_glisser(false);
    QCursor::setPos(vue->mapToGlobal(QPoint(vue->width() / 2, vue->height() - 4)));
    patienter(100);
    EXPECT_EQ(barre->value(), 0);
}

TEST(NomCaseRoue, ChaqueCaseSeNommeParSaPlaceEtSaPage) {
    const std::vector<std::tuple<const char*, int, QString>> cas = {
        {"fr", 0, QStringLiteral("en haut · page 1")},
        {"fr", 9, QStringLiteral("en haut à droite · page 2")},
        {"fr", 23, QStringLiteral("en haut à gauche · page 3")},
        {"en", 0, QStringLiteral("top · page 1")},
        {"en", 14, QStringLiteral("left · page 2")},
        {"en", 23, QStringLiteral("top left · page 3")},
    };
    for (const auto& [langue, case_, nom] : cas) {
        tam_i18n::set_langue(langue);
        EXPECT_EQ(Fenetre::nom_case_roue(case_), nom) << langue << " " << case_;
    }
    tam_i18n::set_langue("fr");
}

} // namespace
