// Contact sheet of the icon set: every one of the 72 icons, its SVG form and its legacy form side
// by side at 16, 24 and 48 px, on the interface's dark background, written to one PNG file.
// Usage: planche_icones [sortie.png [loupe.png]]; the second file shows the 16 px forms magnified
// four times, pixel for pixel, to judge what reads at that size.
#include "bench/planche.h"
#include "icons/dessin.h"
#include "icons/polices.h"
#include "icons/table.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using tam_bench::FOND_PAGE;
using tam_bench::TEXTE;

constexpr QRgb FOND_CARTE = qRgb(0x15, 0x18, 0x26);
constexpr QRgb BORD_CARTE = qRgb(0x27, 0x2c, 0x42);
constexpr QRgb ACCENT = qRgb(0x8b, 0x5c, 0xf6);

constexpr int COLONNES = 4;
constexpr int LARGEUR_CASE = 330;
constexpr int HAUTEUR_CASE = 84;
constexpr int MARGE = 12;
constexpr int TAILLES[] = {16, 24, 48};

// One form of an icon at the three sizes, from x; each drawn through a pixmap as the interface does.
int dessiner_forme(QPainter& p, const QString& nom, int x, int y, bool svg) {
    for (int taille : TAILLES) {
        tam_icons::_forcer_svg_disponible(svg);
        const QPixmap image = tam_icons::pixmap_glyphe(nom, taille, QColor::fromRgb(ACCENT));
        p.drawPixmap(QPointF(x, y + 48 - taille), image);
        x += taille + 8;
    }
    tam_icons::_forcer_svg_disponible(true);
    return x;
}

// The 16 px forms (SVG, then legacy) of every icon, magnified four times without smoothing.
QImage loupe(const QStringList& noms) {
    constexpr int ZOOM = 4;
    constexpr int CASE = 16 * ZOOM + 12;
    constexpr int PAR_LIGNE = 6;
    const int lignes = (static_cast<int>(noms.size()) + PAR_LIGNE - 1) / PAR_LIGNE;
    QImage image(PAR_LIGNE * (2 * CASE + 16), lignes * (CASE + 16), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int i = 0; i < noms.size(); ++i) {
        const int x = (i % PAR_LIGNE) * (2 * CASE + 16) + 8;
        const int y = (i / PAR_LIGNE) * (CASE + 16) + 8;
        for (int forme = 0; forme < 2; ++forme) {
            tam_icons::_forcer_svg_disponible(forme == 0);
            QImage petite(16, 16, QImage::Format_ARGB32_Premultiplied);
            petite.fill(QColor::fromRgb(FOND_CARTE));
            {
                QPainter q(&petite);
                tam_icons::dessiner_glyphe(q, noms[i], QRectF(0, 0, 16, 16), QColor::fromRgb(ACCENT));
            }
            p.drawImage(QRect(x + forme * CASE, y, 16 * ZOOM, 16 * ZOOM), petite);
        }
    }
    tam_icons::_forcer_svg_disponible(true);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    const QString sortie = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("planche_icones.png");

    const QStringList& noms = tam_icons::SVG().noms();
    const int lignes = (static_cast<int>(noms.size()) + COLONNES - 1) / COLONNES;
    QImage planche(MARGE + COLONNES * (LARGEUR_CASE + MARGE), MARGE + lignes * (HAUTEUR_CASE + MARGE),
                   QImage::Format_ARGB32_Premultiplied);
    planche.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&planche);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont police(QStringLiteral("Segoe UI"));
    police.setPixelSize(11);
    p.setFont(police);

    for (int i = 0; i < noms.size(); ++i) {
        const int x = MARGE + (i % COLONNES) * (LARGEUR_CASE + MARGE);
        const int y = MARGE + (i / COLONNES) * (HAUTEUR_CASE + MARGE);
        p.setPen(QColor::fromRgb(BORD_CARTE));
        p.setBrush(QColor::fromRgb(FOND_CARTE));
        p.drawRoundedRect(QRectF(x + 0.5, y + 0.5, LARGEUR_CASE - 1, HAUTEUR_CASE - 1), 10, 10);
        p.setPen(QColor::fromRgb(TEXTE));
        p.drawText(QPointF(x + 10, y + 16), QStringLiteral("%1. %2").arg(i + 1).arg(noms[i]));
        const int fin_svg = dessiner_forme(p, noms[i], x + 10, y + 26, true);
        p.setPen(QColor::fromRgb(BORD_CARTE));
        p.drawLine(QPointF(fin_svg + 4, y + 28), QPointF(fin_svg + 4, y + HAUTEUR_CASE - 8));
        dessiner_forme(p, noms[i], fin_svg + 16, y + 26, false);
    }
    p.end();
    if (!planche.save(sortie, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sortie));
        return 1;
    }
    if (argc > 2 && !loupe(noms).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %lld icons\n", qPrintable(sortie), static_cast<long long>(noms.size()));
    return 0;
}
