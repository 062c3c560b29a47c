// The kept pictures of the tile painters' large fills and strokes (see calques.h).
#include "widgets/calques.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <cstring>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tam_widgets {

bool _calques_actifs = true;

namespace {

struct Entree {
    QImage image;
    std::list<std::string>::iterator rang;
};

// The pictures by key, and their keys from the most recently used to the least.
std::unordered_map<std::string, Entree> calques;
std::list<std::string> usage;
std::size_t octets = 0;

void ajouter_octets(std::string& texte, const void* donnees, std::size_t n) {
    texte.append(static_cast<const char*>(donnees), n);
}

std::size_t taille_de(const QImage& image) {
    return static_cast<std::size_t>(image.sizeInBytes());
}

// The device offset of a painter that a picture can serve: a whole-pixel translation onto a
// raster image of a 32-bit format, nothing else in the painter's state that a blit would treat
// otherwise than the drawing.
std::optional<QPoint> decalage_possible(const QPainter& p) {
    if (!_calques_actifs) return std::nullopt;
    QPaintEngine* moteur = p.paintEngine();
    if (moteur == nullptr || moteur->type() != QPaintEngine::Raster) return std::nullopt;
    const QPaintDevice* appareil = moteur->paintDevice();
    if (appareil == nullptr || appareil->devType() != QInternal::Image) return std::nullopt;
    const QImage::Format format = static_cast<const QImage*>(appareil)->format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) return std::nullopt;
    // A clip of the painter masks the laid picture as it would mask the drawing itself: a repaint
    // of part of a tile lays the same pictures through its clip.
    if (p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return std::nullopt;
    }
    const QTransform m = p.deviceTransform();
    if (m.type() > QTransform::TxTranslate) return std::nullopt;
    if (m.dx() != std::floor(m.dx()) || m.dy() != std::floor(m.dy())) return std::nullopt;
    return QPoint(static_cast<int>(m.dx()), static_cast<int>(m.dy()));
}

// The painter's raster image (decalage_possible found it one).
const QImage& image_de(const QPainter& p) {
    return *static_cast<const QImage*>(p.paintEngine()->paintDevice());
}

// What this pass of `p` may paint, in device pixels: the system clip of a widget's repaint (none:
// the whole image) and the painter's own clip.
QRegion peint_par(const QPainter& p, const QPoint& decalage) {
    const QRegion systeme = p.paintEngine()->systemClip();
    QRegion zone = systeme.isEmpty() ? QRegion(image_de(p).rect()) : systeme;
    if (p.hasClipping()) zone &= p.clipRegion().translated(decalage);
    return zone;
}

// The key of the kept pixels of `zone`, and the zone in device pixels (within the image).
std::pair<std::string, QRect> pixels_de(const QPainter& p, const CleCalque& cle, const QRectF& zone,
                                        const QPoint& decalage) {
    const QRect appareil = zone.translated(decalage).toAlignedRect() & image_de(p).rect();
    CleCalque complete = cle;
    complete << appareil.x() << appareil.y() << appareil.width() << appareil.height()
             << static_cast<int>(image_de(p).format()) << static_cast<int>(p.renderHints());
    return {"pixels|" + complete.texte(), appareil};
}

std::size_t poses = 0;

void retenir(const std::string& cle, QImage image) {
    octets += taille_de(image);
    usage.push_front(cle);
    calques.emplace(cle, Entree{std::move(image), usage.begin()});
    while (octets > OCTETS_CALQUES && usage.size() > 1) {
        const auto vieux = calques.find(usage.back());
        octets -= taille_de(vieux->second.image);
        calques.erase(vieux);
        usage.pop_back();
    }
}

} // namespace

CleCalque& CleCalque::operator<<(double x) {
    ajouter_octets(texte_, &x, sizeof x);
    return *this;
}

CleCalque& CleCalque::operator<<(int n) {
    ajouter_octets(texte_, &n, sizeof n);
    return *this;
}

CleCalque& CleCalque::operator<<(long long n) {
    ajouter_octets(texte_, &n, sizeof n);
    return *this;
}

CleCalque& CleCalque::operator<<(const QColor& c) {
    const QRgb rgba = c.rgba();
    ajouter_octets(texte_, &rgba, sizeof rgba);
    return *this;
}

CleCalque& CleCalque::operator<<(const QSizeF& t) {
    return *this << t.width() << t.height();
}

void peindre_calque(QPainter& p, const CleCalque& cle, const QRectF& etendue, const std::function<void(QPainter&)>& dessin) {
    const std::optional<QPoint> decalage = decalage_possible(p);
    if (!decalage) {
        dessin(p);
        return;
    }
    // The extent in device pixels: the picture starts a pixel before its whole-pixel corner and
    // ends a pixel after, and the drawing's place within a pixel belongs to the key.
    const double gauche = etendue.left() + decalage->x();
    const double haut = etendue.top() + decalage->y();

    const int x0 = static_cast<int>(std::floor(gauche)) - 1;
    const int y0 = static_cast<int>(std::floor(haut)) - 1;
    const int largeur = static_cast<int>(std::ceil(etendue.left() + etendue.width() + decalage->x())) + 1 - x0;
    const int hauteur = static_cast<int>(std::ceil(etendue.top() + etendue.height() + decalage->y())) + 1 - y0;
    if (largeur <= 0 || hauteur <= 0) return;

    CleCalque complete = cle;
    complete << etendue.size() << (gauche - std::floor(gauche)) << (haut - std::floor(haut)) << largeur << hauteur
             << p.pen().color() << p.pen().widthF() << static_cast<int>(p.pen().style())
             << static_cast<int>(p.pen().capStyle()) << static_cast<int>(p.pen().joinStyle())
             << static_cast<int>(p.brush().style()) << p.brush().color() << static_cast<int>(p.renderHints());
    const std::string& texte = complete.texte();

    const QImage* image = nullptr;
    if (const auto it = calques.find(texte); it != calques.end()) {
        usage.splice(usage.begin(), usage, it->second.rang);
        image = &it->second.image;
    } else {
        QImage nouvelle(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
        nouvelle.fill(Qt::transparent);
        QPainter q(&nouvelle);
        q.setRenderHints(p.renderHints());
        // The picture's pixel (0, 0) is the device's (x0, y0): the drawing keeps its coordinates.
        q.setTransform(QTransform::fromTranslate(decalage->x() - x0, decalage->y() - y0));
        q.setPen(p.pen());
        q.setBrush(p.brush());
        q.setBrushOrigin(p.brushOrigin());
        dessin(q);
        q.end();
        retenir(texte, std::move(nouvelle));
        image = &calques.at(texte).image;
    }
    p.drawImage(QPointF(x0 - decalage->x(), y0 - decalage->y()), *image);
}

void garder_pixels(QPainter& p, const CleCalque& cle, const QRectF& zone) {
    const std::optional<QPoint> decalage = decalage_possible(p);
    if (!decalage) return;
    const auto [texte, appareil] = pixels_de(p, cle, zone, *decalage);
    if (appareil.isEmpty() || !(QRegion(appareil) - peint_par(p, *decalage)).isEmpty()) return;
    if (const auto it = calques.find(texte); it != calques.end()) {
        usage.splice(usage.begin(), usage, it->second.rang);
        return;
    }
    retenir(texte, image_de(p).copy(appareil));
}

bool poser_pixels(QPainter& p, const CleCalque& cle, const QRectF& zone) {
    const std::optional<QPoint> decalage = decalage_possible(p);
    if (!decalage) return false;
    const auto [texte, appareil] = pixels_de(p, cle, zone, *decalage);
    const QRegion peint = peint_par(p, *decalage);
    if (peint.isEmpty() || !(peint - QRegion(appareil)).isEmpty()) return false;
    const auto it = calques.find(texte);
    if (it == calques.end()) return false;
    usage.splice(usage.begin(), usage, it->second.rang);
    p.drawImage(QPointF(appareil.topLeft() - *decalage), it->second.image);
    ++poses;
    return true;
}

bool calques_possibles(const QPainter& p) {
    return decalage_possible(p).has_value();
}

void _vider_calques() {
    calques.clear();
    usage.clear();
    octets = 0;
}

std::size_t _octets_calques() {
    return octets;
}

std::size_t _pixels_poses() {
    return poses;
}

} // namespace tam_widgets
