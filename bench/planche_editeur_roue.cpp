// Picture sheet of the wheel editor of the wheel view, written as one PNG file: the editor with
// filled and empty slots as it rests (centre logo, page number and count, page dots), a filled
// slot hovered, a tile held over an empty slot (the drop target lit), the centre disc hovered,
// the last page, an empty wheel breathing, the smallest editor, and the drag pictures of a few
// sounds at the sizes the wheel, the tile grid and the sound dialog ask for.
// Usage: planche_editeur_roue [editeur_roue.png]
#include "bench/planche.h"
#include "bench/roue_exemple.h"
#include "icons/polices.h"
#include "widgets/etat.h"
#include "widgets/glisser.h"
#include "widgets/roue/apercu_son.h"
#include "widgets/roue/editeur_roue.h"

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using tam_bench::FOND_PAGE;
using tam_bench::legende;

using tam_widgets::EditeurRoue;

constexpr int MARGE = 16;
constexpr int LEGENDE = 24;
constexpr int COTE = 560;

// The 24 slots of the example wheel, page after page.
std::vector<tam_library::PtrSon> roue_exemple() {
    std::vector<tam_library::PtrSon> toutes;
    for (const auto& page : tam_bench::pages_exemple()) toutes.insert(toutes.end(), page.begin(), page.end());
    return toutes;
}

// The point in the middle of slot i's content on an editor of side `cote`.
QPointF milieu_case(int i, int cote) {
    const double R = cote / 2.0 - 16;
    const double a = i * std::numbers::pi / 4;
    return {cote / 2.0 + 0.7 * R * std::sin(a), cote / 2.0 - 0.7 * R * std::cos(a)};
}

void survoler(EditeurRoue& e, QPointF pos) {
    QMouseEvent m(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&e, &m);
}

struct Vue {
    QString titre;
    int cote;
    std::function<void(EditeurRoue&)> regler;
};

QImage rendu(EditeurRoue& e) {
    QImage image(e.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgb(FOND_PAGE));
    e.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage planche() {
    const auto toutes = roue_exemple();
    QObject programme;  // stands for the tile grid, the source of a sound's drag
    const std::vector<Vue> vues = {
        {QStringLiteral("page 2 / 3 au repos : logo, page et compte"), COTE, [&](EditeurRoue& e) {
             e.definir(toutes);
             e.aller_page(1);
         }},
        {QStringLiteral("un son survolé : son nom et sa catégorie"), COTE, [&](EditeurRoue& e) {
             e.definir(toutes);
             e.aller_page(1);
             survoler(e, milieu_case(5, COTE));
         }},
        {QStringLiteral("une tuile tenue sur une case vide (cible)"), COTE, [&](EditeurRoue& e) {
             e.definir(toutes);
             e.aller_page(1);
             QMimeData d;
             d.setData(QString::fromLatin1(tam_widgets::MIME_SON), "Fun/rire.mp3");
             e._survoler_depot(&d, &programme, milieu_case(6, COTE));
         }},
        {QStringLiteral("une case pleine ciblée par un glisser de case"), COTE, [&](EditeurRoue& e) {
             e.definir(toutes);
             QMimeData d;
             d.setData(QString::fromLatin1(tam_widgets::MIME_CASE), "9");
             e._survoler_depot(&d, &programme, milieu_case(2, COTE));
         }},
        {QStringLiteral("le centre survolé : page suivante"), COTE, [&](EditeurRoue& e) {
             e.definir(toutes);
             e.aller_page(2);
             survoler(e, QPointF(COTE / 2.0 + 12, COTE / 2.0 - 8));
         }},
        {QStringLiteral("roue vide qui respire"), COTE, [&](EditeurRoue& e) {
             e.definir(std::vector<tam_library::PtrSon>(24));
             for (int k = 0; k < 20; ++k) e._respirer();
         }},
        {QStringLiteral("le plus petit éditeur, 180 × 180"), 180, [&](EditeurRoue& e) {
             e.definir(toutes);
             survoler(e, milieu_case(1, 180));
         }},
    };
    // Two rows of full-size editors, then the smallest editor beside the drag pictures.
    const int colonnes = 3;
    const int l = MARGE + colonnes * (COTE + MARGE);
    const int h = MARGE + 2 * (LEGENDE + COTE + MARGE) + LEGENDE + 180 + MARGE;
    QImage image(l, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto origine = [&](int k) {
        return QPoint(MARGE + (k % colonnes) * (COTE + MARGE), MARGE + (k / colonnes) * (LEGENDE + COTE + MARGE));
    };
    int k = 0;
    for (const Vue& v : vues) {
        EditeurRoue e;
        e.resize(v.cote, v.cote);
        v.regler(e);
        const QPoint o = origine(k++);
        legende(p, QRectF(o.x(), o.y(), COTE, LEGENDE), v.titre);
        p.drawImage(o + QPoint(0, LEGENDE), rendu(e));
    }

    // The drag pictures: at 64 for the wheel and the tiles, at 100 for the dialog, each on a faint
    // square that shows its extent.
    const QPoint o = origine(k);
    legende(p, QRectF(o.x(), o.y(), 2 * COTE, LEGENDE),
            QStringLiteral("images de glisser : 64 (roue, tuiles), 100 (dialogue)"));
    const std::vector<tam_library::PtrSon> sons = {toutes[0], toutes[3], toutes[10], toutes[13]};
    double x = o.x();
    for (const int taille : {64, 100}) {
        for (const auto& s : sons) {
            const QRectF carre(x, o.y() + LEGENDE + 10, taille, taille);
            p.setPen(QPen(QColor(255, 255, 255, 40), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(carre);
            p.drawPixmap(carre.topLeft(), tam_widgets::apercu_son(*s, taille));
            x += taille + 14;
        }
        x += 20;
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    tam_widgets::_pixmap_logo = tam_bench::logo_exemple;
    const QString chemin = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("planche_editeur_roue.png");
    if (!planche().save(chemin, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
        return 1;
    }
    std::printf("%s\n", qPrintable(chemin));
    return 0;
}
