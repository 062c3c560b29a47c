// The window at the sizes users give it, from its least size up, in French and in English, with
// the program's style sheet and font: on each page (the soundboard on a category and on the
// wheel, the settings, the guide) every text is whole and no two texts overlap, and in the wheel
// view the wheel is large enough to name its slots and every slot can be brought into view, so
// that a sound can be dropped on it. The same program runs at scale 1 and at scale 2.
#include "tests/app/fixture_page.h"
#include "tests/outils/textes_entiers.h"

#include "library/constantes.h"
#include "widgets/roue/dessin_roue.h"
#include "widgets/roue/geometrie.h"
#include "widgets/style.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

using tam_config::Reglages;
using namespace tam_tests;

namespace {

// Sounds with the long names that users give them, enough to fill a page of the wheel.
const char* const SONS[] = {
    "EMS/Défibrilateur.wav",         "EMS/Ambulance qui arrive.wav", "Police/Sirène de la police nationale.wav",
    "Police/Radio On.wav",           "Divers/Applaudissements.wav",  "Divers/Ba dum tss.wav",
    "Mecano/Klaxon.wav",             "Civil/Téléphone.wav",          "Civil/Boire.wav",
};

// The sizes from the least up: the least, a 1280 × 720 screen, a 1366 × 768 laptop screen, the
// first size on a 1920 × 1080 screen, the width from which the wheel view keeps the volumes, and
// a large window.
const QSize TAILLES[] = {{1040, 680}, {1180, 680}, {1180, 708}, {1180, 760}, {1399, 760}, {1400, 800}, {1600, 900}};

class FenetreEntiere : public FixturePage {
protected:
    void SetUp() override {
        qApp->setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
        qApp->setFont(QFont(QStringLiteral("Segoe UI"), 10));
        for (const char* s : SONS) son(s);
        Reglages cfg;
        cfg["roue_preremplie"] = true;
        ouvrir(cfg);
        int c = 0;
        for (const char* s : SONS) f->placer_dans_roue(QString::fromUtf8(s), c++);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    }
    void TearDown() override {
        if (f) f->close();
        qApp->setStyleSheet(QString());
    }

    void langue(const char* code) {
        f->changer_langue(code);
        supprimer_differes();
    }

    // Every fault of the window as it is now, under `ou`.
    void verifier(const std::string& ou) {
        poser_mise_en_page(*f);
        SCOPED_TRACE(ou);
        for (const std::string& faute : textes_coupes(*f)) ADD_FAILURE() << faute;
        for (const std::string& faute : textes_chevauches(*f)) ADD_FAILURE() << faute;
    }

    // The right-hand panel: what plays, under its heading, and the stop-all button are in view
    // whole, wherever its sliders are scrolled to.
    void verifier_lecture(const std::string& ou) {
        SCOPED_TRACE(ou);
        ASSERT_TRUE(f->panneau_lecture && f->panneau_lecture->isVisible());
        const QWidget* titre = nullptr;
        const QWidget* stop = nullptr;
        for (const QWidget* w : textes_visibles(*f)) {
            if (texte_montre(w) == tam_i18n::t("lecture_t")) titre = w;
            if (texte_montre(w) == tam_i18n::t("stop")) stop = w;
        }
        ASSERT_NE(titre, nullptr);
        ASSERT_NE(stop, nullptr);
        for (const QWidget* w : {titre, static_cast<const QWidget*>(f->panneau_lecture.data()), stop}) {
            const Place p = place(w);
            EXPECT_EQ(p.visible, p.entiere) << decrire(w) << " is partly hidden";
        }
    }

    // The wheel view: the wheel names its slots, and each slot's middle can be scrolled into view.
    void verifier_roue(const std::string& ou) {
        SCOPED_TRACE(ou);
        tam_widgets::EditeurRoue* e = f->editeur_roue;
        ASSERT_TRUE(e && e->isVisible());
        const auto [centre, R] = e->_geo();
        EXPECT_GE(R, tam_widgets::RAYON_NOMS_CASES) << "the wheel is too small to name its slots";
        QScrollArea* zone = nullptr;
        for (QWidget* a = e->parentWidget(); a != nullptr && zone == nullptr; a = a->parentWidget())
            zone = qobject_cast<QScrollArea*>(a);
        for (int i = 0; i < tam_widgets::EditeurRoue::PAR_PAGE; ++i) {
            const QPoint milieu = tam_widgets::centre_case(centre, R, i).toPoint();
            if (zone != nullptr) {
                const QPoint dans = e->mapTo(zone->widget(), milieu);
                zone->ensureVisible(dans.x(), dans.y(), 20, 20);
            }
            const QPoint vu = e->mapTo(f.get(), milieu);
            EXPECT_TRUE(place(e).visible.contains(vu)) << "slot " << i << " cannot be brought into view";
        }
    }
};

TEST_F(FenetreEntiere, ChaquePageAChaqueTailleMontreSesTextesEntiers) {
    ASSERT_FALSE(f->bib->categories.empty());
    for (const char* code : {"fr", "en"}) {
        langue(code);
        for (const QSize& taille : TAILLES) {
            f->resize(taille);
            ASSERT_EQ(f->size(), taille);
            const std::string ou = std::string(code) + " " + std::to_string(taille.width()) + " × " + std::to_string(taille.height());
            f->aller(0);
            f->choisir_vue(f->bib->categories.front());
            verifier(ou + ", soundboard");
            verifier_lecture(ou);
            f->choisir_vue(std::string(tam_library::ROUE));
            verifier(ou + ", roue");
            verifier_roue(ou);
            f->aller(1);
            verifier(ou + ", réglages");
            f->aller(2);
            verifier(ou + ", guide");
        }
    }
}

} // namespace
