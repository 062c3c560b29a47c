// The tile grid under the pointer: the hit test at the tiles' edges, hover, click and right press,
// the drag that starts at the start distance, a press kept across a replaced list or beside the
// tiles, the insertion index with its auto-scroll and marker, and the drops it takes or refuses.
#include "grille_outils.h"
#include "outils_peinture.h"

#include "widgets/etat.h"
#include "widgets/glisser.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

using namespace tam_widgets;
using tam_tests::appels_apercu;
using tam_tests::CompteurPeintures;
using tam_tests::faire_son;
using tam_tests::faire_sons;
using tam_tests::peintures_en_attente;
using tam_tests::PtrSon;

namespace {

const QString CLE = QStringLiteral("Police/son 0.mp3");

class Pointeur : public tam_tests::FixtureGrille {
protected:
    void SetUp() override {
        FixtureGrille::SetUp();
        viewport(600, 500);  // normal tiles, 4 columns
    }

    void souris(QEvent::Type type, QPoint pos, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
        QMouseEvent e(type, QPointF(pos), grille.viewport()->mapToGlobal(QPointF(pos)), bouton, boutons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(grille.viewport(), &e);
    }
    void presser(QPoint pos, Qt::MouseButton bouton = Qt::LeftButton) {
        souris(QEvent::MouseButtonPress, pos, bouton, bouton);
    }
    void deplacer(QPoint pos, Qt::MouseButtons boutons = Qt::NoButton) {
        souris(QEvent::MouseMove, pos, Qt::NoButton, boutons);
    }
    void relacher(QPoint pos, Qt::MouseButton bouton = Qt::LeftButton) {
        souris(QEvent::MouseButtonRelease, pos, bouton, Qt::NoButton);
    }

    // The sounds that a spy of jouer or menu received.
    static std::vector<const tam_library::Son*> recus(const QSignalSpy& spy) {
        std::vector<const tam_library::Son*> v;
        for (const QList<QVariant>& args : spy) v.push_back(args.at(0).value<PtrSon>().get());
        return v;
    }
    static std::vector<bool> etats(const QSignalSpy& spy) {
        std::vector<bool> v;
        for (const QList<QVariant>& args : spy) v.push_back(args.at(0).toBool());
        return v;
    }
};

// The two rounded rectangles of the marker, recorded.
struct Marqueur {
    QRectF halo, barre;
    QColor c_halo, c_barre;
};

std::optional<Marqueur> marqueur(GrilleSons& g) {
    tam_tests::Enregistreur rec(g.viewport()->width(), g.viewport()->height());
    g.viewport()->render(&rec, QPoint(), QRegion(), QWidget::RenderFlags());
    const std::vector<tam_tests::Trace> chemins = rec.de_sorte(tam_tests::Trace::Sorte::chemin);
    if (rec.traces().empty()) return std::nullopt;
    EXPECT_EQ(chemins.size(), 2u);
    if (chemins.size() != 2) return std::nullopt;
    for (const tam_tests::Trace& t : chemins) EXPECT_EQ(t.pen.style(), Qt::NoPen);
    return Marqueur{chemins[0].etendue(), chemins[1].etendue(), tam_tests::couleur_pleine(chemins[0].brush),
                    tam_tests::couleur_pleine(chemins[1].brush)};
}

} // namespace

TEST_F(Pointeur, LeTestDeTuileSArreteAuxBordsDesTuiles) {
    grille.definir(faire_sons(9));  // rows of 4, 4 and 1; scroll range 0 … 24
    struct Cas {
        int defilement;
        QPoint pos;
        int index;
    };
    const Cas cas[] = {
        {0, {5, 6}, -1},      {0, {6, 5}, -1},     {0, {6, 6}, 0},      {0, {137, 165}, 0},  // left, top margins
        {0, {138, 6}, -1},    {0, {149, 6}, -1},   {0, {150, 6}, 1},                         // gap across
        {0, {6, 166}, -1},    {0, {6, 177}, -1},   {0, {6, 178}, 4},                         // gap down
        {0, {438, 6}, 3},     {0, {582, 6}, -1},                                             // past the last column
        {0, {6, 350}, 8},     {0, {150, 350}, -1},                                           // past the last tile
        {24, {6, 6}, 0},      {24, {6, 153}, -1},  {24, {6, 154}, 4},                        // scrolled
    };
    for (const Cas& c : cas) {
        defiler(c.defilement);
        EXPECT_EQ(grille._index_at(c.pos), c.index) << c.pos.x() << "," << c.pos.y() << " at " << c.defilement;
    }
}

TEST_F(Pointeur, LeSurvolNeChangeCurseurBulleEtPeintureQuAuChangementDeTuile) {
    grille.definir({faire_son("cri_très_fort", "Sirènes"), faire_son("b")});
    peintures_en_attente();
    CompteurPeintures peintures(grille.viewport());
    const auto peint = [&] {
        peintures_en_attente();
        return std::exchange(peintures.n, 0) > 0;
    };

    deplacer({20, 20});
    EXPECT_EQ(grille.survol(), 0);
    EXPECT_EQ(grille.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(grille.viewport()->toolTip(), QString::fromUtf8("cri_très_fort\nSirènes"));
    EXPECT_TRUE(peint());

    // Within the same tile, nothing is touched.
    grille.viewport()->setToolTip(QStringLiteral("témoin"));
    deplacer({120, 150});
    EXPECT_EQ(grille.viewport()->toolTip(), QStringLiteral("témoin"));
    EXPECT_FALSE(peint());

    deplacer({143, 20});  // the gap beside it
    EXPECT_EQ(grille.survol(), -1);
    EXPECT_EQ(grille.viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(grille.viewport()->toolTip(), QString());
    EXPECT_TRUE(peint());

    deplacer({160, 20});
    EXPECT_EQ(grille.survol(), 1);
    EXPECT_EQ(grille.viewport()->toolTip(), QStringLiteral("b\nPolice"));
    ASSERT_TRUE(peint());
    const std::vector<tam_tests::AppelTuile> appels = peindre();
    EXPECT_FALSE(appels[0].survol);
    EXPECT_TRUE(appels[1].survol);

    // Leaving the grid forgets the tile; cursor and tooltip stay as they are.
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(&grille, &sortie);
    EXPECT_EQ(grille.survol(), -1);
    EXPECT_EQ(grille.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(grille.viewport()->toolTip(), QStringLiteral("b\nPolice"));
    EXPECT_TRUE(peint());
}

TEST_F(Pointeur, UnClicJoueALaRelacheOuQuElleSoit) {
    const std::vector<PtrSon> sons = faire_sons(6);
    grille.definir(sons);
    QSignalSpy joues(&grille, &GrilleSons::jouer);
    int n = 0;
    for (const QPoint ailleurs : {QPoint(165, 25), QPoint(300, 300), QPoint(-50, 900)}) {
        presser({160, 20});
        EXPECT_EQ(joues.count(), n);
        relacher(ailleurs);
        EXPECT_EQ(joues.count(), ++n);
    }
    EXPECT_EQ(recus(joues), std::vector<const tam_library::Son*>(3, sons[1].get()));
}

TEST_F(Pointeur, UnDoubleClicJoueUneFois) {
    const std::vector<PtrSon> sons = faire_sons(2);
    grille.definir(sons);
    QSignalSpy joues(&grille, &GrilleSons::jouer);
    presser({20, 20});
    relacher({20, 20});
    souris(QEvent::MouseButtonDblClick, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    relacher({20, 20});
    EXPECT_EQ(recus(joues), std::vector<const tam_library::Son*>{sons[0].get()});
}

TEST_F(Pointeur, LeBoutonDroitOuvreLeMenuALAppuiEtLesAutresBoutonsRien) {
    const std::vector<PtrSon> sons = faire_sons(2);
    grille.definir(sons);
    QSignalSpy joues(&grille, &GrilleSons::jouer);
    QSignalSpy menus(&grille, &GrilleSons::menu);
    presser({160, 20}, Qt::RightButton);
    EXPECT_EQ(recus(menus), std::vector<const tam_library::Son*>{sons[1].get()});
    relacher({160, 20}, Qt::RightButton);
    presser({20, 20}, Qt::MiddleButton);
    relacher({20, 20}, Qt::MiddleButton);
    EXPECT_EQ(menus.count(), 1);
    EXPECT_EQ(joues.count(), 0);
}

TEST_F(Pointeur, UnAppuiHorsDesTuilesNeFaitRien) {
    grille.definir(faire_sons(5));
    QSignalSpy joues(&grille, &GrilleSons::jouer);
    QSignalSpy menus(&grille, &GrilleSons::menu);
    for (const QPoint pos : {QPoint(3, 20), QPoint(143, 20), QPoint(20, 170), QPoint(585, 20), QPoint(160, 200)}) {
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
            presser(pos, b);
            relacher(pos, b);
        }
    }
    EXPECT_EQ(joues.count(), 0);
    EXPECT_EQ(menus.count(), 0);
}

TEST_F(Pointeur, LeGlisserPartALaDistanceDeDepartExactement) {
    const std::vector<PtrSon> sons = faire_sons(3);
    grille.definir(sons);
    const int d = QApplication::startDragDistance();
    ASSERT_GE(d, 2);
    struct Cas {
        QPoint decalage;
        bool glisse;
    };
    const Cas cas[] = {
        {{d, 0}, true},      {{0, d}, true},      {{-d / 2, d - d / 2}, true}, {{0, -d}, true},
        {{d - 1, 0}, false}, {{1, d - 2}, false}, {{-(d - 1), 0}, false},
    };
    const QPoint depart(200, 60);  // tile 1
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.decalage.x()) + "," + std::to_string(c.decalage.y()));
        appels_apercu.clear();
        QSignalSpy joues(&grille, &GrilleSons::jouer);
        QSignalSpy glisses(&grille, &GrilleSons::glisse);
        presser(depart);
        deplacer(depart + c.decalage, Qt::LeftButton);
        relacher(depart + c.decalage);
        if (c.glisse) {
            EXPECT_EQ(etats(glisses), (std::vector<bool>{true, false}));
            ASSERT_EQ(appels_apercu.size(), 1u);
            EXPECT_EQ(appels_apercu[0].first, sons[1].get());
            EXPECT_EQ(appels_apercu[0].second, 64);
            EXPECT_EQ(joues.count(), 0);
        } else {
            EXPECT_EQ(glisses.count(), 0);
            EXPECT_TRUE(appels_apercu.empty());
            EXPECT_EQ(recus(joues), std::vector<const tam_library::Son*>{sons[1].get()});
        }
    }
    // No drag outlives its end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grille.findChild<QDrag*>(), nullptr);
}

TEST_F(Pointeur, UnSonRemplacePendantLAppuiNEstNiJoueNiGlisseEtUnSonDeplaceResteLeSien) {
    const PtrSon a = faire_son("a"), b = faire_son("b"), c = faire_son("c");
    const int d = QApplication::startDragDistance();
    struct Cas {
        std::vector<PtrSon> nouvelle_liste;
        const tam_library::Son* attendu;
    };
    const Cas cas[] = {
        {{b, c}, nullptr},   // a is no longer shown: nothing, not b that now sits at its index
        {{b, a}, a.get()},   // a moved: a itself
        {{}, nullptr},
    };
    for (const bool glisser : {false, true}) {
        for (const Cas& k : cas) {
            SCOPED_TRACE(glisser ? "glisser" : "relâcher");
            grille.definir({a, b});
            appels_apercu.clear();
            QSignalSpy joues(&grille, &GrilleSons::jouer);
            QSignalSpy glisses(&grille, &GrilleSons::glisse);
            presser({20, 20});
            grille.definir(k.nouvelle_liste);
            if (glisser) deplacer({20 + d, 20}, Qt::LeftButton);
            relacher({20 + d, 20});
            const std::vector<const tam_library::Son*> vus =
                glisser ? (appels_apercu.empty() ? std::vector<const tam_library::Son*>{}
                                                 : std::vector<const tam_library::Son*>{appels_apercu[0].first})
                        : recus(joues);
            EXPECT_EQ(vus, k.attendu ? std::vector<const tam_library::Son*>{k.attendu}
                                     : std::vector<const tam_library::Son*>{});
            if (glisser) {
                EXPECT_EQ(joues.count(), 0);
                EXPECT_EQ(glisses.count(), k.attendu ? 2 : 0);
            }
        }
    }
}

TEST_F(Pointeur, ChaqueAppuiRemplaceOuEffaceLAppuiEnAttente) {
    grille.definir(faire_sons(4));
    const int d = QApplication::startDragDistance();
    QSignalSpy joues(&grille, &GrilleSons::jouer);
    QSignalSpy glisses(&grille, &GrilleSons::glisse);
    QSignalSpy menus(&grille, &GrilleSons::menu);

    // A press on tile 0 whose release never arrived, then a press in the gap: dragging from the
    // gap moves nothing, releasing plays nothing.
    presser({20, 20});
    presser({143, 20});
    deplacer({143 + 3 * d, 20}, Qt::LeftButton);
    relacher({143 + 3 * d, 20});
    // A left press, then the right button on another tile: the menu, and the left release plays nothing.
    presser({20, 20});
    presser({160, 20}, Qt::RightButton);
    relacher({20, 20});
    EXPECT_EQ(glisses.count(), 0);
    EXPECT_TRUE(appels_apercu.empty());
    EXPECT_EQ(joues.count(), 0);
    EXPECT_EQ(menus.count(), 1);
}

TEST_F(Pointeur, SansGlisserActifLAppuiJoueAussitotEtNeGlissePas) {
    const std::vector<PtrSon> sons = faire_sons(2);
    grille.definir(sons);
    grille.glisser_actif = false;
    QSignalSpy joues(&grille, &GrilleSons::jouer);
    QSignalSpy glisses(&grille, &GrilleSons::glisse);
    presser({20, 20});
    EXPECT_EQ(recus(joues), std::vector<const tam_library::Son*>{sons[0].get()});
    deplacer({120, 120}, Qt::LeftButton);
    relacher({120, 120});
    EXPECT_EQ(joues.count(), 1);
    EXPECT_EQ(glisses.count(), 0);
}

TEST_F(Pointeur, UnGlisserQuiEchoueSeTermineQuandMeme) {
    const std::vector<PtrSon> sons = faire_sons(2);
    grille.definir(sons);
    tam_tests::apercu_echoue = true;
    QSignalSpy glisses(&grille, &GrilleSons::glisse);
    QSignalSpy joues(&grille, &GrilleSons::jouer);
    presser({20, 20});
    deplacer({80, 80}, Qt::LeftButton);
    EXPECT_EQ(etats(glisses), (std::vector<bool>{true, false}));
    relacher({80, 80});
    EXPECT_EQ(joues.count(), 0);
    // The grid goes on as before.
    presser({20, 20});
    relacher({20, 20});
    EXPECT_EQ(recus(joues), std::vector<const tam_library::Son*>{sons[0].get()});
}

TEST_F(Pointeur, LIndexDInsertionVaALaPlaceLaPlusProcheMoitieVersLePair) {
    grille.definir(faire_sons(10));  // rows of 4, 4 and 2; scroll range 0 … 24
    struct Cas {
        int defilement;
        QPoint pos;
        int index;
    };
    const Cas cas[] = {
        {0, {78, 20}, 0},   {0, {79, 20}, 1},    {0, {221, 20}, 1},  {0, {222, 20}, 2},  // exact halves go even
        {0, {-50, 20}, 0},  {0, {10, 0}, 0},     {0, {10, 170}, 0},                      // left, above, gap below
        {0, {590, 20}, 4},                                                              // after a full row
        {0, {300, 180}, 6}, {0, {10, 490}, 8},   {0, {590, 350}, 10}, {0, {590, 499}, 10},
        {24, {10, 160}, 4},
    };
    for (const Cas& c : cas) {
        defiler(c.defilement);
        EXPECT_EQ(grille._index_insertion(c.pos), c.index) << c.pos.x() << "," << c.pos.y() << " at " << c.defilement;
    }
    grille.definir({});
    EXPECT_EQ(grille._index_insertion({300, 300}), 0);
}

TEST_F(Pointeur, UnGlisserPresDuBordDefileDeDixHuitPixelsParMouvement) {
    grille.definir(faire_sons(40));  // scroll range 0 … 1228
    grille.reordonnable = true;
    struct Cas {
        int depart;
        int y;
        int apres;
    };
    const Cas cas[] = {
        {500, 39, 482}, {500, 40, 500}, {500, 461, 518}, {500, 460, 500}, {10, 0, 0}, {1220, 499, 1228},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.y);
        defiler(c.depart);
        ASSERT_TRUE(grille._survoler(CLE, {10, c.y}));
        EXPECT_EQ(defilement(), c.apres);
        // The index is taken after the scroll.
        EXPECT_EQ(grille.insertion(), grille._index_insertion({10, c.y}));
    }
    defiler(500);
    grille._survoler(CLE, {10, 39});
    grille._survoler(CLE, {10, 39});
    EXPECT_EQ(defilement(), 464);
}

TEST_F(Pointeur, LeMarqueurSeDessineDansLIntervalleDevantLaPlace) {
    grille.definir(faire_sons(10));
    grille.reordonnable = true;
    struct Cas {
        QPoint pos;
        int index;
        double x, haut;  // middle of the marker, top of the tile's row
    };
    const Cas cas[] = {
        {{222, 200}, 6, 288, 178},  // between tiles 5 and 6
        {{10, 200}, 4, 0, 178},     // first column: the viewport's left edge
        {{590, 350}, 10, 288, 350}, // after the last tile
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.index);
        grille._survoler(CLE, c.pos);
        ASSERT_EQ(grille.insertion(), c.index);
        const std::optional<Marqueur> m = marqueur(grille);
        ASSERT_TRUE(m);
        EXPECT_TRUE(tam_tests::proche(m->halo, QRectF(c.x - 5, c.haut + 4, 10, 152)));
        EXPECT_TRUE(tam_tests::proche(m->barre, QRectF(c.x - 2, c.haut + 6, 4, 148)));
        EXPECT_EQ(m->c_halo, QColor(255, 200, 60, 70));
        EXPECT_EQ(m->c_barre, QColor(255, 200, 60));
    }
    // A list shortened under the drag: the stale index marks the end of the new list.
    grille.definir(faire_sons(6));
    ASSERT_EQ(grille.insertion(), 10);
    const std::optional<Marqueur> m = marqueur(grille);
    ASSERT_TRUE(m);
    EXPECT_TRUE(tam_tests::proche(m->barre, QRectF(288 - 2, 178 + 6, 4, 148)));
    grille._quitter();
    EXPECT_FALSE(marqueur(grille));
}

TEST_F(Pointeur, UnDepotNeDemandeUneNouvellePlaceQuApresUnMarqueur) {
    grille.definir(faire_sons(6));
    QSignalSpy places(&grille, &GrilleSons::reordonner);

    grille.reordonnable = true;
    EXPECT_FALSE(grille._deposer(CLE));  // no move marked a place
    grille._survoler(CLE, {300, 20});
    grille._quitter();                   // left, or cancelled over the grid
    EXPECT_FALSE(grille._deposer(CLE));
    EXPECT_FALSE(grille._survoler(std::nullopt, {300, 20}));  // not a sound of this program
    EXPECT_FALSE(grille.insertion());
    EXPECT_EQ(places.count(), 0);

    grille._survoler(CLE, {300, 20});
    EXPECT_TRUE(grille._deposer(CLE));
    ASSERT_EQ(places.count(), 1);
    EXPECT_EQ(places[0][0].toString(), CLE);
    EXPECT_EQ(places[0][1].toInt(), 2);
    EXPECT_FALSE(grille.insertion());

    // A grid that does not reorder takes nothing: no marker, no scroll, no place.
    grille.reordonnable = false;
    EXPECT_FALSE(grille._survoler(CLE, {300, 20}));
    EXPECT_FALSE(grille.insertion());
    EXPECT_FALSE(grille._deposer(CLE));
    EXPECT_EQ(places.count(), 1);
}

TEST_F(Pointeur, LeReceveurPeutRemplacerLaListePendantLaDemande) {
    // The grid holds the only reference to the old list, which the receiver drops.
    grille.definir(faire_sons(6));
    grille.reordonnable = true;
    std::vector<PtrSon> nouvelle = faire_sons(3, "nouveau ");
    QObject::connect(&grille, &GrilleSons::reordonner, &grille, [&] { grille.definir(nouvelle); });
    grille._survoler(CLE, {590, 350});
    EXPECT_TRUE(grille._deposer(CLE));
    EXPECT_EQ(grille.items(), nouvelle);
    EXPECT_FALSE(grille.insertion());
}

TEST_F(Pointeur, UnGlisserVenuDHorsDuProgrammeEstRefuse) {
    // Synthesised drags have no source, as those that another program offers. Qt delivers no move
    // or drop to a widget that refused the drag's entry; the handlers refuse them on their own too.
    struct Grille : GrilleSons {
        using GrilleSons::dragMoveEvent;
        using GrilleSons::dropEvent;
    } g;
    g.resize(600, 500);
    g.show();
    g.definir(faire_sons(40));
    g.reordonnable = true;
    g.verticalScrollBar()->setValue(500);
    QSignalSpy places(&g, &GrilleSons::reordonner);
    QMimeData donnees;
    donnees.setData(QString::fromLatin1(MIME_SON), CLE.toUtf8());

    QDragEnterEvent entree(QPoint(10, 39), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    entree.setAccepted(true);
    QCoreApplication::sendEvent(g.viewport(), &entree);
    EXPECT_FALSE(entree.isAccepted());
    QDragMoveEvent mouvement(QPoint(10, 39), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    mouvement.setAccepted(true);
    g.dragMoveEvent(&mouvement);
    EXPECT_FALSE(mouvement.isAccepted());
    EXPECT_EQ(g.verticalScrollBar()->value(), 500);
    EXPECT_FALSE(g.insertion());

    // Even over a marker left by a sound of the program, the drop is refused and clears it.
    g._survoler(CLE, {300, 200});
    QDropEvent depot(QPointF(300, 200), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    depot.setAccepted(true);
    g.dropEvent(&depot);
    EXPECT_FALSE(depot.isAccepted());
    EXPECT_FALSE(g.insertion());
    EXPECT_EQ(places.count(), 0);
}
