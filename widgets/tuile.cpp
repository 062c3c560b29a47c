// The layers of a sound tile, painted in order (see tuile.h).
#include "widgets/tuile.h"

#include "config/texte.h"
#include "icons/dessin.h"
#include "library/son.h"
#include "widgets/calques.h"
#include "widgets/etat.h"
#include "widgets/logo_tuile.h"
#include "widgets/nombres.h"
#include "widgets/peintres_tuile.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace tam_widgets {

namespace {

constexpr double RAYON_CARTE = 14.0;
constexpr Rgb FOND_HAUT = {26, 29, 47};
constexpr Rgb FOND_HAUT_SURVOL = {31, 35, 56};
constexpr Rgb FOND_BAS = {18, 20, 33};
constexpr Rgb TEXTE_NOM = {240, 242, 252};
constexpr Rgb ETOILE = {255, 200, 60};
constexpr Rgb EPINGLE = {225, 230, 250};
constexpr Rgb ALERTE = {255, 95, 95};
constexpr const char* FAMILLE = "Segoe UI";

QFont police(int points, QFont::Weight graisse) {
    QFont f(QString::fromLatin1(FAMILLE));
    f.setPointSize(points);
    f.setWeight(graisse);
    return f;
}

// The tiles' texts as laid out, by the text, its font and its width: laying a text out measures
// it, and measuring shapes it, which is most of what a tile's texts cost; a tile's texts change
// far less often than the tile repaints. Forgotten whole past MISES_EN_PAGE_MAX.
constexpr std::size_t MISES_EN_PAGE_MAX = 8192;

template <class Valeur, class Calcul>
const Valeur& mis_en_page(std::unordered_map<QString, Valeur>& memo, const QString& cle, Calcul&& calculer) {
    if (const auto it = memo.find(cle); it != memo.end()) return it->second;
    if (memo.size() >= MISES_EN_PAGE_MAX) memo.clear();
    return memo.emplace(cle, calculer()).first->second;
}

QString cle_texte(const QFont& f, double largeur, int genre, const std::string& texte) {
    return f.key() + u'|' + QString::number(largeur, 'g', 17) + u'|' + QString::number(genre) + u'|' +
           QString::fromStdString(texte);
}

// The name's lines: at most two, or one elided on compact tiles and under a category line.
const QStringList& lignes_du_nom(const QFont& f, const std::string& nom_fichier, double largeur, bool une_ligne) {
    static std::unordered_map<QString, QStringList> memo;
    return mis_en_page(memo, cle_texte(f, largeur, une_ligne ? 1 : 2, nom_fichier), [&] {
        const QFontMetrics fm(f);
        const QString nom = nom_affiche(QString::fromStdString(nom_fichier));
        QStringList lignes = _deux_lignes(fm, nom, largeur);
        if (une_ligne && lignes.size() > 1) lignes = {fm.elidedText(nom, Qt::ElideRight, tronquer(largeur))};
        return lignes;
    });
}

// The category in upper case, elided to the width.
const QString& ligne_de_categorie(const QFont& f, const std::string& categorie, double largeur) {
    static std::unordered_map<QString, QString> memo;
    return mis_en_page(memo, cle_texte(f, largeur, 0, categorie), [&] {
        return QFontMetrics(f).elidedText(QString::fromStdString(tam_texte::majuscules(categorie)), Qt::ElideRight,
                                         tronquer(largeur));
    });
}

// Whether anything drawn inside `zone` can reach the device through the painter's clip.
bool dans_la_vue(const QPainter& p, const QRectF& zone) {
    return !p.hasClipping() || p.clipBoundingRect().intersects(zone);
}

// The card, its shadow, its body and the layers clipped to it (glow, accent line, flash veil).
void dessiner_carte(QPainter& p, const QRectF& carte, const QColor& accent, bool survol, double flash) {
    const Rgb a = {accent.red(), accent.green(), accent.blue()};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, survol ? 90 : 60));
    const QRectF ombre = carte.translated(0, 3);
    peindre_calque(p, CleCalque("ombre") << RAYON_CARTE, ombre,
                   [&](QPainter& q) { q.drawRoundedRect(ombre, RAYON_CARTE, RAYON_CARTE); });

    QLinearGradient fond(QPointF(0, carte.top()), QPointF(0, carte.bottom()));
    fond.setColorAt(0, qcouleur(survol ? FOND_HAUT_SURVOL : FOND_HAUT));
    fond.setColorAt(1, qcouleur(FOND_BAS));
    const QColor bord = (survol || flash > 0) ? qcouleur(a, alpha(150 + 105 * flash)) : QColor(255, 255, 255, 20);
    const QPen stylo_bord(bord, 1.2);
    const bool calques = calques_possibles(p);
    p.setBrush(QBrush(fond));
    if (calques) {
        // The fill, then the border over it, as one rounded rectangle with both is drawn: the
        // fill opaque, which the engine does at once, and a linear gradient (see calques.h).
        p.drawRoundedRect(carte, RAYON_CARTE, RAYON_CARTE);
        p.setBrush(Qt::NoBrush);
        p.setPen(stylo_bord);
        peindre_calque(p, CleCalque("bord") << RAYON_CARTE, carte.adjusted(-1, -1, 1, 1),
                       [&](QPainter& q) { q.drawRoundedRect(carte, RAYON_CARTE, RAYON_CARTE); });
        p.setBrush(QBrush(fond));
    } else {
        p.setPen(stylo_bord);
        p.drawRoundedRect(carte, RAYON_CARTE, RAYON_CARTE);
    }

    QPainterPath forme;
    forme.addRoundedRect(carte, RAYON_CARTE, RAYON_CARTE);
    QRadialGradient lueur(QPointF(carte.center().x(), carte.top()), 0.75 * carte.width());
    lueur.setColorAt(0, qcouleur(a, survol ? 46 : 26));
    lueur.setColorAt(1, qcouleur(a, 0));
    QLinearGradient trait(QPointF(carte.left(), 0), QPointF(carte.right(), 0));
    trait.setColorAt(0.0, qcouleur(a, 0));
    trait.setColorAt(0.5, qcouleur(a, survol ? 230 : 150));
    trait.setColorAt(1.0, qcouleur(a, 0));
    const QRectF ligne(carte.left() + 16, carte.top(), carte.width() - 32, 2);
    // The card's shape narrows the caller's clip, never widens it: a repaint of part of the tile
    // lays its layers on that part alone.
    if (!calques) {
        p.save();
        p.setClipPath(forme, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(lueur);
        p.drawRect(carte);
        p.setBrush(trait);
        p.drawRect(ligne);
        if (flash > 0) {
            p.setBrush(qcouleur(a, alpha(70 * flash)));
            p.drawRect(carte);
        }
        p.restore();
        return;
    }
    // Each clipped layer on its own, the clip in its picture. The line is a linear gradient and the
    // veil changes at every tick of the flash: both are drawn as they are.
    const auto decoupe = [&](QPainter& q, const QRectF& zone) {
        q.save();
        q.setClipPath(forme, Qt::IntersectClip);
        q.drawRect(zone);
        q.restore();
    };
    p.setPen(Qt::NoPen);
    p.setBrush(lueur);
    peindre_calque(p, CleCalque("lueur") << RAYON_CARTE << qcouleur(a, survol ? 46 : 26), carte,
                   [&](QPainter& q) { decoupe(q, carte); });
    p.setBrush(trait);
    if (dans_la_vue(p, ligne)) decoupe(p, ligne);
    if (flash > 0) {
        p.setBrush(qcouleur(a, alpha(70 * flash)));
        decoupe(p, carte);
    }
    // As after the clip of the layers: the body's pen and brush.
    p.setPen(stylo_bord);
    p.setBrush(QBrush(fond));
}

// The progress ring around the round badge while the sound plays.
void dessiner_anneau(QPainter& p, const QPointF& centre, const QColor& accent, double progression) {
    // The same ring for every tile size.
    const QRectF zone(centre.x() - 24.5, centre.y() - 24.5, 49, 49);
    QColor fond_anneau = accent;
    fond_anneau.setAlpha(55);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(fond_anneau, 2.6));
    peindre_calque(p, CleCalque("piste anneau"), zone.adjusted(-2, -2, 2, 2), [&](QPainter& q) { q.drawEllipse(zone); });
    QPen stylo(accent.lighter(150), 2.8);
    stylo.setCapStyle(Qt::RoundCap);
    p.setPen(stylo);
    // Clockwise from twelve o'clock; a whole turn is the end of the sound.
    p.drawArc(zone, 1440, -tronquer(5760 * borner01(progression)));
    p.setPen(Qt::NoPen);
}

// The favourite, pinned, gender and unreadable glyphs, closing up from the left.
void dessiner_rangee(QPainter& p, const QRectF& carte, const tam_library::Son& s) {
    double x = carte.left() + 9;
    if (s.favori) {
        tam_icons::dessiner_glyphe(p, QStringLiteral("etoile_pleine"), QRectF(x, carte.top() + 9, 13, 13), std::nullopt,
                                   qcouleur(ETOILE));
        x += 16;
    }
    if (s.epingle) {
        tam_icons::dessiner_glyphe(p, QStringLiteral("epingle"), QRectF(x, carte.top() + 9, 13, 13), std::nullopt,
                                   qcouleur(EPINGLE));
        x += 16;
    }
    if (s.genre) {
        const std::optional<Rgb> couleur = couleur_genre(*s.genre);
        const std::optional<QString> glyphe = glyphe_genre(*s.genre);
        if (couleur && glyphe) {
            tam_icons::dessiner_glyphe(p, *glyphe, QRectF(x, carte.top() + 8.5, 14, 14), std::nullopt, qcouleur(*couleur));
            x += 17;
        }
    }
    if (s.illisible())
        tam_icons::dessiner_glyphe(p, QStringLiteral("alerte"), QRectF(x, carte.top() + 8, 14, 14), std::nullopt,
                                   qcouleur(ALERTE));
}

// The hotkey cap, right-aligned at the top of the card; nothing when the clip leaves nothing of it
// (with its shadow, a pixel and a half lower).
void dessiner_raccourci(QPainter& p, const QRectF& carte, const std::string& touche, const QColor& accent) {
    const QFont f = police(7, QFont::Bold);
    // The cap's text and width.
    static std::unordered_map<QString, std::pair<QString, double>> memo;
    const auto& [txt, w] = mis_en_page(memo, cle_texte(f, 48, 0, touche), [&] {
        const QFontMetrics fm(f);
        const QString texte = fm.elidedText(QString::fromStdString(tam_texte::majuscules(touche)), Qt::ElideRight, 48);
        return std::pair<QString, double>(texte, std::max(17, fm.horizontalAdvance(texte) + 10));
    });
    const QRectF capuchon(carte.left() + carte.width() - w - 8, carte.top() + 8, w, 16);
    if (!dans_la_vue(p, capuchon.adjusted(-2, -2, 2, 4))) return;
    p.setFont(f);
    dessiner_touche(p, capuchon, txt, accent);
}

// The volume track and the part of it that the volume fills (1.0 and more fill it all).
void dessiner_volume(QPainter& p, const QRectF& carte, double volume, const QColor& accent) {
    const QRectF piste(carte.left() + 16, carte.top() + carte.height() - 11, carte.width() - 32, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawRoundedRect(piste, 1.5, 1.5);
    // A negative or NaN volume (a hand-edited settings file) fills nothing rather than drawing
    // left of the track.
    const QRectF rempli(piste.left(), piste.top(), piste.width() * borner01(std::min(1.0, volume)), piste.height());
    QLinearGradient degrade(QPointF(rempli.left(), 0), QPointF(rempli.left() + rempli.width(), 0));
    degrade.setColorAt(0, accent.darker(130));
    degrade.setColorAt(1, accent.lighter(115));
    p.setBrush(QBrush(degrade));
    if (rempli.width() > 0) p.drawRoundedRect(rempli, 1.5, 1.5);
}

// The logo of `s` when it has one that loads (its icon names an image), else none.
std::optional<QPixmap> logo_de(const QString& icone) {
    std::optional<QPixmap> logo;
    if (_pixmap_logo != nullptr && icone.startsWith(QLatin1String("img:"))) logo = _pixmap_logo(icone.mid(4));
    if (logo && logo->isNull()) logo.reset();
    return logo;
}

int cote_logo(bool compact, bool grand) {
    return compact ? (grand ? LOGO_COMPACT_GRAND : LOGO_COMPACT) : (grand ? LOGO_GRAND : LOGO_TUILE);
}

// The card in the cell, raised while hovered.
QRectF carte_de(const QRectF& r, bool survol) {
    QRectF carte = r.adjusted(3, 3, -3, -3);
    if (survol) carte.translate(0, -1.5);
    return carte;
}

// The name's lines and, when asked, the category line under the icon.
void dessiner_textes(QPainter& p, const QRectF& carte, const tam_library::Son& s, const QColor& accent, bool logo,
                     int t_logo, bool montrer_cat, bool compact, bool grand);

// How far the progress drawing reaches beyond its ring or outline: half the pen, and a pixel of
// antialiasing on each side.
constexpr double DEBORD_PROGRESSION = 3.0;

} // namespace

namespace {

// The progress's part of the card (see zone_progression), around the logo or the badge.
QRectF progression_dans(const QRectF& carte, bool logo, bool compact, bool grand) {
    if (logo) {
        const int t = cote_logo(compact, grand);
        const QPointF c(carte.center().x(), carte.top() + 8 + t / 2.0);
        const double m = t / 2.0 + 2.5 + DEBORD_PROGRESSION;
        return QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m);
    }
    const QPointF c(carte.center().x(), carte.top() + (compact ? 32 : 38));
    const double m = 24.5 + DEBORD_PROGRESSION;
    return QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m);
}

// Whether every pixel that `zone` touches lies where the card's opaque body covers it whole, so
// that nothing under the card shows there. The body is convex: the pixels are inside it when the
// corners of the whole-pixel rectangle around them are, half a pixel in for the rounding.
bool dans_le_corps(const QRectF& carte, const QRectF& zone) {
    const QRectF z = zone.adjusted(-1, -1, 1, 1);
    const QRectF corps = carte.adjusted(0.5, 0.5, -0.5, -0.5);
    if (!corps.contains(z)) return false;
    const double r = RAYON_CARTE;
    const QPointF coins[] = {z.topLeft(), z.topRight(), z.bottomLeft(), z.bottomRight()};
    for (const QPointF& q : coins) {
        // Along the straight edges the body reaches its rectangle; in a corner's square, the arc.
        const double cx = std::clamp(q.x(), carte.left() + r, carte.right() - r);
        const double cy = std::clamp(q.y(), carte.top() + r, carte.bottom() - r);
        if (cx != q.x() && cy != q.y() && std::hypot(q.x() - cx, q.y() - cy) > r - 0.5) return false;
    }
    return true;
}

} // namespace

QRectF zone_progression(const QRectF& r, const tam_library::Son& s, bool survol, bool compact, bool grand) {
    return progression_dans(carte_de(r, survol), logo_de(QString::fromStdString(s.icone_effective())).has_value(),
                            compact, grand);
}

void dessiner_tuile(QPainter& p, const QRectF& r, const tam_library::Son& s, bool survol, double flash,
                    bool montrer_cat, std::optional<double> progression, bool compact, bool grand) {
    flash = fini(flash);
    const tam_library::Couleur couleur = s.couleur_effective();
    const QColor accent = qcouleur(couleur);
    const QRectF carte = carte_de(r, survol);

    // Icon: the image logo when the sound has one that loads, else the round badge of its glyph.
    const std::string icone_choisie = s.icone_effective();
    const QString icone = QString::fromStdString(icone_choisie);
    const double intensite = std::max({flash, survol ? 0.35 : 0.0, progression ? 0.6 : 0.0});
    const std::optional<QPixmap> logo = logo_de(icone);
    const int t_logo = cote_logo(compact, grand);
    const double d = logo ? 8 + t_logo / 2.0 : (compact ? 32 : 38);
    const QPointF centre(carte.center().x(), carte.top() + d);

    // While the sound plays, what lies under its progress stays as it is from one tick to the
    // next (no flash changes it): the card and the icon there are laid from the pixels kept when
    // the tile was last painted whole, and only the progress is drawn again over them.
    const QRectF zone = progression_dans(carte, logo.has_value(), compact, grand);
    std::optional<CleCalque> sous_progression;
    if (progression && flash == 0 && dans_le_corps(carte, zone)) {
        sous_progression.emplace("sous progression|" + icone_choisie);
        *sous_progression << carte.x() << carte.y() << carte.size() << accent << intensite << int{survol}
                          << int{compact} << int{grand} << static_cast<long long>(logo ? logo->cacheKey() : 0);
    }
    if (!sous_progression || !poser_pixels(p, *sous_progression, zone)) {
        dessiner_carte(p, carte, accent, survol, flash);
        if (logo)
            dessiner_logo_tuile(p, centre, *logo, accent, intensite, std::nullopt, t_logo);
        else
            dessiner_pastille(p, centre, compact ? 17 : 20, accent, icone, intensite);
        if (sous_progression) garder_pixels(p, *sous_progression, zone);
    }
    if (progression) {
        if (logo)
            dessiner_progression_logo(p, centre, accent, *progression, t_logo);
        else
            dessiner_anneau(p, centre, accent, *progression);
    }

    // The texts, the glyph row, the key cap and the volume bar are each skipped when the clip
    // leaves nothing of them: a repaint of the ring alone reaches none of the texts.
    const double haut_textes = logo ? carte.top() + t_logo + 12 : carte.top() + (compact ? 58 : 70);
    if (dans_la_vue(p, QRectF(carte.left(), haut_textes - 2, carte.width(), carte.bottom() - haut_textes + 2)))
        dessiner_textes(p, carte, s, accent, logo.has_value(), t_logo, montrer_cat, compact, grand);
    // The glyph row closes up from the left (four glyphs, 64 wide at most, with a few pixels for
    // their edges); the cap, at the right, looks at its own place. A ring repainted between them
    // reaches neither.
    if (dans_la_vue(p, QRectF(carte.left() + 6, carte.top() + 5, 70, 21))) dessiner_rangee(p, carte, s);
    if (s.touche && !s.touche->empty()) dessiner_raccourci(p, carte, *s.touche, accent);
    if (dans_la_vue(p, QRectF(carte.left(), carte.bottom() - 13, carte.width(), 7)))
        dessiner_volume(p, carte, fini(s.volume()), accent);
}

namespace {

void dessiner_textes(QPainter& p, const QRectF& carte, const tam_library::Son& s, const QColor& accent, bool logo,
                     int t_logo, bool montrer_cat, bool compact, bool grand) {
    // Name, on at most two lines; one line, elided, on compact tiles and under a category line.
    const QFont f = police(compact ? (grand ? 10 : 9) : (grand ? 12 : 11), QFont::Bold);
    const double largeur = carte.width() - 12;
    const QStringList& lignes = lignes_du_nom(f, s.nom, largeur, montrer_cat || compact);
    p.setFont(f);
    p.setPen(qcouleur(TEXTE_NOM));
    double y = logo ? carte.top() + t_logo + 12 : carte.top() + (compact ? 58 : 70);
    const double pas = compact ? 15 : (grand ? 20 : 18);
    for (const QString& ligne : lignes) {
        p.drawText(QRectF(carte.left() + 6, y, largeur, 20), Qt::AlignCenter, ligne);
        y += pas;
    }

    if (montrer_cat) {
        const QFont police_cat = police(8, QFont::DemiBold);
        p.setFont(police_cat);
        QColor couleur_cat = accent.lighter(120);
        couleur_cat.setAlpha(200);
        p.setPen(couleur_cat);
        p.drawText(QRectF(carte.left() + 6, y + 1, largeur, 14), Qt::AlignCenter,
                   ligne_de_categorie(police_cat, s.categorie, largeur));
    }
}

} // namespace

} // namespace tam_widgets
