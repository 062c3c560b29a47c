// The wheel editor with a library behind it, offscreen: its signals handled as the main window
// handles them (through the library's wheel operations, then the whole wheel handed back), so a
// tile dropped on a slot ends in the sound's record and on the overlay, a slot dropped on another
// swaps them, a slot dragged out of the wheel leaves it, and a foreign or out-of-range payload
// changes no record.
#include "editeur_outils.h"

#include "tests/library/outils_bibliotheque.h"

#include "widgets/glisser.h"
#include "widgets/roue/roue_ecran.h"

#include <QMimeData>

#include <gtest/gtest.h>

using namespace tam_widgets;
using tam_library::PtrSon;

namespace {

const std::string SIRENE = "Police/sirène.mp3";
const std::string RADIO = "Police/radio.mp3";

class AvecBibliotheque : public tam_tests::FixtureEditeur, public tam_tests::Banc {
protected:
    void SetUp() override {
        FixtureEditeur::SetUp();
        for (const std::string& cle : {SIRENE, RADIO, std::string("EMS/ambulance.mp3")})
            tam_tests::fichier_son(audio / cle);
        ASSERT_TRUE(b().scanner().ok);
        ASSERT_EQ(b().sons.size(), 3u);
        // What the main window does with each change: the library changes, the editor reloads.
        QObject::connect(&editeur, &EditeurRoue::placer, [this](const QString& cle, int case_) {
            if (const PtrSon s = b().sons.trouver(cle.toStdString())) b().placer_roue(s, case_);
            recharger();
        });
        QObject::connect(&editeur, &EditeurRoue::echanger, [this](int a, int c) {
            b().echanger_roue(a, c);
            recharger();
        });
        QObject::connect(&editeur, &EditeurRoue::vider, [this](int case_) {
            b().vider_case(case_);
            recharger();
        });
        recharger();
    }

    void recharger() {
        editeur.definir(b().roue());
        b().sauver_meta();
    }

    // The slot in a sound's record, none when the record has no "roue".
    std::optional<int> case_du_record(const std::string& cle) {
        const auto& record = meta().at(cle);
        if (!record.contains("roue")) return std::nullopt;
        return record.at("roue").get<int>();
    }

    bool deposer(const char* format, const QByteArray& octets, QPointF pos, const QObject* source) {
        QMimeData d;
        d.setData(QString::fromLatin1(format), octets);
        editeur._survoler_depot(&d, source, pos);
        return editeur._deposer(&d, source, pos);
    }

    QObject programme;  // the source of the program's own drags
};

} // namespace

TEST_F(AvecBibliotheque, UneTuileDeposeeSurUneCaseEstDansLeRecordEtSurLaRoueDuJeu) {
    editeur.aller_page(1);
    ASSERT_TRUE(deposer(MIME_SON, QByteArray::fromStdString(SIRENE), milieu(1), &programme));
    EXPECT_EQ(case_du_record(SIRENE), 9);
    const PtrSon sirene = b().sons.trouver(SIRENE);
    EXPECT_EQ(editeur.toutes()[9], sirene);
    EXPECT_EQ(editeur.cases()[1], sirene);
    // The overlay opened with the library's pages shows it in the same slot.
    RoueEcran roue;
    roue.ouvrir(b().pages_roue(), nullptr, QStringLiteral("²"), false, 1);
    EXPECT_EQ(roue.cases()[1], sirene);
    roue.hide();

    // Another sound dropped there takes the slot; the first one leaves the wheel.
    ASSERT_TRUE(deposer(MIME_SON, QByteArray::fromStdString(RADIO), milieu(1), &programme));
    EXPECT_EQ(case_du_record(RADIO), 9);
    EXPECT_EQ(case_du_record(SIRENE), std::nullopt);
}

TEST_F(AvecBibliotheque, UneCaseDeposeeSurUneAutreLesEchangeEtGlisseeHorsDeLaRoueLaVide) {
    deposer(MIME_SON, QByteArray::fromStdString(SIRENE), milieu(2), &programme);
    deposer(MIME_SON, QByteArray::fromStdString(RADIO), milieu(6), &programme);
    ASSERT_EQ(case_du_record(SIRENE), 2);
    ASSERT_EQ(case_du_record(RADIO), 6);

    ASSERT_TRUE(deposer(MIME_CASE, "2", milieu(6), &programme));
    EXPECT_EQ(case_du_record(SIRENE), 6);
    EXPECT_EQ(case_du_record(RADIO), 2);
    // Onto an empty slot of another page: the sound moves there.
    editeur.aller_page(2);
    ASSERT_TRUE(deposer(MIME_CASE, "6", milieu(0), &programme));
    EXPECT_EQ(case_du_record(SIRENE), 16);

    // Dragged out: no widget takes it (the offscreen platform ends the drag unaccepted).
    editeur.aller_page(0);
    presser(milieu(2));
    deplacer(milieu(2) + QPointF(0, 3 * QApplication::startDragDistance()), Qt::LeftButton);
    relacher(milieu(2));
    EXPECT_EQ(case_du_record(RADIO), std::nullopt);
    EXPECT_EQ(case_du_record(SIRENE), 16);
    EXPECT_EQ(editeur.toutes()[2], nullptr);
}

TEST_F(AvecBibliotheque, UnContenuEtrangerOuUneCaseHorsDeLaRoueNeChangeAucunRecord) {
    deposer(MIME_SON, QByteArray::fromStdString(SIRENE), milieu(3), &programme);
    ASSERT_EQ(case_du_record(SIRENE), 3);
    const std::string avant = meta().dump();
    struct Cas {
        const char* format;
        QByteArray octets;
        const QObject* source;
    };
    const Cas cas[] = {
        {MIME_SON, QByteArray::fromStdString(RADIO), nullptr},
        {MIME_CASE, "3", nullptr},
        {MIME_CASE, "24", &programme},
        {MIME_CASE, "99", &programme},
        {MIME_CASE, "-21", &programme},
        {MIME_CASE, "3 ", &programme},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.octets.toStdString());
        EXPECT_FALSE(deposer(c.format, c.octets, milieu(5), c.source));
        EXPECT_EQ(meta().dump(), avant);
    }
    EXPECT_EQ(editeur.toutes()[3], b().sons.trouver(SIRENE));
}
