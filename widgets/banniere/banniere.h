// The header band across the top of the main window: a cross-fading slideshow of the pictures of
// the "bannieres" folder next to the program, or, without pictures, a drawn night scene (gang side,
// police side) whose lights move under a fixed title. It carries the main window's status chip at
// its right end, and its height follows its width and the window's height.
#pragma once

#include "widgets/banniere/image_diapo.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QHBoxLayout;
class QPainter;
class QPainterPath;
class QTimer;

namespace tam_widgets {

// The closed outline of a star of `n` branches around (cx, cy): tips at `r_ext`, notches at `r_int`,
// the first tip straight up, points running clockwise on screen.
QPainterPath etoile(double cx, double cy, double r_ext, double r_int, int n = 5);

class Banniere : public QWidget {
    Q_OBJECT
public:
    // Sizes in logical pixels.
    static constexpr int HAUT = 210;           // the drawn scene's height, and the height at construction
    static constexpr int HAUT_MIN = 110;       // lowest height with pictures; floor of the cap on small windows
    static constexpr int HAUT_MAX = 320;       // lowest cap on windows 700 px high or more, and without a window
    static constexpr double PART_FENETRE = 0.33; // share of a tall window's height the cap may reach
    static constexpr const char* DOSSIER_DIAPOS = "bannieres";
    static constexpr int DUREE_AFFICHAGE = 7000; // ms a picture stays alone
    static constexpr double DUREE_FONDU = 1.2;   // s a cross-fade lasts
    static constexpr double ROGNE_DIAPO_HAUT = 0.03; // share of a picture's height the fitting may crop at the top
    static constexpr double ROGNE_DIAPO_BAS = 0.08;  // … and at the bottom

    // Loads the pictures at once (slideshow mode with at least one, scene mode otherwise, for the
    // banner's whole life) and starts the 40 ms animation tick.
    explicit Banniere(QWidget* parent = nullptr);

    // Puts `w` at the right-hand end of the banner's row (after those added before), aligned to the
    // top: 16 px below the top edge, 24 px from the right edge.
    void ajouter_widget(QWidget* w);

    // ---- State, read by the painters and by tests; changed only by the banner's own methods.
    std::int64_t tick = 0;                         // animation step of the drawn scene (40 ms each)
    std::optional<QPixmap> fond;                   // the static scene at fond_taille
    std::optional<std::pair<int, int>> fond_taille;
    QHBoxLayout* lay = nullptr;                    // the row that carries the status chip
    QTimer* timer = nullptr;                       // animation tick, 40 ms, stopped while nothing of the banner can be seen
    std::vector<ImageDiapo> diapos;                // the pictures, in natural order of their names
    int diapo = 0;                                 // the picture on show
    std::optional<int> suivante;                   // the picture fading in, while a fade runs
    double fondu = 0.0;                            // eased progress of the fade: the incoming picture's opacity
    std::map<std::tuple<int, int, int>, QPixmap> _cache_diapos; // (picture, width, height) → fitted band
    double _debut_fondu = 0.0;                     // clock reading when the running fade started
    QTimer* _t_fondu = nullptr;                    // fade steps, 16 ms
    QTimer* _t_pause = nullptr;                    // single shot: the time a picture stays alone
    bool _filtre_pose = false;                     // installed as event filter on the top-level window
    // Seconds of a monotonic clock; the fade follows it. Tests put a clock of their own here.
    std::function<double()> _horloge;

    // ---- Animation tick and what it repaints.
    // One tick: `tick` + 1 and a repaint of the part of the band that this step changes.
    void avancer();
    // Whether anything of the banner's window can be seen (the window tells: minimised, hidden by
    // the window manager, covered whole by other windows). While the banner cannot be seen (this,
    // or the banner hidden), the tick stops; `tick` keeps its value, so the scene goes on from the
    // frame it showed.
    void definir_visible(bool visible);
    bool visible_fenetre() const { return _visible_fenetre; }
    // The part of a band of w × h whose pixels differ between the frames of ticks `avant` and
    // `apres` of the drawn scene (logical pixels, covering every device pixel that changes): the
    // roof light when its colour turns, the beam's sway, the purple glow when its strength changes.
    QRegion _zone_changee(std::int64_t avant, std::int64_t apres, int w, int h) const;
    bool _visible_fenetre = true;
    bool _montree = true;                           // false from a hide event to the next show event
    // Starts or stops the tick as the two flags above say.
    void _maj_minuterie();

    // ---- Layout and height.
    int _haut_max() const;
    int _hauteur_voulue(int w) const;
    void _ajuster_hauteur();

    // ---- Slideshow.
    void charger_diapos();
    // Picture k fitted to a band of w × h, from the cache or rendered now.
    QPixmap _image_diapo(int k, int w, int h);
    void _lancer_fondu();
    void aller_diapo(int k);
    void _avancer_fondu();
    // The square hit boxes of the dots, one per picture, for a band of w × h.
    std::vector<QRectF> _zones_points(double w, double h) const;
    void _peindre_diaporama(QPainter& p, int w, int h);
    // Draws `img` across a band of w × h (see ajustement.h for the geometry).
    static void _dessiner_image_defaut(QPainter& p, int w, int h, double ratio, const ImageDiapo& img,
                                       double rogne_haut, double rogne_bas);

    // ---- Drawn scene: the static part, rendered once per size.
    QPixmap _rendre_fond(int w, int h) const;
    static void _ville(QPainter& p, int w, int h);
    static void _palme(QPainter& p, double x, double base_y, double s);
    static void _decor_gang(QPainter& p, int w, int h);
    static void _silhouette_gang(QPainter& p, double x, double y, double s);
    static void _decor_police(QPainter& p, int w, int h);
    static void _silhouette_police(QPainter& p, double x, double y, double s);
    static void _voiture_police(QPainter& p, double x, double y, double s);

    // ---- Painting: the whole scene-mode frame of a band of w × h (cached scene, moving lights,
    // cached title layer), as the paint handler draws it on the widget.
    void _peindre_scene(QPainter& p, int w, int h);
    // The part `zone` of that frame, as a repaint of that part asks (empty: the whole band).
    void _peindre_zone(QPainter& p, const QRegion& zone, int w, int h);
    // The lights that move with `tick`: the roof light's glow and lamps, the beam, the purple pulse.
    void _peindre_lumieres(QPainter& p, int w, int h) const;
    // The two glows as pixmaps for a band of w × h at the device's ratio (made when either changed):
    // the roof light's in red and in blue, and the purple one at its brightest.
    struct Lueurs {
        std::optional<std::pair<int, int>> taille;
        double ratio = 0;
        QPixmap rouge, bleue, violette;
        QPointF coin_gyro, coin_violet;
    };
    mutable Lueurs _lueurs;
    void _preparer_lueurs(int w, int h) const;
    // The pale beam from `origine`, `longueur` long to the left, its far end moved down by `dx`.
    void _peindre_faisceau(QPainter& p, QPointF origine, double longueur, double dx) const;
    // The beam of the last tick painted, as a picture at the device's resolution: every part of
    // the band that a tick repaints lays down the same pixels.
    struct Faisceau {
        std::optional<std::tuple<double, double, double, double, double>> cle;  // x, y, length, sway, ratio
        QPixmap image;
        QPointF coin;
    };
    mutable Faisceau _faisceau;
    // What lies over them and never moves: the central shade, the badge, the title and the
    // sub-title in the current language.
    void _peindre_titre(QPainter& p, int w, int h) const;
    // _peindre_titre rendered on a transparent pixmap at the device's resolution, cut to the
    // pixels it paints, whose top-left corner goes to `coin`.
    QPixmap _rendre_voile(int w, int h, QPointF& coin) const;
    std::optional<QPixmap> _voile;                  // that layer, for _voile_cle
    QPointF _voile_coin;
    std::optional<std::tuple<int, int, QString>> _voile_cle; // width, height, word before "FIVEM"
    // The one-pixel line along the bottom edge, over the scene and over the pictures alike.
    static void _ligne_bas(QPainter& p, int w, int h);

    // Installed on the top-level window: re-fits the height after each of its resizes, on the next
    // pass of the event loop. Consumes nothing.
    bool eventFilter(QObject* obj, QEvent* e) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace tam_widgets
