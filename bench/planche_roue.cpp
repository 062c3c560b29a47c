// Picture sheets of the sound wheel, written as two PNG files:
// - the overlay as it shows over a game scene: page 2 of 3 with a sound aimed (no centre logo), the
//   pointer in the centre (centre logo, page texts), an empty slot aimed, one page in test mode in
//   English, and the same wheel painted without a centre logo;
// - the slot painters: every kind of slot content at four sizes (glyph badges in the category
//   colours, a logo picture, a picture that is not square, a missing picture), and small wheels in
//   each slot state (empty, breathing, filled, aimed, drop target, hint under the "+").
// Usage: planche_roue [roue.png [cases.png]]
#include "bench/planche.h"
#include "bench/roue_exemple.h"
#include "config/i18n.h"
#include "icons/polices.h"
#include "widgets/etat.h"
#include "widgets/roue/contenu_case.h"
#include "widgets/roue/dessin_roue.h"
#include "widgets/roue/logo_roue.h"
#include "widgets/roue/roue_ecran.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using tam_bench::FOND_PAGE;
using tam_bench::legende;

using tam_widgets::RoueEcran;

constexpr int MARGE = 16;
constexpr int LEGENDE = 24;

// A game seen through the overlay: a dusk sky, a street and the blocks of a city.
QImage scene(int l, int h) {
    QImage image(l, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ciel(0, 0, 0, h);
    ciel.setColorAt(0, QColor(250, 150, 90));
    ciel.setColorAt(0.55, QColor(120, 90, 150));
    ciel.setColorAt(1, QColor(40, 40, 60));
    p.fillRect(image.rect(), ciel);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const double x = i * l / 8.0 - 30;
        const double haut = h * (0.35 + 0.25 * ((i * 37) % 5) / 5.0);
        p.setBrush(QColor(30 + 8 * (i % 3), 28, 45));
        p.drawRect(QRectF(x, haut, l / 8.0 + 10, h - haut));
        p.setBrush(QColor(255, 220, 130, 160));
        for (double y = haut + 14; y < h * 0.8; y += 26)
            for (double xf = x + 10; xf < x + l / 8.0 - 6; xf += 18) p.drawRect(QRectF(xf, y, 7, 10));
    }
    p.setBrush(QColor(50, 50, 58));
    p.drawRect(QRectF(0, h * 0.82, l, h * 0.18));
    return image;
}

// The overlay's own paint, as the screen shows it over `fond`.
QImage sur_la_scene(RoueEcran& roue, const QImage& fond) {
    QImage image = fond.copy();
    QImage calque(roue.size(), QImage::Format_ARGB32_Premultiplied);
    calque.fill(Qt::transparent);
    roue.render(&calque);
    QPainter p(&image);
    p.drawImage(0, 0, calque);
    return image;
}

struct Vue {
    QString titre;
    std::function<void(RoueEcran&)> regler;
};

bool ecrire(const QImage& image, const QString& chemin) {
    if (image.save(chemin, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
    return false;
}

QImage planche_overlay() {
    const auto pages = tam_bench::pages_exemple();
    const std::vector<Vue> vues = {
        {QStringLiteral("page 2 / 3, un son visé (pas de logo au centre)"),
         [&](RoueEcran& r) {
             r.ouvrir(pages, nullptr, QStringLiteral("²"), false, 1);
             r.viser(90, -150);
         }},
        {QStringLiteral("page 2 / 3, curseur au centre : logo, texte des pages"),
         [&](RoueEcran& r) {
             r.ouvrir(pages, nullptr, QStringLiteral("²"), false, 1);
             r.viser(30, 40);
         }},
        {QStringLiteral("page 2 / 3, case vide visée"),
         [&](RoueEcran& r) {
             r.ouvrir(pages, nullptr, QStringLiteral("²"), false, 1);
             r.viser(150, 160);
         }},
        {QStringLiteral("une page, essai, en anglais"),
         [&](RoueEcran& r) {
             tam_i18n::set_langue("en");
             r.ouvrir(pages[0], nullptr, QStringLiteral("f9"), true);
             r.viser(-60, 20);
         }},
    };
    const int l = RoueEcran::LARGEUR;
    const int h = RoueEcran::HAUTEUR;
    const int colonnes = 3;
    const int rangees = 2;
    QImage planche(MARGE + colonnes * (l + MARGE), MARGE + rangees * (LEGENDE + h + MARGE),
                   QImage::Format_ARGB32_Premultiplied);
    planche.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&planche);
    p.setRenderHint(QPainter::Antialiasing);
    const QImage fond = scene(l, h);
    const auto case_de = [&](int k) { return QPoint(MARGE + (k % colonnes) * (l + MARGE), MARGE + (k / colonnes) * (LEGENDE + h + MARGE)); };

    int k = 0;
    for (const Vue& v : vues) {
        tam_i18n::set_langue("fr");
        RoueEcran roue;
        v.regler(roue);
        const QPoint o = case_de(k++);
        legende(p, QRectF(o.x(), o.y(), l, LEGENDE), v.titre);
        p.drawImage(o + QPoint(0, LEGENDE), sur_la_scene(roue, fond));
        roue.hide();
    }
    tam_i18n::set_langue("fr");

    // The wheel painter without any centre logo (when neither the icon file nor the badge loads).
    {
        const QPoint o = case_de(k++);
        legende(p, QRectF(o.x(), o.y(), l, LEGENDE), QStringLiteral("page 2 / 3, curseur au centre, sans logo"));
        QImage image = fond.copy();
        QPainter q(&image);
        tam_widgets::OptionsRoue opt;
        opt.titre = tam_i18n::t("roue_page_n", 2, 3);
        opt.sous = tam_i18n::t("roue_page_aide");
        opt.pages = tam_widgets::PagesRoue{1, 3, {true, true, true}};
        opt.centre_survole = true;
        tam_widgets::dessiner_roue_tam(q, QPointF(l / 2.0, h / 2.0 + 14), RoueEcran::RAYON, pages[1], opt);
        RoueEcran::_dessiner_curseur(q, QPointF(l / 2.0 + 20, h / 2.0 + 14 + 30));
        q.end();
        p.drawImage(o + QPoint(0, LEGENDE), image);
    }
    // The wheel with an empty page shown (a drop hint under each "+", as the editor draws it).
    {
        const QPoint o = case_de(k++);
        legende(p, QRectF(o.x(), o.y(), l, LEGENDE), QStringLiteral("roue vide qui respire, indice sous les +"));
        QImage image = fond.copy();
        QPainter q(&image);
        tam_widgets::OptionsRoue opt;
        opt.pulse = 0.8;
        opt.titre = tam_i18n::t("roue_commence");
        opt.texte_vide = tam_i18n::t("roue_glisse");
        opt.logo_centre = tam_widgets::logo_de_la_roue();
        tam_widgets::dessiner_roue_tam(q, QPointF(l / 2.0, h / 2.0), RoueEcran::RAYON, RoueEcran::Page(8), opt);
        q.end();
        p.drawImage(o + QPoint(0, LEGENDE), image);
    }
    return planche;
}

QImage planche_cases() {
    const auto pages = tam_bench::pages_exemple();
    std::vector<tam_library::PtrSon> sons = {pages[0][0], pages[0][1], pages[0][2], pages[0][5], pages[0][7],
                                             pages[1][0], pages[1][4], pages[2][6]};
    sons.push_back(pages[0][3]);                                            // logo picture
    sons.push_back(tam_bench::son("Police", "logo_large", "img:logos_police/large.png"));  // not square
    sons.push_back(tam_bench::son("EMS", "logo_absent", "img:logos_ems/absent.png"));      // missing
    const QString titres[] = {"sirene", "menottes", "radio", "arme", "rire", "ambulance", "rot", "argent",
                              "logo", "logo 2:1", "logo absent"};
    const double cotes[] = {40, 64, 104, 129.6};
    const int colonne = 150;
    const int rangee = 150;
    const int etiquette = 80;

    const int l = MARGE + etiquette + static_cast<int>(sons.size()) * colonne + MARGE;
    const int etats = 6;
    const int cote_roue = 250;
    const int h = MARGE + LEGENDE + 4 * rangee + MARGE + LEGENDE + cote_roue + MARGE;
    QImage planche(std::max(l, MARGE + etats * (cote_roue + MARGE)), h, QImage::Format_ARGB32_Premultiplied);
    planche.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&planche);
    p.setRenderHint(QPainter::Antialiasing);

    for (std::size_t i = 0; i < sons.size(); ++i)
        legende(p, QRectF(MARGE + etiquette + static_cast<double>(i) * colonne, MARGE, colonne, LEGENDE), titres[i]);
    for (int r = 0; r < 4; ++r) {
        const double y = MARGE + LEGENDE + r * rangee;
        legende(p, QRectF(MARGE, y, etiquette, rangee), QStringLiteral("côté %1").arg(cotes[r]));
        for (std::size_t i = 0; i < sons.size(); ++i) {
            const QPointF c(MARGE + etiquette + static_cast<double>(i) * colonne + colonne / 2.0, y + rangee / 2.0);
            const auto rgb = sons[i]->couleur_effective();
            // The square the content is given, faintly, to see what fills it.
            p.setPen(QPen(QColor(255, 255, 255, 30), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(c.x() - cotes[r] / 2, c.y() - cotes[r] / 2, cotes[r], cotes[r]));
            tam_widgets::_dessiner_contenu_case(p, c, cotes[r], *sons[i], QColor(rgb.r, rgb.g, rgb.b));
        }
    }

    // Small wheels, one slot state each on slot 0 (the top).
    const double y0 = MARGE + LEGENDE + 4 * rangee + MARGE;
    struct Etat {
        QString titre;
        std::function<void(tam_widgets::OptionsRoue&, RoueEcran::Page&)> regler;
    };
    const std::vector<Etat> liste = {
        {QStringLiteral("vide"), [](auto&, auto&) {}},
        {QStringLiteral("vide, respire"), [](auto& o, auto&) { o.pulse = 1.0; }},
        {QStringLiteral("rempli"), [&](auto&, auto& c) { c[0] = sons[0]; }},
        {QStringLiteral("visé"), [&](auto& o, auto& c) { c[0] = sons[0]; o.selection = 0; }},
        {QStringLiteral("cible du dépôt"), [&](auto& o, auto& c) { c[0] = sons[0]; o.depot = 0; }},
        {QStringLiteral("vide visé"), [](auto& o, auto&) { o.selection = 0; }},
    };
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const double x = MARGE + static_cast<double>(i) * (cote_roue + MARGE);
        legende(p, QRectF(x, y0, cote_roue, LEGENDE), liste[i].titre);
        tam_widgets::OptionsRoue o;
        RoueEcran::Page cases(8);
        cases[2] = sons[5];
        liste[i].regler(o, cases);
        p.save();
        tam_widgets::dessiner_roue_tam(p, QPointF(x + cote_roue / 2.0, y0 + LEGENDE + cote_roue / 2.0), 105, cases, o);
        p.restore();
    }
    return planche;
}

// A logo picture twice as wide as it is high, and no picture at all for "absent".
std::optional<QPixmap> logos(const QString& chemin) {
    if (chemin.contains(QLatin1String("absent"))) return std::nullopt;
    if (chemin.contains(QLatin1String("large"))) {
        QPixmap pm(256, 128);
        pm.fill(QColor(40, 90, 200));
        QPainter p(&pm);
        p.setPen(QPen(Qt::white, 8));
        p.drawEllipse(QRectF(96, 32, 64, 64));
        return pm;
    }
    return tam_bench::logo_exemple(chemin);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    tam_widgets::_pixmap_logo = logos;
    const QString roue = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("planche_roue.png");
    const QString cases = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("planche_cases.png");
    if (!ecrire(planche_overlay(), roue) || !ecrire(planche_cases(), cases)) return 1;
    std::printf("%s, %s\n", qPrintable(roue), qPrintable(cases));
    return 0;
}
