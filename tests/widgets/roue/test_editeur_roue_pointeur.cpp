// The wheel editor under the pointer, offscreen: clicks, right presses and the centre disc, hover
// and its cursor, a slot dragged out (the offscreen platform ends every drag at once, unaccepted,
// as a drop outside the wheel ends it), a reload between a press and its drag, and the drops it
// takes or refuses: only this program's drags, only slots 0 … 23. A drag of this program is
// stood for by a source object, as Qt gives the drop events of the program's own drags.
#include "editeur_outils.h"

#include "../grille_outils.h"

#include "widgets/glisser.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tam_widgets;
using tam_library::PtrSon;
using tam_tests::roue_avec;

namespace {

// The accented letters and the space check that a key comes back unchanged from the UTF-8 bytes of
// a drag.
const QString CLE = QString::fromUtf8("Sirènes/cri très fort.mp3");

// A page shows eight slots, so a slot's number on the whole wheel is page * 8 + its position on
// the page. The points given to the pointer helpers only know positions.
class Pointeur : public tam_tests::FixtureEditeur {
protected:
    void SetUp() override {
        FixtureEditeur::SetUp();
        // Position 1 is filled on pages 0 and 1 with different sounds (slots 1 and 9), and
        // position 5 is empty on page 0 but filled on page 1 (slot 13), so a test that mixes up
        // pages gets the wrong sound or number. Page 2 is empty.
        roue = roue_avec({0, 1, 2, 9, 13});
        editeur.definir(roue);
    }

    // One inner vector per emission, in order, so a single comparison checks how many signals
    // came, their order and their arguments. Only for signals whose arguments are all integers:
    // toInt() gives 0 for what it can't convert.
    static std::vector<std::vector<int>> nombres(const QSignalSpy& spy) {
        std::vector<std::vector<int>> v;
        for (const QList<QVariant>& args : spy) {
            std::vector<int> a;
            for (const QVariant& x : args) a.push_back(x.toInt());
            v.push_back(a);
        }
        return v;
    }
    // Raw pointers, so that sounds are compared by identity: an equal copy of a sound would not
    // pass.
    static std::vector<const tam_library::Son*> sons(const QSignalSpy& spy) {
        std::vector<const tam_library::Son*> v;
        for (const QList<QVariant>& args : spy) v.push_back(args.at(0).value<PtrSon>().get());
        return v;
    }

    // Kept beside the editor's wheel so that tests can name the expected sound by slot and hand
    // the same wheel back.
    std::vector<PtrSon> roue;
    QObject programme;  // the source of the program's own drags
};

// The caller owns the result and must keep it alive for as long as an event or a call uses its raw
// pointer.
std::unique_ptr<QMimeData> donnees(const std::vector<std::pair<const char*, QByteArray>>& formats) {
    auto d = std::make_unique<QMimeData>();
    for (const auto& [format, octets] : formats) d->setData(QString::fromLatin1(format), octets);
    return d;
}

} // namespace

TEST_F(Pointeur, UnClicJoueLaCaseAppuyeeUnAppuiDroitDemandeLeMenuLeCentreTourneLaPage) {
    const int d = QApplication::startDragDistance();
    // A spy records only what is emitted after its construction, so the spies come before the
    // first gesture.
    QSignalSpy joues(&editeur, &EditeurRoue::jouer);
    QSignalSpy menus(&editeur, &EditeurRoue::menu_case);
    QSignalSpy vides(&editeur, &EditeurRoue::vider);

    cliquer(milieu(1));
    // Less than the start distance, across the border into slot 2: slot 1 still plays.
    presser(point(65, 60));
    // With slots 45 degrees wide and slot 1 centred on 45, the border with slot 2 is at 67.5
    // degrees: 65 is on one side, 70 on the other, about 5 pixels apart at this radius.
    deplacer(point(70, 60), Qt::LeftButton);
    ASSERT_EQ(editeur._zone(point(70, 60)), 2);
    // Checks the test's own premise on rounded points: with a platform distance of 5 or less this
    // move would be a drag and the expected click would mean nothing.
    ASSERT_LT((point(70, 60).toPoint() - point(65, 60).toPoint()).manhattanLength(), d);
    relacher(point(70, 60));
    cliquer(milieu(5));                               // empty: nothing
    presser(milieu(5), Qt::RightButton);              // empty too: the menu is asked for all the same
    presser(milieu(1), Qt::RightButton);
    // The middle button neither plays nor opens the menu, which the exact lists below confirm.
    presser(milieu(1), Qt::MiddleButton);
    relacher(milieu(1), Qt::MiddleButton);
    presser(QPointF(CX, CY), Qt::RightButton);        // the centre: nothing
    presser(QPointF(3, 3));                           // outside: nothing
    presser(QPointF(3, 3), Qt::RightButton);
    // Two plays of slot 1: the plain click, and the press that was released over slot 2. The slot
    // pressed decides, not the slot under the release.
    EXPECT_EQ(sons(joues), (std::vector<const tam_library::Son*>{roue[1].get(), roue[1].get()}));
    // The right presses were never released, so the menu is asked for on the press itself.
    EXPECT_EQ(nombres(menus), (std::vector<std::vector<int>>{{5}, {1}}));
    EXPECT_EQ(editeur.page(), 0);

    // The centre shows the next page, the first after the last; slots number from their page.
    editeur.aller_page(2);
    // Still inside the disc 20 below its middle. The press alone turns the page, and from page 2
    // the next is page 0.
    presser(QPointF(CX, CY + 20));
    EXPECT_EQ(editeur.page(), 0);
    presser(QPointF(CX, CY));
    EXPECT_EQ(editeur.page(), 1);
    // Position 5 on page 1 is slot 8 + 5 = 13; the click after it, at position 1, plays slot 9.
    presser(milieu(5), Qt::RightButton);
    cliquer(milieu(1));
    EXPECT_EQ(nombres(menus).back(), std::vector<int>{13});
    EXPECT_EQ(sons(joues).back(), roue[9].get());
    EXPECT_EQ(vides.count(), 0);
}

TEST_F(Pointeur, LeSurvolChangeAuPassageDUneZoneAUneAutreAvecSonCurseur) {
    tam_tests::CompteurPeintures peintures(&editeur);
    struct Cas {
        QPointF pos;
        EditeurRoue::Zone zone;
        Qt::CursorShape curseur;
        bool repeint;
    };
    // The rows run in order and each starts from where the previous one left the pointer, so
    // moving a row changes which ones should repaint.
    const Cas cas[] = {
        {milieu(1), 1, Qt::PointingHandCursor, true},
        {point(50, 80), 1, Qt::PointingHandCursor, false},  // the same slot: nothing
        {milieu(4), 4, Qt::ArrowCursor, true},              // empty
        {QPointF(CX, CY), EditeurRoue::CENTRE, Qt::PointingHandCursor, true},
        {QPointF(CX + 5, CY - 5), EditeurRoue::CENTRE, Qt::PointingHandCursor, false},
        {QPointF(2, 2), {}, Qt::ArrowCursor, true},
    };
    for (const Cas& c : cas) {
        // Paints are delivered later through the event queue: those already waiting are flushed
        // before the count is read, and those caused by the move before it is compared.
        tam_tests::peintures_en_attente();
        const int avant = peintures.n;
        deplacer(c.pos);
        tam_tests::peintures_en_attente();
        EXPECT_EQ(editeur.survol(), c.zone);
        EXPECT_EQ(editeur.cursor().shape(), c.curseur);
        // Only whether a paint came is checked, not how many, as one change may be painted in
        // several passes.
        EXPECT_EQ(peintures.n > avant, c.repeint);
    }
    deplacer(milieu(2));
    // No real pointer leaves the widget here, so the event is sent by hand; the hover must then be
    // empty, not stuck on slot 2.
    QEvent depart(QEvent::Leave);
    QCoreApplication::sendEvent(&editeur, &depart);
    EXPECT_EQ(editeur.survol(), EditeurRoue::Zone{});
}

TEST_F(Pointeur, UneCaseGlisseeQuePersonneNePrendEstVideeAvecSonNumeroEtSonImage) {
    const int d = QApplication::startDragDistance();
    editeur.aller_page(1);
    QSignalSpy joues(&editeur, &EditeurRoue::jouer);
    QSignalSpy vides(&editeur, &EditeurRoue::vider);
    QSignalSpy echanges(&editeur, &EditeurRoue::echanger);
    const QPointF depart = milieu(5);
    presser(depart);
    deplacer(depart + QPointF(d - 1, 0), Qt::LeftButton);  // not yet
    EXPECT_EQ(vides.count(), 0);
    // The start distance is inclusive: d - 1 starts nothing, d starts the drag. The whole drag
    // runs inside this move, so its signals have already been emitted when it returns.
    deplacer(depart + QPointF(d, 0), Qt::LeftButton);
    // The number of the slot where the drag started, on the page then shown.
    EXPECT_EQ(nombres(vides), (std::vector<std::vector<int>>{{13}}));
    // The drag is a child of the editor and is deleted later, not when it ends, so what it carried
    // can still be read here.
    const QDrag* drag = editeur.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->mimeData()->formats(), QStringList{QString::fromLatin1(MIME_CASE)});
    // The payload is the whole-wheel number in decimal digits, 13, and not the position 5, so it
    // keeps its meaning if the page turns during the drag.
    EXPECT_EQ(drag->mimeData()->data(QString::fromLatin1(MIME_CASE)), QByteArray("13"));
    EXPECT_EQ(drag->supportedActions(), Qt::DropActions(Qt::MoveAction));
    // 64 by 64 logical pixels at a ratio of 2 is an image of 128 by 128 real pixels. The hot spot
    // is in logical pixels, so (32, 32) is the middle.
    EXPECT_EQ(drag->pixmap().deviceIndependentSize(), QSizeF(64, 64));
    EXPECT_EQ(drag->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(drag->hotSpot(), QPoint(32, 32));
    // The drag has used up the press, so this release must not count as a click.
    relacher(depart + QPointF(d, 0));
    EXPECT_EQ(joues.count(), 0);
    EXPECT_EQ(echanges.count(), 0);
    // Deferred deletions wait for an event loop, which the test body doesn't run, so they are
    // forced here; the drag must not pile up as a child of the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editeur.findChild<QDrag*>(), nullptr);
    // A move without the left button held drags nothing.
    presser(milieu(1));
    deplacer(milieu(1) + QPointF(3 * d, 0), Qt::RightButton);
    EXPECT_EQ(vides.count(), 1);
}

TEST_F(Pointeur, UnGlisserDeCaseSAnnonceAuDebutEtALaFin) {
    const int d = QApplication::startDragDistance();
    QSignalSpy glisse(&editeur, &EditeurRoue::glisse);
    QSignalSpy vides(&editeur, &EditeurRoue::vider);
    // The window learns of the drag before it runs, and of its end before the slot is emptied.
    QObject::connect(&editeur, &EditeurRoue::vider, &editeur, [&] { EXPECT_EQ(glisse.count(), 2); });
    presser(milieu(1));
    deplacer(milieu(1) + QPointF(d, 0), Qt::LeftButton);
    // An assertion that stops the test, since the next two lines read both emissions.
    ASSERT_EQ(glisse.count(), 2);
    EXPECT_TRUE(glisse.at(0).at(0).toBool());
    EXPECT_FALSE(glisse.at(1).at(0).toBool());
    EXPECT_EQ(vides.count(), 1);
    // A click is no drag.
    presser(milieu(2));
    relacher(milieu(2));
    EXPECT_EQ(glisse.count(), 2);
}

TEST_F(Pointeur, UnRechargementEntreLAppuiEtLeGlisserOublieUneCaseVideeEtGardeUneCasePleine) {
    const int d = QApplication::startDragDistance();
    // `glisse` tells whether the press survives the reload, and so whether the gesture that
    // follows has any effect.
    struct Cas {
        const char* quoi;
        std::vector<PtrSon> nouvelle;
        bool glisse;
    };
    // Slot 3 is empty in the starting wheel, so the swap moves the pressed sound there and leaves
    // slot 2 empty. The press belongs to the slot and does not follow its sound.
    auto deplace = roue;
    std::swap(deplace[2], deplace[3]);
    auto remplace = roue;
    remplace[2] = tam_tests::son_roue("autre");
    const Cas cas[] = {
        {"la case appuyée vidée", roue_avec({0, 1}), false},
        {"la roue vidée", roue_avec({}), false},
        {"le son parti ailleurs", deplace, false},
        {"la même roue", roue, true},
        // A slot still filled keeps the press: the sound it holds now is dragged or played.
        {"un autre son dans la case", remplace, true},
    };
    for (const bool glisser : {true, false}) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.quoi) + (glisser ? ", glisser" : ", relâcher"));
            // Each round starts from the full wheel, since the previous one left its own behind;
            // the spies are new too, so the counts start at zero.
            editeur.definir(roue);
            QSignalSpy joues(&editeur, &EditeurRoue::jouer);
            QSignalSpy vides(&editeur, &EditeurRoue::vider);
            presser(milieu(2));
            ASSERT_EQ(editeur.appui(), 2);
            editeur.definir(c.nouvelle);
            EXPECT_EQ(editeur.appui().has_value(), c.glisse);
            // In the release rounds no move is sent, and the release at d + 2 from the press still
            // plays: a move starts a drag, the distance of the release does not.
            if (glisser) deplacer(milieu(2) + QPointF(0, d + 2), Qt::LeftButton);
            relacher(milieu(2) + QPointF(0, d + 2));
            EXPECT_FALSE(editeur.appui());
            // For the same wheel, dragging gives one emptied slot and no play, and releasing gives
            // no emptied slot and one play. A forgotten press gives neither.
            EXPECT_EQ(vides.count(), glisser && c.glisse ? 1 : 0);
            EXPECT_EQ(joues.count(), !glisser && c.glisse ? 1 : 0);
        }
    }
}

TEST_F(Pointeur, SeulsLesGlissersDuProgrammeSontPrisEtSeulesLesCasesDeLaRoue) {
    // A row with neither `placer` nor `echanger` must be refused.
    struct Cas {
        const char* quoi;
        std::vector<std::pair<const char*, QByteArray>> formats;
        bool du_programme;
        // "placer" key, "echanger" source, or nothing.
        std::optional<QString> placer;
        std::optional<int> echanger;
    };
    const QByteArray cle = CLE.toUtf8();
    // Slot numbers are plain digits from 0 to 23, leading zeros allowed. 4294967299 is 2^32 + 3: a
    // reading that wrapped at 32 bits would take it for slot 3. When both formats are present, the
    // sound wins.
    const std::vector<Cas> cas = {
        {"un son", {{MIME_SON, cle}}, true, CLE, {}},
        {"une case", {{MIME_CASE, "3"}}, true, {}, 3},
        {"la dernière case", {{MIME_CASE, "23"}}, true, {}, 23},
        {"un zéro devant", {{MIME_CASE, "07"}}, true, {}, 7},
        {"les deux formats : un son", {{MIME_CASE, "3"}, {MIME_SON, cle}}, true, CLE, {}},
        {"un son d'un autre programme", {{MIME_SON, cle}}, false, {}, {}},
        {"une case d'un autre programme", {{MIME_CASE, "3"}}, false, {}, {}},
        {"la case 24", {{MIME_CASE, "24"}}, true, {}, {}},
        {"une case négative", {{MIME_CASE, "-1"}}, true, {}, {}},
        {"un signe", {{MIME_CASE, "+3"}}, true, {}, {}},
        {"un blanc", {{MIME_CASE, " 3"}}, true, {}, {}},
        {"un chiffre d'ailleurs", {{MIME_CASE, "\xd9\xa3"}}, true, {}, {}},
        {"trop de chiffres", {{MIME_CASE, "4294967299"}}, true, {}, {}},
        {"rien", {{MIME_CASE, ""}}, true, {}, {}},
        {"un son qui n'est pas de l'UTF-8", {{MIME_SON, "\xff\xfe"}}, true, {}, {}},
        {"des fichiers", {{"text/uri-list", "file:///tmp/a.mp3\r\n"}}, true, {}, {}},
    };
    QSignalSpy places(&editeur, &EditeurRoue::placer);
    QSignalSpy echanges(&editeur, &EditeurRoue::echanger);
    editeur.aller_page(1);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The spies live through all the rows, so each row must clear what the previous one
        // emitted.
        places.clear();
        echanges.clear();
        const auto d = donnees(c.formats);
        const QObject* source = c.du_programme ? &programme : nullptr;
        const bool pris = c.placer || c.echanger;
        // The content check, the hover and the drop must all give the same answer, so that no drag
        // is shown as welcome and then refused.
        EXPECT_EQ(editeur._accepte(d.get(), source), pris);
        EXPECT_EQ(editeur._survoler_depot(d.get(), source, milieu(6)), pris);
        // The highlighted slot is a position on the page, 6, while the signals below carry the
        // wheel number, 8 + 6 = 14. A refused drag highlights nothing.
        EXPECT_EQ(editeur.survol_depot(), pris ? std::optional<int>(6) : std::nullopt);
        EXPECT_EQ(editeur._deposer(d.get(), source, milieu(6)), pris);
        EXPECT_FALSE(editeur.survol_depot());
        ASSERT_EQ(places.count(), c.placer ? 1 : 0);
        ASSERT_EQ(echanges.count(), c.echanger ? 1 : 0);
        if (c.placer) {
            EXPECT_EQ(places[0][0].toString(), *c.placer);
            EXPECT_EQ(places[0][1].toInt(), 14);
        }
        if (c.echanger) {
            // The source comes first, then the target: the row "07" gives {7, 14}.
            EXPECT_EQ(nombres(echanges)[0], (std::vector<int>{*c.echanger, 14}));
        }
    }
}

TEST_F(Pointeur, UnDepotSurLeCentreOuHorsDeLaRoueNeDonneRien) {
    QSignalSpy places(&editeur, &EditeurRoue::placer);
    QSignalSpy echanges(&editeur, &EditeurRoue::echanger);
    for (const auto& formats : {std::vector<std::pair<const char*, QByteArray>>{{MIME_SON, CLE.toUtf8()}},
                                std::vector<std::pair<const char*, QByteArray>>{{MIME_CASE, "1"}}}) {
        const auto d = donnees(formats);
        // The middle, a point 39 to its right, a corner, and a point in the direction of slot 1
        // but too far out: none of them is on a slot.
        for (const QPointF pos : {QPointF(CX, CY), QPointF(CX + 39, CY), QPointF(2, 2), point(45, 109)}) {
            // This check takes no position, so good content is accepted even here; the hover and
            // the drop are what refuse the place.
            EXPECT_TRUE(editeur._accepte(d.get(), &programme));
            EXPECT_FALSE(editeur._survoler_depot(d.get(), &programme, pos));
            EXPECT_FALSE(editeur.survol_depot());
            EXPECT_FALSE(editeur._deposer(d.get(), &programme, pos));
        }
    }
    EXPECT_EQ(places.count() + echanges.count(), 0);
}

TEST_F(Pointeur, LesEvenementsDeGlisserSansSourceSontRefuses) {
    // Qt gives a source only to the program's own drags: these synthetic events have none, as a
    // drag offered by another X client. The handlers are called as Qt calls them.
    struct Ouvert : EditeurRoue {
        using EditeurRoue::dragEnterEvent;
        using EditeurRoue::dragMoveEvent;
        using EditeurRoue::dropEvent;
    } ouvert;
    // This second editor needs its own size and wheel, so that the events land on a filled slot
    // and the refusal comes from the absent source alone.
    ouvert.resize(232, 232);
    ouvert.definir(roue);
    QSignalSpy echanges(&ouvert, &EditeurRoue::echanger);
    QSignalSpy places(&ouvert, &EditeurRoue::placer);
    for (const char* format : {MIME_CASE, MIME_SON}) {
        const auto d = donnees({{format, "3"}});
        QDragEnterEvent entree(milieu(2).toPoint(), Qt::MoveAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        // Accepted beforehand, here and for the next two events, so that a refusal can only come
        // from the handler and not from the event's initial state.
        entree.setAccepted(true);
        ouvert.dragEnterEvent(&entree);
        EXPECT_FALSE(entree.isAccepted());
        QDragMoveEvent mouvement(milieu(2).toPoint(), Qt::MoveAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        mouvement.setAccepted(true);
        ouvert.dragMoveEvent(&mouvement);
        EXPECT_FALSE(mouvement.isAccepted());
        EXPECT_FALSE(ouvert.survol_depot());
        QDropEvent depot(milieu(2), Qt::MoveAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        depot.setAccepted(true);
        // Qt sends no drop after a refused move, but the handler is called all the same: it must
        // refuse without relying on the earlier ones.
        ouvert.dropEvent(&depot);
        EXPECT_FALSE(depot.isAccepted());
    }
    EXPECT_EQ(echanges.count() + places.count(), 0);
}

TEST_F(Pointeur, UnGlisserTenuSurLeCentreTourneLaPageEtLeDepotCompteSurLaNouvelle) {
    const auto d = donnees({{MIME_CASE, "2"}});
    const QTimer* tourner = editeur.minuteur_tourner();
    QSignalSpy pages(&editeur, &EditeurRoue::page_changee);
    QSignalSpy echanges(&editeur, &EditeurRoue::echanger);

    // Over a slot, then the centre: the countdown starts once and is not restarted by a move.
    editeur._survoler_depot(d.get(), &programme, milieu(1));
    EXPECT_FALSE(tourner->isActive());
    editeur._survoler_depot(d.get(), &programme, QPointF(CX, CY));
    ASSERT_TRUE(tourner->isActive());
    EXPECT_TRUE(tourner->isSingleShot());
    EXPECT_EQ(tourner->interval(), 650);
    // Leaving the centre early turns nothing.
    editeur._survoler_depot(d.get(), &programme, milieu(3));
    EXPECT_FALSE(tourner->isActive());
    editeur._survoler_depot(d.get(), &programme, QPointF(CX, CY));
    // Leaving the widget is the second way to cancel the countdown, after moving onto a slot.
    editeur._quitter_depot();
    EXPECT_FALSE(tourner->isActive());

    editeur._survoler_depot(d.get(), &programme, QPointF(CX, CY));
    // The wait runs the event loop, which the timer needs to fire. It ends as soon as the page
    // turns; 5000 ms is only a wide margin over the 650.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editeur.page() == 1; }, 5000));
    // A single page change also shows that the two cancelled countdowns turned nothing.
    EXPECT_EQ(pages.count(), 1);
    editeur._survoler_depot(d.get(), &programme, milieu(4));
    EXPECT_TRUE(editeur._deposer(d.get(), &programme, milieu(4)));
    // The source stays slot 2 of page 0, while the target is counted on the page now shown: 8 + 4
    // = 12.
    EXPECT_EQ(nombres(echanges), (std::vector<std::vector<int>>{{2, 12}}));
    EXPECT_FALSE(tourner->isActive());
    // A drop stops a countdown still running.
    editeur._survoler_depot(d.get(), &programme, QPointF(CX, CY));
    // Nothing is dropped on the centre, yet the countdown must stop, or the page would turn after
    // the drag is over.
    editeur._deposer(d.get(), &programme, QPointF(CX, CY));
    EXPECT_FALSE(tourner->isActive());
}
