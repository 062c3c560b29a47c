// The recording paint engine (see enregistreur.h).
#include "enregistreur.h"

#include <QGuiApplication>
#include <QPolygonF>
#include <QScreen>
#include <QTextItem>

namespace tam_tests {

// Turns the paint calls that QPainter makes into Trace records kept in memory. The painter
// announces state changes through updateState, which merges them into one running Trace; the draw
// methods then copy that state, add a kind and its geometry and append the copy to the list.
// Geometry stays in logical coordinates, with the transform stored beside it, until etendue maps
// it to the device. Enregistreur owns the engine and hands out its list, which grows across
// painters until vider empties it.
class MoteurEnregistreur : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating gradients, transforms or clips itself,
    // so the engine receives them as they were set.
    MoteurEnregistreur() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override {
        // Only the flagged parts have changed; the rest of the state keeps its earlier value.
        const auto f = s.state();
        if (f & DirtyPen) etat_.pen = s.pen();
        if (f & DirtyBrush) etat_.brush = s.brush();
        if (f & DirtyFont) etat_.police = s.font();
        if (f & DirtyTransform) etat_.transform = s.transform();
        // A clip holds while its operation is not NoClip and clipping is enabled (the default).
        if (f & DirtyClipPath) {
            avec_clip_ = s.clipOperation() != Qt::NoClip;
            etat_.chemin_clip = s.clipPath();
        }
        if (f & DirtyClipRegion) {
            avec_clip_ = s.clipOperation() != Qt::NoClip;
            QPainterPath c;
            c.addRegion(s.clipRegion());
            etat_.chemin_clip = c;
        }
        if (f & DirtyClipEnabled) clip_actif_ = s.isClipEnabled();
        // Worked out after both flags, since either can change alone: setClipping(false) drops the
        // clip and setClipping(true) brings it back with the path kept from before.
        etat_.clip = avec_clip_ && clip_actif_;
    }

    void drawPath(const QPainterPath& chemin) override {
        Trace t = etat_;
        t.sorte = Trace::Sorte::chemin;
        t.chemin = chemin;
        traces.push_back(t);
    }
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override {
        Trace t = etat_;
        t.sorte = Trace::Sorte::polygone;
        // The running state never holds a path, so this one contains the polygon alone. Its
        // subpath is left open, and the mode is not recorded.
        t.chemin.addPolygon(QPolygonF(QList<QPointF>(points, points + n)));
        traces.push_back(t);
    }
    void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override {
        QList<QPointF> p;
        for (int i = 0; i < n; ++i) p.push_back(points[i]);
        drawPolygon(p.constData(), n, mode);
    }
    void drawRects(const QRectF* rects, int n) override {
        for (int i = 0; i < n; ++i) {
            Trace t = etat_;
            t.sorte = Trace::Sorte::rectangle;
            t.rect = rects[i];
            traces.push_back(t);
        }
    }
    void drawRects(const QRect* rects, int n) override {
        for (int i = 0; i < n; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }
    void drawEllipse(const QRectF& r) override {
        Trace t = etat_;
        t.sorte = Trace::Sorte::ellipse;
        t.rect = r;
        traces.push_back(t);
    }
    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawLines(const QLineF* lignes, int n) override {
        // Lines have no kind of their own: each becomes a two-point path, so three lines add three
        // traces of kind chemin.
        for (int i = 0; i < n; ++i) {
            QPainterPath c(lignes[i].p1());
            c.lineTo(lignes[i].p2());
            drawPath(c);
        }
    }
    void drawLines(const QLine* lignes, int n) override {
        for (int i = 0; i < n; ++i) {
            const QLineF l(lignes[i]);
            drawLines(&l, 1);
        }
    }
    void drawPoints(const QPointF*, int) override { autre(); }
    void drawPoints(const QPoint*, int) override { autre(); }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        Trace t = etat_;
        t.sorte = Trace::Sorte::pixmap;
        t.rect = r;
        t.source = sr;
        t.taille_pixmap = pm.size();
        traces.push_back(t);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
        Trace t = etat_;
        t.sorte = Trace::Sorte::pixmap;
        t.rect = r;
        t.source = sr;
        t.taille_pixmap = image.size();
        traces.push_back(t);
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { autre(); }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        Trace t = etat_;
        t.sorte = Trace::Sorte::texte;
        t.point = p;
        t.texte = ti.text();
        // The item's font replaces the state's, as the text may have been laid out with another
        // one.
        t.police = ti.font();
        traces.push_back(t);
    }

    std::vector<Trace> traces;

private:
    void autre() {
        Trace t = etat_;
        t.sorte = Trace::Sorte::autre;
        traces.push_back(t);
    }
    Trace etat_;
    bool avec_clip_ = false;
    bool clip_actif_ = true;
};

QRectF Trace::etendue() const {
    switch (sorte) {
    case Sorte::chemin:
    case Sorte::polygone:
        // Mapping the path before taking its bounds keeps the box tight: a line from (0, 0) to
        // (10, 10) turned by 45° gives a flat box 14.14 long, where mapping its box would give
        // 14.14 × 14.14.
        return transform.map(chemin).boundingRect();
    case Sorte::texte:
        return QRectF(transform.map(point), QSizeF());
    default:
        return transform.mapRect(rect);
    }
}

Enregistreur::Enregistreur(int largeur, int hauteur)
    : largeur_(largeur), hauteur_(hauteur), moteur_(std::make_unique<MoteurEnregistreur>()) {}

// Defined here because the header only declares MoteurEnregistreur, and unique_ptr needs the
// complete type to delete it.
Enregistreur::~Enregistreur() = default;

QPaintEngine* Enregistreur::paintEngine() const { return moteur_.get(); }

// This is the live list, not a copy: further drawing can move its elements and vider empties it.
const std::vector<Trace>& Enregistreur::traces() const { return moteur_->traces; }

void Enregistreur::vider() { moteur_->traces.clear(); }

std::vector<Trace> Enregistreur::de_sorte(Trace::Sorte sorte) const {
    std::vector<Trace> choisies;
    for (const Trace& t : moteur_->traces)
        if (t.sorte == sorte) choisies.push_back(t);
    return choisies;
}

int Enregistreur::metric(PaintDeviceMetric m) const {
    // The screen's resolution, so that fonts measure on this device as QFontMetrics measures them.
    const int dpi = static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    switch (m) {
    case PdmWidth: return largeur_;
    case PdmHeight: return hauteur_;
    // Multiplying first keeps the integer division precise: 400 pixels at 96 dpi give 400 × 254 /
    // 960 = 105 mm.
    case PdmWidthMM: return largeur_ * 254 / (dpi * 10);
    case PdmHeightMM: return hauteur_ * 254 / (dpi * 10);
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

QColor couleur_pleine(const QBrush& b) {
    if (b.style() != Qt::SolidPattern) return QColor();
    return b.color();
}

} // namespace tam_tests
