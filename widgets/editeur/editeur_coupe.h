// The trim and power editor of the sound dialog: the sound as a row of peak columns, two handles
// for the start and the end of the part that plays, two power lines mirrored around the centre
// line, and the preview's play cursor. Dragging a handle reports the trim (`change`), dragging a
// power line the power (`gain_change`). It never touches the sound, the library or the settings.
// Interaction here and in editeur_coupe.cpp, painting in peinture_coupe.cpp.
#pragma once

#include "audio/son_decode.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace tam_widgets {

class EditeurCoupe : public QWidget {
    Q_OBJECT
public:
    // The smallest gap between start and end that a handle drag (or a number field) leaves.
    static constexpr double ECART_MIN = 0.1;
    // The largest power factor (200 %): the power lines then lie on the zone's edges.
    static constexpr double GAIN_MAX = 2.0;
    // Sounds longer than this many frames get their columns on a thread of their own, so that a
    // long file does not hold the dialog up; until they arrive the editor shows no bars.
    static constexpr std::size_t TRAMES_CALCUL_DIRECT = 30 * tam_audio::SAMPLERATE;

    // What the left button drags or the pointer hovers.
    enum class Element { aucun, debut, fin, gain };

    explicit EditeurCoupe(QWidget* parent = nullptr);
    // Stops and joins a column computation that still runs; its result is dropped.
    ~EditeurCoupe() override;

    // Loads new samples (null or empty: no samples) at `samplerate` frames per second, with the
    // trim clamped into the sound (none: the sound's own start or end) and, when given, the
    // sound's colour. Emits nothing; the power and the play cursor are kept.
    void definir(const tam_audio::Decode& donnees, int samplerate, std::optional<double> debut = std::nullopt,
                 std::optional<double> fin = std::nullopt, std::optional<QColor> couleur = std::nullopt);
    // The power factor held within 0 … GAIN_MAX; emits nothing.
    void definir_gain(double g);
    // The start held within 0 … duree, then the end within the new start … duree; no minimum gap
    // and no signal.
    void valeurs(double debut, double fin);
    // Whether the loudest sample at this power would pass full scale (never while the columns
    // are still being computed: the peak is not known yet).
    bool sature() const;
    // The play cursor, in seconds on the sound's time axis, or none; repaints.
    void definir_lecture(std::optional<double> t);

    const std::vector<float>& pics() const { return pics_; }
    double duree() const { return duree_; }
    double debut() const { return debut_; }
    double fin() const { return fin_; }
    double gain() const { return gain_; }
    double crete() const { return crete_; }
    std::optional<double> lecture() const { return lecture_; }
    QColor couleur() const { return couleur_; }
    Element prise() const { return prise_; }
    Element survol() const { return survol_; }
    // True from a definir of a long sound until its columns arrive.
    bool calcul_en_cours() const { return calcul_en_cours_; }

signals:
    // The new start and end, in seconds, on the press and on every move of a handle drag.
    void change(double debut, double fin);
    // The new power factor (a multiple of 0.01), on the press and on every move of a power drag.
    void gain_change(double gain);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Geometry: the waveform zone, time and x, the centre line and the power lines.
    QRectF _zone() const;
    double _x(double t) const;
    double _s(double x) const;
    double _demi() const;
    double _milieu() const;
    double _y_gain() const;
    // Hit tests and drag steps.
    Element _poignee_proche(double x) const;
    bool _sur_ligne_gain(QPointF p) const;
    void _bouger(double x);
    void _bouger_gain(double y);
    // The hover rule of a move without a drag.
    void _survoler(QPointF p);
    void _montrer_curseur();

    // Starts the column computation of `donnees` on the worker thread.
    void _calculer_au_fond(const tam_audio::Decode& donnees);
    void _recevoir_pics(std::uint64_t generation, std::vector<float> pics, double crete);
    void _arreter_calcul();

    std::vector<float> pics_;
    double duree_ = 0.0;
    double debut_ = 0.0;
    double fin_ = 0.0;
    std::optional<double> lecture_;
    QColor couleur_{167, 139, 250};
    Element prise_ = Element::aucun;
    Element survol_ = Element::aucun;
    double gain_ = 1.0;
    double crete_ = 1.0;

    bool calcul_en_cours_ = false;
    // Tells a late result of an earlier definir from the current one.
    std::uint64_t generation_ = 0;
    std::jthread fil_pics_;
};

} // namespace tam_widgets
