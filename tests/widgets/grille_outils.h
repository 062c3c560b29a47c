// Fixture of the tile grid tests: sounds made by the test, a recording stand-in for the tile
// painter and for the drag picture, a shown grid whose viewport has an exact size, and a count of
// the viewport's paint events.
#pragma once

#include "config/reglages.h"
#include "library/son.h"
#include "widgets/grille.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tam_tests {

using tam_library::PtrSon;

inline PtrSon faire_son(const std::string& nom, const std::string& categorie = "Police") {
    const tam_config::Reglages meta = {{"icone", "sirene"}, {"couleur", {200, 60, 90}}, {"volume", 1.0}};
    const std::string cle = categorie + "/" + nom + ".mp3";
    return std::make_shared<tam_library::Son>(cle, "/nulle/part/" + cle, categorie, 1000, 0, meta);
}

// `n` new sounds "son 0" … "son n-1".
inline std::vector<PtrSon> faire_sons(int n, const std::string& prefixe = "son ") {
    std::vector<PtrSon> v;
    for (int i = 0; i < n; ++i) v.push_back(faire_son(prefixe + std::to_string(i)));
    return v;
}

// One call of the tile painter.
struct AppelTuile {
    const tam_library::Son* son;
    QRectF r;
    bool survol;
    double flash;
    bool montrer_cat;
    std::optional<double> progression;
    bool compact;
    bool grand;
};

inline std::vector<AppelTuile> appels_tuiles;
inline std::vector<std::pair<const tam_library::Son*, int>> appels_apercu;
inline bool apercu_echoue = false;

inline void enregistrer_tuile(QPainter&, const QRectF& r, const tam_library::Son& s, bool survol, double flash,
                              bool montrer_cat, std::optional<double> progression, bool compact, bool grand) {
    appels_tuiles.push_back({&s, r, survol, flash, montrer_cat, progression, compact, grand});
}

inline QPixmap enregistrer_apercu(const tam_library::Son& s, int taille) {
    appels_apercu.emplace_back(&s, taille);
    if (apercu_echoue) throw std::runtime_error("image impossible");
    return QPixmap(taille, taille);
}

// Counts the paint events that a widget receives and gathers the regions they repaint.
class CompteurPeintures : public QObject {
public:
    explicit CompteurPeintures(QWidget* w) { w->installEventFilter(this); }
    int n = 0;
    QRegion zone;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++n;
            zone += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

// Lets every pending repaint happen.
inline void peintures_en_attente() {
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A shown grid with the stand-in painters in place, and its viewport sized at will.
class FixtureGrille : public ::testing::Test {
protected:
    void SetUp() override {
        ancien_peintre = tam_widgets::_peintre_tuile;
        ancien_apercu = tam_widgets::_apercu_glisse;
        tam_widgets::_peintre_tuile = &enregistrer_tuile;
        tam_widgets::_apercu_glisse = &enregistrer_apercu;
        appels_tuiles.clear();
        appels_apercu.clear();
        apercu_echoue = false;
        grille.setWindowFlag(Qt::FramelessWindowHint);
        grille.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grille));
    }
    void TearDown() override {
        tam_widgets::_peintre_tuile = ancien_peintre;
        tam_widgets::_apercu_glisse = ancien_apercu;
    }

    // Resizes the grid until its viewport is `largeur` × `hauteur` (the scroll bar, when it shows,
    // takes its share of the grid's width; it is shown or hidden by a queued call).
    void viewport(int largeur, int hauteur) {
        peintures_en_attente();
        for (int k = 0; k < 4 && grille.viewport()->size() != QSize(largeur, hauteur); ++k) {
            grille.resize(grille.width() + largeur - grille.viewport()->width(),
                          grille.height() + hauteur - grille.viewport()->height());
            peintures_en_attente();
        }
        ASSERT_EQ(grille.viewport()->size(), QSize(largeur, hauteur));
    }

    // One paint of the viewport; the tiles it asked for.
    std::vector<AppelTuile> peindre() {
        appels_tuiles.clear();
        QImage image(grille.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        grille.viewport()->render(&image);
        return appels_tuiles;
    }

    // The index in `sons` of each painted tile, in painting order.
    static std::vector<int> indices(const std::vector<AppelTuile>& appels, const std::vector<PtrSon>& sons) {
        std::vector<int> v;
        for (const AppelTuile& a : appels)
            for (std::size_t i = 0; i < sons.size(); ++i)
                if (sons[i].get() == a.son) v.push_back(static_cast<int>(i));
        return v;
    }

    void defiler(int valeur) { grille.verticalScrollBar()->setValue(valeur); }
    int defilement() const { return grille.verticalScrollBar()->value(); }

    tam_widgets::GrilleSons grille;
    tam_widgets::PeintreTuile ancien_peintre = nullptr;
    tam_widgets::ApercuSon ancien_apercu = nullptr;
};

} // namespace tam_tests
