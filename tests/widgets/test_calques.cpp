// The kept pictures of the tile painters change nothing on screen: tiles in every state and size,
// laid through the pictures (made, then reused at other places), have the very pixels of the same
// tiles drawn directly, on a background that differs from pixel to pixel.
#include "config/reglages.h"
#include "library/constantes.h"
#include "library/son.h"
#include "widgets/calques.h"
#include "widgets/etat.h"
#include "widgets/tuile.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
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
