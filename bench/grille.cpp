// Speed of the tile grid with 100, 1 000 and 10 000 sounds in one view: the paint of one frame of a
// 1180 × 760 viewport with the real tile painter, a flash and a playing progress (at the top of the
// list, and for the larger lists in its middle), and the replacement of the list (definir). Prints
// the median of many runs of each and the ratios to the 100-sound frame, and the frame with a tile
// painter that draws nothing (the grid's own share of a frame). Then the progress refresh: 40
// normal tiles in view, every one playing (a progress ring on each, moved at every repaint, as the
// window's 33 ms refresh does), with automatic icons (keywords in the names, no logo folder): the
// repaint that the tick asks for, through Qt's own repaint pass, beside the whole viewport painted.
// Usage: bench_grille [frame.png]  (writes the 1 000-sound frame with a drop marker and the drag picture)
#include "config/reglages.h"
#include "icons/logos.h"
#include "icons/polices.h"
#include "library/constantes.h"
#include "library/son.h"
#include "widgets/etat.h"
#include "widgets/grille.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Horloge = std::chrono::steady_clock;
using tam_library::PtrSon;

namespace {

constexpr int LARGEUR = 1180;
constexpr int HAUTEUR = 760;
constexpr int IMAGES = 200;
constexpr int REMPLACEMENTS = 201;
// The viewport of the progress refresh: 8 columns and 5 rows of normal tiles, whole, and no more:
// as wide as 8 tiles with their margin (below the width of large tiles), as high as 5 rows with
// theirs (the grid's bottom margin lies below: it scrolls by a few pixels).
constexpr int COLONNES_PROGRESSION = 8;
constexpr int RANGEES_PROGRESSION = 5;
constexpr int LARGEUR_PROGRESSION =
    tam_widgets::GrilleSons::MARGE + COLONNES_PROGRESSION * (tam_widgets::TW + tam_widgets::GAP) - tam_widgets::GAP;
constexpr int HAUTEUR_PROGRESSION =
    tam_widgets::GrilleSons::MARGE + RANGEES_PROGRESSION * (tam_widgets::TH + tam_widgets::GAP) - tam_widgets::GAP;
static_assert(LARGEUR_PROGRESSION < tam_widgets::LARGEUR_GRANDES_TUILES);
const char* const ICONES[] = {"sirene", "police", "rire", "ambulance", "radio", "menottes", "arme", "sfx"};

std::vector<PtrSon> faire_sons(int n) {
    std::vector<PtrSon> sons;
    sons.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto& c = tam_library::PALETTE[static_cast<std::size_t>(i) % tam_library::PALETTE.size()];
        tam_config::Reglages meta = {
            {"icone", ICONES[i % 8]}, {"couleur", {c.r, c.g, c.b}}, {"volume", 0.4 + (i % 7) * 0.1}};
        if (i % 5 == 0) meta["favori"] = true;
        if (i % 9 == 0) meta["touche"] = "ctrl+" + std::to_string(i % 10);
        const std::string categorie = "Catégorie " + std::to_string(i % 100);
        const std::string nom = "son_numero_" + std::to_string(i) + (i % 3 == 0 ? " avec un nom long" : "");
        const std::string cle = categorie + "/" + nom + ".mp3";
        sons.push_back(std::make_shared<tam_library::Son>(cle, "/banc/" + cle, categorie, 1000, 0, meta));
    }
    return sons;
}

double mediane_us(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median time of `f` over `n` runs after a few warm-up runs, in microseconds.
double mesurer(int n, const std::function<void()>& f) {
    for (int k = 0; k < 5; ++k) f();
    std::vector<double> t;
    t.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const auto debut = Horloge::now();
        f();
        t.push_back(std::chrono::duration<double, std::micro>(Horloge::now() - debut).count());
    }
    return mediane_us(t);
}

// Shows `g` with `sons` and sizes it until its viewport is `taille`: on a display the window
// system answers a resize a while later, and a scroll bar that comes or goes changes the viewport
// again. False when it is not that size after two seconds.
bool preparer(tam_widgets::GrilleSons& g, const std::vector<PtrSon>& sons, QSize taille) {
    g.show();
    g.definir(sons);
    const auto fin = Horloge::now() + std::chrono::seconds(2);
    while (g.viewport()->size() != taille) {
        if (Horloge::now() > fin) return false;
        const QSize voulu = g.size() + taille - g.viewport()->size();
        if (g.size() != voulu) g.resize(voulu);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

struct Resultat {
    int n;
    double image_haut;
    double image_milieu;
    double image_vide;
    double definir;
    double definir_copie;
};

Resultat mesurer_liste(int n, const char* image_png) {
    const std::vector<PtrSon> sons = faire_sons(n);
    tam_widgets::GrilleSons g;
    if (!preparer(g, sons, QSize(LARGEUR, HAUTEUR)))
        std::fprintf(stderr, "viewport %dx%d au lieu de %dx%d\n", g.viewport()->width(), g.viewport()->height(), LARGEUR,
                     HAUTEUR);
    QImage image(g.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const auto peindre = [&] {
        image.fill(QColor(0x0d, 0x0f, 0x18));
        g.viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    };
    // A flash and a progress on tiles in view, wherever the view is.
    const auto animer = [&](int premier) {
        g.declencher(*sons[static_cast<std::size_t>(premier + 1)]);
        g.definir_lecture({{sons[static_cast<std::size_t>(premier + 2)]->id, 0.4}});
    };

    Resultat r{n, 0, 0, 0, 0, 0};
    g.verticalScrollBar()->setValue(0);
    animer(0);
    r.image_haut = mesurer(IMAGES, peindre);
    const int milieu = g.verticalScrollBar()->maximum() / 2;
    g.verticalScrollBar()->setValue(milieu);
    const int premier = std::min(n - 3, (milieu / (g.th() + tam_widgets::GAP)) * g.cols());
    animer(premier);
    r.image_milieu = mesurer(IMAGES, peindre);
    const tam_widgets::PeintreTuile peintre = tam_widgets::_peintre_tuile;
    tam_widgets::_peintre_tuile = [](QPainter&, const QRectF&, const tam_library::Son&, bool, double, bool,
                                     std::optional<double>, bool, bool) {};
    r.image_vide = mesurer(IMAGES, peindre);
    tam_widgets::_peintre_tuile = peintre;

    if (image_png != nullptr) {
        g.reordonnable = true;
        g._survoler(QString::fromStdString(sons[0]->cle), QPoint(3 * (g.tw() + tam_widgets::GAP) + 10, 300));
        peindre();
        QPainter p(&image);
        const tam_library::Son& glisse = *sons[static_cast<std::size_t>(premier + 1)];
        p.drawPixmap(LARGEUR - 80, HAUTEUR - 80, tam_widgets::_apercu_glisse(glisse, 64));
        p.end();
        if (!image.save(QString::fromLocal8Bit(image_png))) std::fprintf(stderr, "écriture de %s impossible\n", image_png);
        g._quitter();
    }

    // The page builds a new list and hands it over; the copy of a whole list is timed apart.
    std::vector<std::vector<PtrSon>> listes(REMPLACEMENTS + 5, sons);
    std::size_t k = 0;
    r.definir = mesurer(REMPLACEMENTS, [&] { g.definir(std::move(listes[k++])); });
    r.definir_copie = mesurer(REMPLACEMENTS, [&] { g.definir(sons); });
    return r;
}

struct Progression {
    double repeinte;
    // The playing tiles shown whole in the viewport.
    int montrees;
};

// The progress refresh: 40 sounds without an icon of their own, all of them playing, in a viewport
// that shows exactly 40 normal tiles; each repaint moves every ring a little.
Progression mesurer_progression() {
    constexpr int N = COLONNES_PROGRESSION * RANGEES_PROGRESSION;
    const char* const MOTS[] = {"sirene", "menottes", "rire", "radio", "ambulance", "klaxon", "tir", "bruit"};
    std::vector<PtrSon> sons;
    for (int i = 0; i < N; ++i) {
        const auto& c = tam_library::PALETTE[static_cast<std::size_t>(i) % tam_library::PALETTE.size()];
        tam_config::Reglages meta = {{"couleur", {c.r, c.g, c.b}}, {"volume", 0.5 + (i % 5) * 0.1}};
        if (i % 4 == 0) meta["touche"] = "f" + std::to_string(1 + i % 12);
        const std::string categorie = "Catégorie " + std::to_string(i % 6);
        const std::string nom = std::string(MOTS[i % 8]) + "_" + std::to_string(i) + (i % 3 == 0 ? " encore" : "");
        const std::string cle = categorie + "/" + nom + ".mp3";
        sons.push_back(std::make_shared<tam_library::Son>(cle, "/banc/" + cle, categorie, 1000, 0, meta));
    }
    tam_widgets::GrilleSons g;
    if (!preparer(g, sons, QSize(LARGEUR_PROGRESSION, HAUTEUR_PROGRESSION)))
        std::fprintf(stderr, "viewport %dx%d au lieu de %dx%d\n", g.viewport()->width(), g.viewport()->height(),
                     LARGEUR_PROGRESSION, HAUTEUR_PROGRESSION);
    // Whole rows and columns of tiles that the viewport shows.
    const int rangees = (g.viewport()->height() - tam_widgets::GrilleSons::MARGE + tam_widgets::GAP) / (g.th() + tam_widgets::GAP);
    const int montrees = std::min(N, g.cols() * rangees);
    if (montrees != N || g.grand())
        std::fprintf(stderr, "la vue montre %d tuiles %s sur %d\n", montrees, g.grand() ? "grandes" : "normales", N);
    QImage image(g.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int tour = 0;
    const auto avancer = [&] {
        tam_widgets::EtatsSons lecture;
        for (int i = 0; i < N; ++i) lecture[sons[static_cast<std::size_t>(i)]->id] = (i + 0.01 * (tour % 100)) / N;
        ++tour;
        g.definir_lecture(std::move(lecture));
    };
    // The whole viewport painted at every tick, for comparison.
    const double entiere = mesurer(IMAGES, [&] {
        avancer();
        image.fill(QColor(0x0d, 0x0f, 0x18));
        g.viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    });
    // The repaint the program does: what the tick marked changed, painted by Qt's own pass.
    const double repeinte = mesurer(IMAGES, [&] {
        avancer();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    });
    std::printf("progression, viewport entier repeint à chaque tic (référence) : %.1f µs\n", entiere);
    return {repeinte, montrees};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    const char* image_png = argc > 1 ? argv[1] : nullptr;

    // No logo folder: the automatic icons come from the keyword table.
    QTemporaryDir sans_logos;
    tam_icons::_regler_sources_logos({{}, [&] { return std::filesystem::path(sans_logos.path().toStdString()); },
                                      [&] { return std::filesystem::path(sans_logos.path().toStdString()); }});

    std::vector<Resultat> resultats;
    for (const int n : {100, 1000, 10000}) resultats.push_back(mesurer_liste(n, n == 1000 ? image_png : nullptr));

    const double reference = resultats[0].image_haut;
    std::printf("grille %d x %d, peintre réel, un flash et une progression ; médianes\n", LARGEUR, HAUTEUR);
    std::printf("%8s %14s %7s %16s %7s %15s %14s %18s\n", "sons", "image haut µs", "ratio", "image milieu µs", "ratio",
                "sans tuiles µs", "definir µs", "definir+copie µs");
    for (const Resultat& r : resultats)
        std::printf("%8d %14.1f %7.2f %16.1f %7.2f %15.2f %14.2f %18.2f\n", r.n, r.image_haut, r.image_haut / reference,
                    r.image_milieu, r.image_milieu / reference, r.image_vide, r.definir, r.definir_copie);
    const Resultat& grand = resultats.back();
    std::printf("objectifs : image à 10 000 ≤ 1,5 × image à 100 (%.2f, %.2f) ; definir de 10 000 < 1 ms (%.3f ms)\n",
                grand.image_haut / reference, grand.image_milieu / reference, grand.definir / 1000.0);
    const Progression progression = mesurer_progression();
    std::printf("rafraîchissement de la progression, %d tuiles qui jouent, icônes automatiques : %.1f µs par "
                "repeinte (objectif ≤ 1 000 µs, pour 40 tuiles)\n",
                progression.montrees, progression.repeinte);
    return 0;
}
