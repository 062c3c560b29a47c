// The banner's paint handler: the slideshow when pictures are loaded; otherwise the cached night
// scene, the moving lights (lumieres.cpp) and over them the still layer of the central shade, the
// title block and the bottom line, kept as one pixmap per size and language.
#include "widgets/banniere/banniere.h"

#include "config/constantes.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "widgets/banniere/couleurs.h"
#include "widgets/banniere/poser.h"
#include "widgets/nombres.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace tam_widgets {

namespace {

constexpr Rgba OMBRE_CENTRE = {6, 5, 16, 190};
constexpr double RAYON_OMBRE = 330;

constexpr const char* FAMILLE = "Segoe UI";
constexpr double DIAMETRE_BADGE = 76;
constexpr double ECART_BADGE = 20;
constexpr Rgb LUEUR_BADGE = {150, 90, 255};
constexpr Rgb BADGE_CENTRE = {66, 44, 130};
constexpr Rgb BADGE_BORD = {14, 10, 36};
constexpr Rgb ANNEAU_BADGE = {195, 145, 255};
constexpr Rgb BLANC = {255, 255, 255};
constexpr const char* INITIALES = "TAM";
// The widest the initials may be: inside the ring's inner edge, with a small margin, at the height
// of their capitals.
constexpr double LARGEUR_INITIALES = 62;
constexpr Rgba OMBRE_TITRE = {0, 0, 0, 150};
constexpr Rgb CONTOUR_TITRE = {4, 3, 10};
constexpr Rgb TEXTE_POUR = {205, 195, 245};
constexpr Rgb ORANGE_FIVEM = {255, 118, 45};
constexpr const char* FIVEM = "FIVEM";
constexpr Rgb LIGNE_BAS = {70, 76, 120};

QPen pen_arrondi(const QColor& c, double largeur) { return QPen(c, largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QFont police(int points, double espacement) {
    QFont f(QString::fromLatin1(FAMILLE), points, QFont::Bold);
    if (espacement > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, espacement);
    return f;
}

// The initials' font: 26 pt, smaller in proportion when the face that stands in for "Segoe UI" is
// wider than it and the initials would cross the badge's ring.
QFont police_initiales() {
    QFont f = police(26, 0);
    const double largeur = QFontMetricsF(f).tightBoundingRect(QString::fromLatin1(INITIALES)).width();
    if (largeur > LARGEUR_INITIALES) f.setPointSizeF(f.pointSizeF() * LARGEUR_INITIALES / largeur);
    return f;
}

} // namespace

void Banniere::paintEvent(QPaintEvent* e) {
    tam_journal::garder([&] {
        const int w = width();
        const int h = height();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!diapos.empty())
            _peindre_diaporama(p, w, h);
        else
            _peindre_zone(p, e->region(), w, h);
    });
}

void Banniere::_peindre_zone(QPainter& p, const QRegion& zone, int w, int h) {
    // What a tick changes is the union of the moving lights, a few rectangles.
    peindre_par_rectangles(p, zone, QRect(0, 0, w, h), [&] { _peindre_scene(p, w, h); });
}

void Banniere::_peindre_scene(QPainter& p, int w, int h) {
    if (!fond || fond_taille != std::pair(w, h)) {
        fond = _rendre_fond(w, h);
        fond_taille = std::pair(w, h);
    }
    poser_pixmap(p, QPointF(0, 0), *fond);
    _peindre_lumieres(p, w, h);
    // What lies over the lights never moves: it is kept as one transparent layer, so that a frame
    // costs two pixmaps and the lights (drawing the outlined title anew took most of a frame).
    const QString pour = tam_i18n::t("banniere_pour");
    if (!_voile || _voile_cle != std::tuple(w, h, pour)) {
        _voile = _rendre_voile(w, h, _voile_coin);
        _voile_cle = std::tuple(w, h, pour);
    }
    poser_pixmap(p, _voile_coin, *_voile);
    _ligne_bas(p, w, h);
}

QPixmap Banniere::_rendre_voile(int w, int h, QPointF& coin) const {
    const double ratio = std::max(1.0, devicePixelRatioF());
    QImage image(tronquer(w * ratio), tronquer(h * ratio), QImage::Format_ARGB32_Premultiplied);
    coin = QPointF(0, 0);
    if (image.isNull()) return QPixmap();
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        _peindre_titre(p, w, h);
    }
    // Only the middle of the band holds anything: the layer keeps just the pixels painted, so
    // that a frame on a wide band blends a third of it.
    int gauche = image.width(), droite = -1, haut = image.height(), bas = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(ligne[x]) == 0) continue;
            gauche = std::min(gauche, x);
            droite = std::max(droite, x);
            haut = std::min(haut, y);
            bas = std::max(bas, y);
        }
    }
    if (droite < 0) return QPixmap();
    const QRect utile(QPoint(gauche, haut), QPoint(droite, bas));
    coin = QPointF(utile.topLeft()) / ratio;
    QImage coupee = image.copy(utile);
    coupee.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(coupee);
}

void Banniere::_ligne_bas(QPainter& p, int w, int h) {
    p.setPen(QPen(qcouleur(LIGNE_BAS), 1));
    // Centred on the last row of pixels, so that the antialiased line fills that row alone
    // instead of two rows at half strength.
    p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
}

void Banniere::_peindre_titre(QPainter& p, int w, int h) const {
    p.setPen(Qt::NoPen);
    QRadialGradient ombre(QPointF(w / 2.0, h / 2.0), RAYON_OMBRE);
    ombre.setColorAt(0.0, qcouleur(OMBRE_CENTRE));
    ombre.setColorAt(1.0, qcouleur(OMBRE_CENTRE, 0));
    p.setBrush(ombre);
    p.drawEllipse(QPointF(w / 2.0, h / 2.0), RAYON_OMBRE, h * 0.85);

    // The title block, centred and never shrunk: on a narrow band both ends run past the edges.
    const QFont f1 = police(34, 3.0);
    const QFont f2 = police(12, 7.0);
    const QString titre_texte = QString::fromStdString(tam_texte::majuscules(tam_config::NOM_APP));
    const QString pour = tam_i18n::t("banniere_pour") + QLatin1Char(' ');
    const QString fivem = QString::fromLatin1(FIVEM);
    const double w1 = QFontMetricsF(f1).horizontalAdvance(titre_texte);
    const QFontMetricsF m2(f2);
    const double w2a = m2.horizontalAdvance(pour);
    const double w2b = m2.horizontalAdvance(fivem);
    const double groupe = DIAMETRE_BADGE + ECART_BADGE + std::max(w1, w2a + w2b);
    const double x0 = (w - groupe) / 2;
    const double cy = h / 2.0 - 2;
    const QPointF badge(x0 + DIAMETRE_BADGE / 2, cy);
    const double tx = x0 + DIAMETRE_BADGE + ECART_BADGE;

    QRadialGradient lueur(badge, 56);
    lueur.setColorAt(0.55, qcouleur(LUEUR_BADGE, 150));
    lueur.setColorAt(1.0, qcouleur(LUEUR_BADGE, 0));
    p.setBrush(lueur);
    p.drawEllipse(badge, 56, 56);

    QRadialGradient fond_badge(QPointF(badge.x(), cy - 10), 42);
    fond_badge.setColorAt(0.0, qcouleur(BADGE_CENTRE));
    fond_badge.setColorAt(1.0, qcouleur(BADGE_BORD));
    p.setBrush(fond_badge);
    p.setPen(QPen(qcouleur(ANNEAU_BADGE), 3));
    p.drawEllipse(badge, 37, 37);

    p.setPen(qcouleur(BLANC));
    p.setFont(police_initiales());
    p.drawText(QRectF(badge.x() - 37, cy - 37, 74, 74), Qt::AlignCenter, QString::fromLatin1(INITIALES));

    // The name: a shadow, a dark outline, then the white face.
    QPainterPath titre;
    titre.addText(QPointF(tx, cy + 6), f1, titre_texte);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen_arrondi(qcouleur(OMBRE_TITRE), 9));
    p.drawPath(titre.translated(2, 3));
    p.setPen(pen_arrondi(qcouleur(CONTOUR_TITRE), 6));
    p.drawPath(titre);
    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(BLANC));
    p.drawPath(titre);

    // The sub-title: one dark outline behind both words, then the words in their colours.
    p.setFont(f2);
    QPainterPath sous;
    sous.addText(QPointF(tx, cy + 34), f2, pour + fivem);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen_arrondi(qcouleur(CONTOUR_TITRE), 4));
    p.drawPath(sous);
    p.setPen(qcouleur(TEXTE_POUR));
    p.drawText(QPointF(tx, cy + 34), pour);
    p.setPen(qcouleur(ORANGE_FIVEM));
    p.drawText(QPointF(tx + w2a, cy + 34), fivem);
}

} // namespace tam_widgets
