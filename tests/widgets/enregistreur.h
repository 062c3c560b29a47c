// A paint device that records what a painter draws on it instead of drawing it: every primitive
// with the pen, brush, font, transform and clip in force, so that a painter's geometry and colours
// can be checked exactly, whatever the font or the rasteriser would make of them.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

namespace tam_tests {

struct Trace {
    enum class Sorte { chemin, ellipse, rectangle, polygone, pixmap, texte, autre };
    Sorte sorte = Sorte::autre;
    QPainterPath chemin;  // chemin, polygone (as a path)
    QRectF rect;          // ellipse, rectangle, pixmap target
    QRectF source;        // pixmap source
    QSizeF taille_pixmap; // pixmap
    QPointF point;        // texte: the start of its baseline
    QString texte;
    QFont police;         // texte: the item's font
    QPen pen;
    QBrush brush;
    QTransform transform;
    bool clip = false;
    QPainterPath chemin_clip;

    // The primitive's outline in device coordinates (its transform applied).
    QRectF etendue() const;
};

class MoteurEnregistreur;

class Enregistreur : public QPaintDevice {
public:
    Enregistreur(int largeur = 400, int hauteur = 400);
    ~Enregistreur() override;

    QPaintEngine* paintEngine() const override;
    const std::vector<Trace>& traces() const;
    void vider();

    // The traces of one kind, in drawing order.
    std::vector<Trace> de_sorte(Trace::Sorte sorte) const;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    int largeur_;
    int hauteur_;
    std::unique_ptr<MoteurEnregistreur> moteur_;
};

// The colour of a brush: its solid colour, or none (QColor invalid) for a gradient or no brush.
QColor couleur_pleine(const QBrush& b);

} // namespace tam_tests
