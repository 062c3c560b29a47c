// Pictures of the banner to look at: the drawn night scene at three widths, each a few animation
// ticks apart (the roof light in both colours, the beam and the glow moving), a zoom on both sides
// at twice the resolution, and the slideshow of three pictures made here (one too tall for the
// band, one far wider, one narrow enough for the blurred backdrop) alone and mid-fade. One PNG per
// sheet in the folder given. Usage: planche_banniere [dossier]
#include "bench/planche.h"
#include "config/dossiers.h"
#include "icons/polices.h"
#include "widgets/banniere/banniere.h"
#include "widgets/style.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using tam_bench::FOND_PAGE;
using tam_bench::TEXTE;

// Puts banners into chosen states by hand and turns those states into captioned sheets; main never
// runs an event loop. It passes the pictures made by rendre to planche, which stacks them and
// writes the PNG. Two banners are used in turn: the first is built while the program folder holds
// no pictures, the second once three have been saved there, so the saving has to come before the
// second construction. Tick and clock are set from main, so the chosen frames do not depend on
// real time. A failed sheet is remembered for the exit code and the remaining sheets are still
// attempted.
constexpr int MARGE = 16;
constexpr int LIGNE_TITRE = 22;

// The status chip as the main window puts it on the banner (a stand-in: the window is not here).
QPushButton* puce() {
    // Created without a parent, so it belongs to whoever receives it; both callers hand it
    // straight to ajouter_widget.
    auto* b = new QPushButton(QStringLiteral("●  Audio prêt"));
    // The name has to match the #chip selector in the style sheet below, or none of these colours
    // apply.
    b->setObjectName(QStringLiteral("chip"));
    b->setStyleSheet(QStringLiteral("QPushButton#chip { background: rgba(20, 40, 30, 200); color: #6ee7a8;"
                                    " border: 1px solid #2f7a55; }"));
    return b;
}

// Sizes the banner to w and paints it into an image without showing it. The banner keeps this size
// afterwards, so a later call starts from the height left by the previous one.
QImage rendre(tam_widgets::Banniere& b, int w) {
    b.resize(w, b.height());
    // The width is set first, so that the height is adjusted for the new width; the second resize
    // then applies w again with whatever height that left.
    b._ajuster_hauteur();
    b.resize(w, b.height());
    // A widget that was never shown may still have its layout pending. Activating it puts the chip
    // in place before the picture is taken.
    if (b.layout() != nullptr) b.layout()->activate();
    QImage image(b.size() * b.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    // The buffer is counted in device pixels while render paints in logical ones; the ratio has to
    // be set before painting for the two to agree.
    image.setDevicePixelRatio(b.devicePixelRatioF());
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    image.fill(Qt::black);
    b.render(&image);
    return image;
}

// The box is 2000 wide whatever the picture below, so a caption may run past a narrow picture and
// ends at the page's edge at the latest.
void etiquette(QPainter& p, int x, int y, const QString& texte) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor::fromRgb(TEXTE));
    p.drawText(QRectF(x, y, 2000, LIGNE_TITRE), Qt::AlignLeft | Qt::AlignVCenter, texte);
}

// Images stacked under their labels on the page's background.
bool planche(const QString& fichier, const std::vector<std::pair<QString, QImage>>& vues) {
    // First pass: the page must have its final size before a painter opens on it. Three pictures
    // of 760 × 210 give a width of 760 + 2 × 16 = 792 and a height of 16 + 3 × (22 + 210 + 16) =
    // 760. The second pass must advance y by the same amounts, or the last pictures leave the
    // page.
    int largeur = 0;
    int hauteur = MARGE;
    for (const auto& [titre, image] : vues) {
        // Logical size, because drawImage also honours the picture's pixel ratio; raw pixels would
        // reserve too much room at ratios above 1.
        const QSizeF logique = image.deviceIndependentSize();
        largeur = std::max(largeur, static_cast<int>(logique.width()));
        hauteur += LIGNE_TITRE + static_cast<int>(logique.height()) + MARGE;
    }
    QImage page(largeur + 2 * MARGE, hauteur, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&page);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int y = MARGE;
    for (const auto& [titre, image] : vues) {
        etiquette(p, MARGE, y, titre);
        y += LIGNE_TITRE;
        p.drawImage(QPointF(MARGE, y), image);
        y += static_cast<int>(image.deviceIndependentSize().height()) + MARGE;
    }
    // Painting is ended before the page is read for saving.
    p.end();
    if (!page.save(fichier, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fichier));
        return false;
    }
    std::printf("%s\n", qPrintable(fichier));
    return true;
}

// The test pictures: a sunset over hills (1920 × 600, too tall for most bands), a night harbour
// panorama (3000 × 500) and a square-ish street picture (1200 × 900) that a wide band shows
// narrower than itself, over its blurred copy.
QImage coucher_de_soleil() {
    QImage im(1920, 600, QImage::Format_RGB32);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ciel(0, 0, 0, 600);
    ciel.setColorAt(0.0, QColor(40, 30, 110));
    ciel.setColorAt(0.55, QColor(240, 120, 80));
    ciel.setColorAt(1.0, QColor(255, 200, 120));
    p.fillRect(im.rect(), ciel);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 150));
    p.drawEllipse(QPointF(1300, 380), 70, 70);
    // Three hills from back to front, each 50 lower and darker than the one before, so the later
    // ones cover the feet of the earlier. The wave adds at most 40: the lowest hill stays between
    // 490 and 570, above the bottom edge at 600.
    for (int i = 0; i < 3; ++i) {
        QPainterPath colline(QPointF(0, 600));
        for (int x = 0; x <= 1920; x += 40)
            colline.lineTo(x, 430 + i * 50 + 40 * std::sin(x / (180.0 + 60 * i) + i));
        // Goes down to the bottom right corner; filling closes the shape along the bottom edge.
        colline.lineTo(1920, 600);
        p.setBrush(QColor(60 - 18 * i, 30 - 8 * i, 70 - 15 * i));
        p.drawPath(colline);
    }
    p.setPen(QColor(255, 255, 255, 200));
    QFont f(QStringLiteral("Segoe UI"), 40, QFont::Bold);
    p.setFont(f);
    // Captions at two heights make it visible in the sheet which part of the picture the band has
    // kept.
    p.drawText(QRectF(0, 20, 1920, 80), Qt::AlignCenter, QStringLiteral("1 · haut (à rogner)"));
    p.drawText(QRectF(0, 410, 1920, 80), Qt::AlignCenter, QStringLiteral("1 · bas (rogné d'abord)"));
    return im;
}

QImage port_de_nuit() {
    QImage im(3000, 500, QImage::Format_RGB32);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ciel(0, 0, 0, 500);
    ciel.setColorAt(0.0, QColor(8, 12, 40));
    ciel.setColorAt(1.0, QColor(20, 60, 110));
    p.fillRect(im.rect(), ciel);
    p.setPen(Qt::NoPen);
    for (int x = 0; x < 3000; x += 70) {
        // Pseudo-random but repeatable heights: x = 70 gives 2590 % 160 = 30, a building 150 high.
        // Since x moves in steps of 70, the heights run from 120 to 270.
        const int hb = 120 + (x * 37 % 160);
        p.setBrush(QColor(10, 14, 30));
        p.drawRect(QRectF(x, 380 - hb, 60, hb));
        p.setBrush(QColor(255, 210, 120));
        // Rows are 22 apart and 22 % 3 is 1, so the window shifts sideways from row to row: for
        // the first building y = 272, 294, 316 put it at 38, 10, 24. The furthest right ends at
        // 46, inside the 60-wide building.
        for (int y = 380 - hb + 12; y < 370; y += 22) p.drawRect(QRectF(x + 10 + (y % 3) * 14, y, 8, 10));
    }
    p.setBrush(QColor(12, 30, 60));
    p.drawRect(QRectF(0, 380, 3000, 120));
    p.setPen(QColor(255, 255, 255, 220));
    p.setFont(QFont(QStringLiteral("Segoe UI"), 48, QFont::Bold));
    p.drawText(QRectF(0, 400, 3000, 90), Qt::AlignCenter, QStringLiteral("2 · panorama 3000 × 500"));
    return im;
}

QImage rue() {
    QImage im(1200, 900, QImage::Format_RGB32);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fond(QPointF(600, 300), 800);
    fond.setColorAt(0.0, QColor(230, 60, 140));
    fond.setColorAt(1.0, QColor(30, 10, 60));
    p.fillRect(im.rect(), fond);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        p.setBrush(QColor::fromHsv((i * 30) % 360, 200, 255));
        // The sine takes i in radians, so the discs scatter instead of following a smooth wave.
        // Their centres stay between 250 and 650, which keeps them whole in the picture.
        p.drawEllipse(QPointF(100 + i * 90, 450 + 200 * std::sin(i)), 40, 40);
    }
    p.setPen(QColor(255, 255, 255));
    p.setFont(QFont(QStringLiteral("Segoe UI"), 60, QFont::Bold));
    p.drawText(QRectF(0, 380, 1200, 140), Qt::AlignCenter, QStringLiteral("3 · 1200 × 900"));
    return im;
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication, which picks its platform when it is built. A value given
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    // The program folder is a temporary one: first without pictures, then with the test pictures.
    qputenv("XDG_CONFIG_HOME", QDir(tmp.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    app.setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    app.setFont(QFont(QStringLiteral("Segoe UI"), 10));
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dossier);
    const QString programme = QDir(tmp.path()).filePath(QStringLiteral("programme"));
    QDir().mkpath(programme);
    tam_config::initialiser(programme.toStdString());

    bool ok = true;
    {
        tam_widgets::Banniere b;
        b.ajouter_widget(puce());
        for (const int w : {760, 1180, 1920}) {
            std::vector<std::pair<QString, QImage>> vues;
            // The tick is written directly, so a frame is chosen without waiting for a timer.
            for (const int tick : {0, 9, 60}) {
                b.tick = tick;
                vues.emplace_back(QStringLiteral("scène %1 × 210, tick %2").arg(w).arg(tick), rendre(b, w));
            }
            ok &= planche(QDir(dossier).filePath(QStringLiteral("banniere_scene_%1.png").arg(w)), vues);
        }
        // Both sides of the band at twice the size, to see the drawing's detail.
        b.tick = 3;
        const QImage entiere = rendre(b, 1180);
        const qreal r = entiere.devicePixelRatio();
        // Cuts a strip in device pixels and scales it by 2 / r, which gives twice the logical size
        // at any ratio: 560 × 210 becomes 1120 × 420 both at r = 1 and at r = 2.
        auto zoom = [&](int x, int largeur) {
            QImage morceau = entiere.copy(QRect(QPoint(x * r, 0), QSize(largeur * r, 210 * r)));
            morceau = morceau.scaled(morceau.size() * (2 / r), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The copy inherits the ratio of the whole picture; with it, planche would draw the
            // strip smaller than the doubled size.
            morceau.setDevicePixelRatio(1);
            return morceau;
        };
        ok &= planche(QDir(dossier).filePath(QStringLiteral("banniere_details.png")),
                      {{QStringLiteral("côté gang, ×2"), zoom(0, 560)},
                       {QStringLiteral("côté police, ×2"), zoom(620, 560)}});
    }

    const QString bannieres = QDir(programme).filePath(QStringLiteral("bannieres"));
    QDir().mkpath(bannieres);
    // The names carry the numbers 1, 2 and 10, while the pictures themselves are labelled 1, 2 and
    // 3. A plain text sort would put "10 rue" before "2 port", and the labels in the sheet would
    // show it.
    coucher_de_soleil().save(QDir(bannieres).filePath(QStringLiteral("01 coucher.jpg")), "JPEG", 90);
    port_de_nuit().save(QDir(bannieres).filePath(QStringLiteral("2 port.png")), "PNG");
    rue().save(QDir(bannieres).filePath(QStringLiteral("10 rue@2x.webp")), "WEBP", 90);
    {
        tam_widgets::Banniere b;
        b.ajouter_widget(puce());
        double maintenant = 0;
        // The banner reads its time from this variable by reference. It is installed before the
        // first aller_diapo, so that the start and the progress of a fade are measured on the same
        // clock.
        b._horloge = [&] { return maintenant; };
        std::vector<std::pair<QString, QImage>> vues;
        const int w = 1180;
        vues.emplace_back(QStringLiteral("diapo 0 seule, %1 px").arg(w), rendre(b, w));
        b.aller_diapo(1);
        maintenant = 0.6;
        // Changing the variable moves nothing by itself: the fade is brought up to date here,
        // before the picture is taken.
        b._avancer_fondu();
        vues.emplace_back(QStringLiteral("fondu 0 → 1 à mi-course (fondu %1)").arg(b.fondu), rendre(b, w));
        // Takes the clock well past the first fade, which was halfway at 0.6, so that the next one
        // starts from slide 1 alone.
        maintenant = 2.0;
        b._avancer_fondu();
        b.aller_diapo(2);
        maintenant = 2.0 + 0.75;
        b._avancer_fondu();
        vues.emplace_back(QStringLiteral("fondu 1 → 2 (fondu %1)").arg(b.fondu, 0, 'f', 2), rendre(b, w));
        maintenant = 4.0;
        b._avancer_fondu();
        // This picture is the widest of the sheet and sets the page's width: 1900 + 2 × 16 = 1932.
        vues.emplace_back(QStringLiteral("diapo 2 seule, 1900 px: plus étroite que le bandeau, sur sa copie floue"),
                          rendre(b, 1900));
        ok &= planche(QDir(dossier).filePath(QStringLiteral("banniere_diaporama.png")), vues);
    }
    return ok ? 0 : 1;
}
