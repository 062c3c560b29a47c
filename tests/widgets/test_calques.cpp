// The kept pictures of the tile painters change nothing on screen: tiles in every state and size,
// laid through the pictures (made, then reused at other places), have the very pixels of the same
// tiles drawn directly, on a background that differs from pixel to pixel.
#include "config/reglages.h"
#include "library/constantes.h"
#include "library/son.h"
#include "widgets/calques.h"
#include "widgets/etat.h"
#include "widgets/grille.h"
#include "widgets/tuile.h"

#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tam_widgets;
using tam_library::Son;

namespace {

struct Etat {
    std::function<void(Son&)> regler;
    bool survol = false;
    double flash = 0.0;
    std::optional<double> progression;
    bool montrer_cat = false;
};

std::optional<QPixmap> logo(const QString&) {
    static const QPixmap image = [] {
        QPixmap pm(96, 96);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(40, 120, 220));
        p.setPen(QPen(QColor(230, 240, 255), 6));
        p.drawRoundedRect(QRectF(4, 4, 88, 88), 18, 18);
        return pm;
    }();
    return image;
}

// A background of a colour of its own at every pixel: a blend that looked at nothing under it
// would show.
QImage fond(QSize taille) {
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < taille.height(); ++y) {
        for (int x = 0; x < taille.width(); ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    }
    return image;
}

struct Taille {
    bool compact;
    bool grand;
    int tw;
    int th;
};

// Every state in every size, each twice at other places (whole pixels apart), on one image.
QImage peindre_tout(std::optional<QPointF> decalage = std::nullopt) {
    const auto logo_choisi = [](Son& s) { s.icone = "img:logos_ems/ems.png"; };
    const auto etat = [](std::function<void(Son&)> regler, bool survol, double flash, std::optional<double> progression,
                         bool montrer_cat = false) { return Etat{std::move(regler), survol, flash, progression, montrer_cat}; };
    const std::vector<Etat> etats = {
        etat(nullptr, false, 0.0, std::nullopt),
        etat(nullptr, true, 0.0, std::nullopt),
        etat(nullptr, false, 1.0, std::nullopt),
        etat(nullptr, true, 0.5, std::nullopt),
        etat(nullptr, false, 0.0, 0.35),
        etat(nullptr, true, 0.0, 0.8),
        etat(logo_choisi, false, 0.0, std::nullopt),
        etat(logo_choisi, false, 0.0, 0.7),
        etat(logo_choisi, true, 0.0, std::nullopt),
        etat([](Son& s) { s.favori = s.epingle = true; s.touche = "ctrl+k"; }, false, 0.0, std::nullopt),
        etat([](Son& s) { s.marquer_illisible(); s.definir_volume(0.3); }, false, 0.0, std::nullopt, true),
    };
    const Taille tailles[] = {{false, false, TW, TH}, {false, true, TW_GRAND, TH_GRAND}, {true, false, TW_COMPACT, TH_COMPACT},
                              {true, true, TW_COMPACT_GRAND, TH_COMPACT_GRAND}};
    const int largeur = 2 * static_cast<int>(etats.size()) * (TW_GRAND + 7) + 20;
    const int hauteur = 4 * (TH_GRAND + 9) + 20;
    QImage image = fond(QSize(largeur, hauteur));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (decalage) p.translate(*decalage);
    for (std::size_t i = 0; i < etats.size(); ++i) {
        const Etat& e = etats[i];
        const auto& c = tam_library::PALETTE[i % 3];
        const tam_config::Reglages meta = {{"icone", "sirene"}, {"couleur", {c.r, c.g, c.b}}};
        Son s("Police/Femme/gyrophare de police.mp3", "/nulle/part", "Police", 1, 0, meta);
        if (e.regler) e.regler(s);
        for (int copie = 0; copie < 2; ++copie) {
            int y = 10;
            for (const Taille& t : tailles) {
                const QRectF cellule(10 + (2 * static_cast<int>(i) + copie) * (TW_GRAND + 7), y + 3 * copie, t.tw, t.th);
                dessiner_tuile(p, cellule, s, e.survol, e.flash, e.montrer_cat, e.progression, t.compact, t.grand);
                y += TH_GRAND + 9;
            }
        }
    }
    return image;
}

class Calques : public ::testing::Test {
protected:
    void SetUp() override {
        _pixmap_logo = logo;
        _vider_calques();
    }
    void TearDown() override {
        _calques_actifs = true;
        _pixmap_logo = nullptr;
        _vider_calques();
    }
};

} // namespace

TEST_F(Calques, LesTuilesPeintesParLesCalquesOntLesPixelsDuDessinDirect) {
    _calques_actifs = false;
    const QImage direct = peindre_tout();
    EXPECT_EQ(_octets_calques(), 0u);
    _calques_actifs = true;
    const QImage faites = peindre_tout();
    EXPECT_GT(_octets_calques(), 0u);
    const std::size_t octets = _octets_calques();
    const QImage reprises = peindre_tout();
    EXPECT_EQ(_octets_calques(), octets);  // nothing new: every picture was found again
    EXPECT_TRUE(faites == direct);
    EXPECT_TRUE(reprises == direct);
}

TEST_F(Calques, UnPeintreDecaleDUneFractionDePixelDessineDirectement) {
    _calques_actifs = false;
    const QImage direct = peindre_tout(QPointF(0.25, 0.5));
    _calques_actifs = true;
    const QImage calques = peindre_tout(QPointF(0.25, 0.5));
    EXPECT_EQ(_octets_calques(), 0u);
    EXPECT_TRUE(calques == direct);
    // A whole-pixel shift keeps the pictures.
    _calques_actifs = false;
    const QImage direct_entier = peindre_tout(QPointF(3, -2));
    _calques_actifs = true;
    EXPECT_TRUE(peindre_tout(QPointF(3, -2)) == direct_entier);
    EXPECT_GT(_octets_calques(), 0u);
}

namespace {

struct Jouee {
    const char* nom;
    std::function<void(Son&)> regler;
    bool survol;
    double flash;
    Taille taille;
    bool pose;  // whether the ring's repaint lays the kept pixels
};

} // namespace

// A playing tile painted whole keeps what lies under its progress; the repaint of the progress
// alone, through the clip the grid gives it, lays those pixels and draws the progress over them:
// the very pixels of the same repaint that draws every layer there. Where something under the card
// would show through the zone, or a flash changes it from tick to tick, nothing is kept. The
// repaint never reaches beyond its clip.
TEST_F(Calques, LaProgressionRepeinteSeuleSurLesPixelsGardesEgaleLeDessinDeToutesLesCouches) {
    const auto logo_choisi = [](Son& s) { s.icone = "img:logos_ems/ems.png"; };
    const auto touches = [](Son& s) { s.favori = s.epingle = true; s.touche = "ctrl+shift+f12"; };
    const Taille normale{false, false, TW, TH}, grande{false, true, TW_GRAND, TH_GRAND},
        compacte{true, false, TW_COMPACT, TH_COMPACT}, compacte_grande{true, true, TW_COMPACT_GRAND, TH_COMPACT_GRAND};
    const Jouee cas[] = {
        {"pastille", nullptr, false, 0.0, normale, true},
        {"pastille survolée", nullptr, true, 0.0, normale, true},
        {"grande pastille", nullptr, false, 0.0, grande, true},
        {"pastille compacte", nullptr, false, 0.0, compacte, true},
        {"grande pastille compacte", nullptr, false, 0.0, compacte_grande, true},
        {"glyphes et touche par-dessus l'anneau", touches, false, 0.0, normale, true},
        {"touche étroite à côté de l'anneau", [](Son& s) { s.touche = "f1"; }, false, 0.0, compacte, true},
        {"logo", logo_choisi, false, 0.0, normale, true},
        {"logo compact", logo_choisi, false, 0.0, compacte, true},
        {"grand logo jusque dans le coin de la carte", logo_choisi, false, 0.0, grande, false},
        {"flash", nullptr, false, 0.6, normale, false},
    };
    for (const Jouee& c : cas) {
        SCOPED_TRACE(c.nom);
        const tam_config::Reglages meta = {{"icone", "sirene"}, {"couleur", {40, 200, 120}}};
        Son s("Police/Femme/gyrophare de police.mp3", "/nulle/part", "Police", 1, 0, meta);
        if (c.regler) c.regler(s);
        const QRectF cellule(13, 9, c.taille.tw, c.taille.th);
        const QRect anneau = zone_progression(cellule, s, c.survol, c.taille.compact, c.taille.grand).toAlignedRect() &
                             cellule.toAlignedRect();
        // The tile painted whole at 0.3, then its ring alone at 0.55.
        const auto peindre = [&] {
            QImage image = fond(QSize(c.taille.tw + 30, c.taille.th + 30));
            const auto tuile = [&](double progression, std::optional<QRect> clip) {
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                p.translate(4, 2);
                if (clip) p.setClipRect(*clip);
                dessiner_tuile(p, cellule, s, c.survol, c.flash, false, progression, c.taille.compact, c.taille.grand);
            };
            tuile(0.3, std::nullopt);
            const QImage avant = image;
            // What lies under the grid is painted again under a repaint before the grid paints.
            {
                QPainter p(&image);
                const QRect dessous = anneau.translated(4, 2);
                p.drawImage(dessous.topLeft(), fond(image.size()).copy(dessous));
            }
            const std::size_t poses = _pixels_poses();
            tuile(0.55, anneau);
            EXPECT_EQ(_pixels_poses() - poses, _calques_actifs && c.pose ? 1u : 0u);
            int hors = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    hors += !anneau.translated(4, 2).contains(x, y) && image.pixel(x, y) != avant.pixel(x, y);
            }
            EXPECT_EQ(hors, 0);
            return image;
        };
        _calques_actifs = false;
        const QImage direct = peindre();
        _calques_actifs = true;
        _vider_calques();
        EXPECT_TRUE(peindre() == direct);
        // Against the tile painted whole at 0.55, every layer that reaches the ring is there: the
        // engine's clipped spans round an edge's coverage a level apart, nothing more.
        QImage entiere = fond(direct.size());
        {
            _calques_actifs = false;
            QPainter p(&entiere);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(4, 2);
            dessiner_tuile(p, cellule, s, c.survol, c.flash, false, 0.55, c.taille.compact, c.taille.grand);
        }
        int ecart = 0;
        for (int y = 0; y < direct.height(); ++y) {
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y);
                const QRgb b = entiere.pixel(x, y);
                ecart = std::max({ecart, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(ecart, 2);
    }
}

// The grid's own progress tick, through Qt's repaint of the changed rings: each ring laid over
// its kept pixels, the viewport as when every layer of the rings is drawn; pixels kept at one
// scroll position are not laid at another.
TEST_F(Calques, LeTopDeProgressionDeLaGrilleReposeLesPixelsGardesDeChaqueTuile) {
    std::vector<tam_library::PtrSon> sons;
    for (int i = 0; i < 12; ++i) {
        const auto& c = tam_library::PALETTE[static_cast<std::size_t>(i) % tam_library::PALETTE.size()];
        const tam_config::Reglages meta = {{"icone", i % 3 == 0 ? "img:logos_ems/ems.png" : "sirene"},
                                           {"couleur", {c.r, c.g, c.b}}};
        const std::string cle = "Police/son " + std::to_string(i) + ".mp3";
        sons.push_back(std::make_shared<Son>(cle, "/nulle/part/" + cle, "Police", 1, 0, meta));
    }
    GrilleSons grille;
    grille.resize(600, 400);
    grille.definir(sons);
    // Shown once, the scroll bar in place: the viewport keeps its size through the test.
    grille.show();
    QCoreApplication::processEvents();
    const auto lecture = [&](double progression) {
        EtatsSons etats;
        for (const auto& s : sons) etats[s->id] = progression;
        return etats;
    };
    // The rings that show, and how many they are.
    const auto anneaux = [&] {
        QRegion zone;
        std::size_t n = 0;
        for (std::size_t i = 0; i < sons.size(); ++i) {
            const QRectF r = grille._rect(static_cast<int>(i));
            const QRect anneau = zone_progression(r, *sons[i], false).toAlignedRect() & r.toAlignedRect() &
                                 grille.viewport()->rect();
            if (anneau.isEmpty()) continue;
            zone += anneau;
            ++n;
        }
        return std::pair(zone, n);
    };
    // The viewport painted whole at `debut`, then its rings alone at `fin`.
    const auto peindre = [&](double debut, double fin, bool entiere = true) {
        QImage image(grille.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x0d, 0x0f, 0x18));
        grille.definir_lecture(lecture(debut));
        if (entiere) grille.viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        grille.definir_lecture(lecture(fin));
        // A region is rendered with its bounding rectangle's corner at the offset given.
        const QRegion zone = anneaux().first;
        grille.viewport()->render(&image, zone.boundingRect().topLeft(), zone, QWidget::RenderFlags());
        return image;
    };
    for (const int defilement : {0, 37}) {
        SCOPED_TRACE(defilement);
        grille.verticalScrollBar()->setValue(defilement);
        _calques_actifs = false;
        const QImage direct = peindre(0.2, 0.45);
        _calques_actifs = true;
        const std::size_t avant = _pixels_poses();
        const QImage image = peindre(0.2, 0.45);
        const std::size_t n = anneaux().second;
        ASSERT_GE(n, 8u);
        EXPECT_EQ(_pixels_poses() - avant, n);
        EXPECT_TRUE(image == direct);
    }
    // Pixels kept at one scroll position, the rings repainted at another: none is laid.
    _vider_calques();
    grille.verticalScrollBar()->setValue(37);
    (void)peindre(0.6, 0.6);
    grille.verticalScrollBar()->setValue(0);
    const std::size_t avant = _pixels_poses();
    (void)peindre(0.6, 0.7, false);
    EXPECT_EQ(_pixels_poses(), avant);
}
