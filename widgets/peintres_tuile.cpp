// The tile's text layout, key cap and round badge (see peintres_tuile.h).
#include "widgets/peintres_tuile.h"

#include "config/texte.h"
#include "icons/dessin.h"
#include "widgets/calques.h"
#include "widgets/etat.h"
#include "widgets/nombres.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <string>
#include <vector>

namespace tam_widgets {

namespace {

constexpr Rgb FACE_HAUT = {58, 63, 92};
constexpr Rgb FACE_BAS = {38, 42, 64};
constexpr Rgb TEXTE_TOUCHE = {236, 239, 252};
constexpr int ALPHA_OMBRE_TOUCHE = 120;
constexpr int ALPHA_BORD_TOUCHE = 110;
constexpr double RAYON_TOUCHE = 5.0;

bool tient(const QFontMetrics& fm, const QString& texte, double largeur) {
    return fm.horizontalAdvance(texte) <= largeur;
}

// The code points of a text: the cuts by characters count code points, not UTF-16 units.
std::u32string points_de(const QString& texte) {
    std::u32string points;
    for (const uint c : texte.toUcs4()) points.push_back(static_cast<char32_t>(c));
    return points;
}

// The pieces of `texte`, cut just behind every white-space character and every hyphen: every
// piece but the last ends with its blank or hyphen, and nothing is lost.
QStringList morceaux_de(const QString& texte) {
    QStringList morceaux;
    QString courant;
    for (const char32_t c : points_de(texte)) {
        courant += QString::fromUcs4(&c, 1);
        if (c == U'-' || tam_texte::est_blanc(c)) {
            morceaux.push_back(courant);
            courant.clear();
        }
    }
    // A text that ends with a cut leaves an empty last piece, as a split at that place does.
    morceaux.push_back(courant);
    return morceaux;
}

} // namespace

QString nom_affiche(const QString& nom) {
    // A control character that is not white space (an escape, a C1 code) would be drawn as a box.
    QString texte = tam_texte::sur_une_ligne(nom);
    texte.replace(u'_', u' ');
    const std::vector<std::string> mots = tam_texte::split(texte.toStdString());
    std::string joint;
    for (const std::string& mot : mots) {
        if (!joint.empty()) joint += ' ';
        joint += mot;
    }
    return joint.empty() ? nom : QString::fromStdString(joint);
}

QStringList _deux_lignes(const QFontMetrics& fm, const QString& texte, double largeur) {
    if (tient(fm, texte, largeur)) return {texte};

    QStringList morceaux = morceaux_de(texte);
    QString l1;
    while (!morceaux.isEmpty() && tient(fm, tam_texte::strip(l1 + morceaux.front()), largeur))
        l1 += morceaux.takeFirst();
    l1 = tam_texte::strip(l1);

    QString reste;
    if (!l1.isEmpty()) {
        reste = morceaux.join(QString());
    } else {
        // The first word alone is too wide: cut it by characters, one character at least.
        const std::u32string points = points_de(texte);
        const auto debut = [&](std::size_t n) { return QString::fromUcs4(points.data(), static_cast<qsizetype>(n)); };
        std::size_t i = 1;
        while (i < points.size() && tient(fm, debut(i + 1), largeur)) ++i;
        // An empty text in a negative width has no first character to keep.
        i = std::min(i, points.size());
        l1 = debut(i);
        reste = QString::fromUcs4(points.data() + i, static_cast<qsizetype>(points.size() - i));
    }

    const QString l2 = fm.elidedText(tam_texte::strip(reste), Qt::ElideRight, tronquer(largeur));
    if (l2.isEmpty()) return {l1};
    return {l1, l2};
}

void dessiner_touche(QPainter& p, const QRectF& zone, const QString& txt, const QColor& accent) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, ALPHA_OMBRE_TOUCHE));
    p.drawRoundedRect(zone.translated(0, 1.5), RAYON_TOUCHE, RAYON_TOUCHE);

    QLinearGradient face(QPointF(0, zone.top()), QPointF(0, zone.bottom()));
    face.setColorAt(0.0, qcouleur(FACE_HAUT));
    face.setColorAt(1.0, qcouleur(FACE_BAS));
    QColor bord = accent;
    bord.setAlpha(ALPHA_BORD_TOUCHE);
    p.setBrush(face);
    p.setPen(QPen(bord, 1));
    p.drawRoundedRect(zone, RAYON_TOUCHE, RAYON_TOUCHE);

    p.setPen(qcouleur(TEXTE_TOUCHE));
    p.drawText(zone, Qt::AlignCenter, txt);
}

void dessiner_pastille(QPainter& p, const QPointF& centre, double rayon, const QColor& accent,
                       const tam_icons::NomIcone& glyphe, double intensite) {
    const double r = rayon;
    const double i = fini(intensite);
    const Rgb rgb = {accent.red(), accent.green(), accent.blue()};
    const auto autour = [&](double rx) { return QRectF(centre.x() - rx, centre.y() - rx, 2 * rx, 2 * rx); };

    QRadialGradient halo(centre, 1.9 * r);
    halo.setColorAt(0.0, qcouleur(rgb, alpha(60 + 70 * i)));
    halo.setColorAt(1.0, qcouleur(rgb, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    peindre_calque(p, CleCalque("halo") << qcouleur(rgb, alpha(60 + 70 * i)), autour(1.9 * r),
                   [&](QPainter& q) { q.drawEllipse(centre, 1.9 * r, 1.9 * r); });

    // Lit from half a radius above the centre; past 1.3 r the gradient keeps its end colour.
    QRadialGradient fond(QPointF(centre.x(), centre.y() - 0.5 * r), 1.3 * r);
    fond.setColorAt(0.0, qcouleur(rgb, 78));
    fond.setColorAt(1.0, qcouleur(rgb, 22));
    QColor anneau = accent;
    anneau.setAlpha(alpha(120 + 100 * i));
    p.setBrush(fond);
    if (calques_possibles(p)) {
        // The fill, then the ring over it, as one ellipse with both is drawn.
        peindre_calque(p, CleCalque("disque") << qcouleur(rgb), autour(r), [&](QPainter& q) { q.drawEllipse(centre, r, r); });
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(anneau, 1.3));
        peindre_calque(p, CleCalque("anneau"), autour(r + 1), [&](QPainter& q) { q.drawEllipse(centre, r, r); });
        p.setBrush(fond);
    } else {
        p.setPen(QPen(anneau, 1.3));
        p.drawEllipse(centre, r, r);
    }

    const double cote = 1.2 * r;
    const QRectF zone(centre.x() - cote / 2, centre.y() - cote / 2, cote, cote);
    tam_icons::dessiner_glyphe(p, glyphe, zone, accent.lighter(145), std::nullopt, 1.7);
}

} // namespace tam_widgets
