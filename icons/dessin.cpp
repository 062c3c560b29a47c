// Glyph painting, the SVG document and the renderer cache (see dessin.h).
#include "icons/dessin.h"

#include "icons/logos.h"

#include <QPainter>
#include <QPen>
#include <QSvgRenderer>

#include <algorithm>
#include <charconv>

namespace tam_icons {

namespace {

// Paints an icon by name along one of three routes: a logo image when the name carries the prefix
// below, an SVG fragment coloured on the fly, or a list of primitives on a 24-unit grid.
// dessiner_glyphe picks the route, and a logo that cannot be had falls back to a named glyph. SVG
// renderers are kept in one map shared by all calls, keyed by name, colour and stroke width.
// pixmap_glyphe and icone_glyphe paint through the same routes into a double-density pixmap.
constexpr QLatin1StringView PREFIXE_IMG("img:");

// 1.8 is written 1.8: the shortest form that reads back as the same number, never an exponent.
QString decimal_court(double x) {
    char tampon[64];
    // to_chars ignores the locale, so the mark is a point as SVG requires; it writes no
    // terminator, hence the length taken from fin.ptr.
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::fixed);
    return QString::fromLatin1(tampon, fin.ptr - tampon);
}

QString trois_decimales(double x) { return QString::number(x, 'f', 3); }

// D ignores both colours given; A falls back to _DEFAUT_A, W to plain white.
QColor couleur_role(Role role, const std::optional<QColor>& accent, const std::optional<QColor>& blanc) {
    switch (role) {
    case Role::A: return accent ? *accent : QColor::fromRgb(_DEFAUT_A);
    case Role::D: return QColor::fromRgb(_SOMBRE);
    case Role::W: break;
    }
    return blanc ? *blanc : QColor(255, 255, 255);
}

void peindre(QPainter& p, const Primitive& prim, const QColor& couleur) {
    const auto& v = prim.v;
    // Pen and brush are both set for each primitive, since the painter still holds those of the
    // one before. poly and polyc, or circ and ring, share their geometry below and differ only
    // here: filled without outline, or outlined without filling.
    switch (prim.sorte) {
    case Sorte::poly:
    case Sorte::circ:
    case Sorte::ell:
    case Sorte::rect:
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        break;
    default:
        p.setPen(QPen(couleur, prim.largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        break;
    }
    const auto n = static_cast<int>(prim.points.size());
    switch (prim.sorte) {
    case Sorte::poly:
    case Sorte::polyc: p.drawPolygon(prim.points.data(), n); break;
    case Sorte::polyl: p.drawPolyline(prim.points.data(), n); break;
    case Sorte::circ:
    // For circles v holds centre and radius; an ellipse has two radii, a rectangle its corner,
    // size and corner radius, a line its two ends.
    case Sorte::ring: p.drawEllipse(QPointF(v[0], v[1]), v[2], v[2]); break;
    case Sorte::ell: p.drawEllipse(QPointF(v[0], v[1]), v[2], v[3]); break;
    case Sorte::rect: p.drawRoundedRect(QRectF(v[0], v[1], v[2], v[3]), v[4], v[4]); break;
    case Sorte::line: p.drawLine(QPointF(v[0], v[1]), QPointF(v[2], v[3])); break;
    }
}

} // namespace

QString _document_svg(const QString& fragment, const QColor& couleur, double epaisseur) {
    // HexRgb drops the alpha, which is why it travels separately in the opacity attributes.
    const QString c = couleur.name(QColor::HexRgb);
    const double a = static_cast<double>(couleur.alphaF());
    QString corps = fragment;
    // A fragment marks its filled parts with these placeholders; DUO is the fainter one, its
    // opacity scaled by TEINTE. Parts without a fill of their own inherit the group's stroke and
    // "none".
    corps.replace(QStringLiteral(R"(fill="DUO")"),
                  QStringLiteral(R"(fill="%1" fill-opacity="%2")").arg(c, trois_decimales(TEINTE * a)));
    corps.replace(QStringLiteral(R"(fill="FULL")"),
                  QStringLiteral(R"(fill="%1" fill-opacity="%2")").arg(c, trois_decimales(a)));
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)") +
           QStringLiteral(R"(<g fill="none" stroke="%1" stroke-opacity="%2" stroke-width="%3" )")
               .arg(c, trois_decimales(a), decimal_court(epaisseur)) +
           QStringLiteral(R"(stroke-linecap="round" stroke-linejoin="round">)") + corps + QStringLiteral("</g></svg>");
}

std::map<CleRendu, std::shared_ptr<QSvgRenderer>>& _RENDUS_SVG() {
    static std::map<CleRendu, std::shared_ptr<QSvgRenderer>> rendus;
    return rendus;
}

std::shared_ptr<QSvgRenderer> _rendu_svg(const QString& nom, const QColor& couleur, double epaisseur) {
    auto& rendus = _RENDUS_SVG();
    // rgba() includes the alpha, as the document depends on it: two opacities of one colour need
    // two renderers.
    const CleRendu cle{nom, couleur.rgba(), epaisseur};
    if (const auto it = rendus.find(cle); it != rendus.end()) return it->second;
    // An unknown name gives an empty drawing, which is cached like any other.
    const QString* fragment = SVG().chercher(nom);
    auto rendu = std::make_shared<QSvgRenderer>(_document_svg(fragment ? *fragment : QString(), couleur, epaisseur).toUtf8());
    // Tested before insertion, so the map can reach RENDUS_MAX + 1 entries before being emptied
    // whole. Renderers still held by a caller survive through their shared_ptr.
    if (rendus.size() > RENDUS_MAX) rendus.clear();
    rendus.emplace(cle, rendu);
    return rendu;
}

void _dessiner_ancien(QPainter& p, const QString& nom, const QRectF& rect, const std::optional<QColor>& accent,
                      const std::optional<QColor>& blanc) {
    const auto* liste = GLYPHES().chercher(nom);
    // An unknown or empty glyph is drawn as "sfx", which the table must therefore contain.
    if (!liste || (*liste)->empty()) liste = GLYPHES().chercher(QStringLiteral("sfx"));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Translation comes before scaling so that the offset is not scaled. In a rect 48 wide the
    // factor is 2, and grid x 12 lands 24 from its left edge; pen widths grow alike.
    p.translate(rect.x(), rect.y());
    p.scale(rect.width() / 24.0, rect.height() / 24.0);
    for (const Primitive& prim : **liste) peindre(p, prim, couleur_role(prim.role, accent, blanc));
    p.restore();
}

void dessiner_glyphe(QPainter& p, const NomIcone& nom_demande, const QRectF& rect, const std::optional<QColor>& accent,
                     const std::optional<QColor>& blanc, double epaisseur) {
    QString nom = nom_demande;
    if (nom.startsWith(PREFIXE_IMG)) {
        const auto image = _pixmap_logo(nom.mid(PREFIXE_IMG.size()));
        if (!image) {
            // The new name goes on to the SVG or primitive route below.
            nom = QStringLiteral("ems");
        } else {
            // Half as large again as the larger side, centred, stretched and unclipped.
            const double cote = std::max(rect.width(), rect.height()) * 1.5;
            // A 40 by 20 rect at the origin has its centre at (20, 10) and gives a 60 by 60 target
            // from (-10, -20).
            const QPointF centre = rect.center();
            const QRectF cible(centre.x() - cote / 2, centre.y() - cote / 2, cote, cote);
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawPixmap(cible, *image, QRectF(image->rect()));
            p.restore();
            return;
        }
    }
    if (svg_disponible() && SVG().contient(nom)) {
        // One colour serves the whole SVG, `blanc` winning over `accent`; the primitive route
        // instead chooses by each primitive's role.
        const QColor couleur = blanc ? *blanc : accent ? *accent : QColor(255, 255, 255);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const auto rendu = _rendu_svg(nom, couleur, epaisseur);
        rendu->render(&p, rect);
        p.restore();
        return;
    }
    _dessiner_ancien(p, nom, rect, accent, blanc);
}

QPixmap pixmap_glyphe(const NomIcone& nom, int taille, const std::optional<QColor>& accent,
                      const std::optional<QColor>& blanc) {
    const int cote = 2 * taille;
    QPixmap pixmap(cote, cote);
    // A new pixmap's content is undefined until filled.
    pixmap.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixmap is altered
        // and returned.
        QPainter p(&pixmap);
        std::optional<QPixmap> image;
        // The logo is looked up here to fill the pixmap exactly, without the enlargement of
        // dessiner_glyphe. When there is none, that function gets the name and applies its own
        // fallback.
        if (nom.startsWith(PREFIXE_IMG)) image = _pixmap_logo(nom.mid(PREFIXE_IMG.size()));
        if (image) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawPixmap(QRectF(0, 0, cote, cote), *image, QRectF(image->rect()));
        } else {
            dessiner_glyphe(p, nom, QRectF(0, 0, cote, cote), accent, blanc);
        }
    }
    // Set after painting: earlier, the painter would count in logical units and a drawing `cote`
    // wide would be twice too large. For taille 20, 40 pixels show as 20 units.
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

QIcon icone_glyphe(const NomIcone& nom, int taille, const std::optional<QColor>& accent,
                   const std::optional<QColor>& blanc) {
    return QIcon(pixmap_glyphe(nom, taille, accent, blanc));
}

// The logical size, half the pixel side of pixmap_glyphe.
QSize taille_icone(int taille) { return {taille, taille}; }

} // namespace tam_icons
