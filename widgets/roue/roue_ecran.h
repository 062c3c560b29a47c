// The sound wheel over the game: a translucent overlay that never takes the focus nor a click,
// shown while the wheel key is held (or, in test mode, until the user clicks). The main window
// opens it with the wheel's pages, feeds it the blocked mouse's motion every tick, turns its pages
// on wheel notches and clicks, reads the aimed sound and hides it. It owns what it shows: copies of
// the pages, the page shown, a virtual pointer and the aimed slot. GUI thread only.
//
// The mouse moves the pointer far more often than it changes what the wheel shows: the window
// keeps its last picture of the wheel and the band, and repaints only around the pointer until the
// aim (then only the two slots and the centre), the page or the texts change. Then it puts the wheel together again from kept pictures of
// its layers (the halo, dark disc and neon ring; each slot as it shows lit and unlit; the centre
// disc), which laid over one another in the painter's order give the wheel that a direct paint
// gives, to within a few units of colour rounding; only the centre's texts and the band are
// painted afresh.
#pragma once

#include "library/son.h"
#include "widgets/roue/dessin_roue.h"

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QPainter;
class QScreen;

namespace tam_widgets {

class RoueEcran : public QWidget {
    Q_OBJECT

public:
    // A page of the wheel: its slots from the top, clockwise; an empty slot holds null.
    using Page = std::vector<tam_library::PtrSon>;

    // Radius of the wheel in logical pixels, and of its centre disc, where no slot is aimed.
    static constexpr int RAYON = 270;
    static constexpr int RAYON_CENTRE = 108;
    // The pointer never goes farther from the centre than this.
    static constexpr double LIMITE_CURSEUR = RAYON - 18;
    // The fixed window: the wheel and its halo, with room for the band above it.
    static constexpr int COTE = 2 * RAYON + 110;
    static constexpr int LARGEUR = COTE;
    static constexpr int HAUTEUR = COTE + 30;
    // How far below the window's middle the wheel's centre lies.
    static constexpr double DECALAGE_CENTRE = 14;

    // Hidden, one page of 8 empty slots, nothing aimed.
    RoueEcran();

    // Loads copies of `pages` (one page of 8 empty slots when there is none; a page of fewer than
    // 8 slots is filled up with empty ones), shows `page` when it is a page number, else the first
    // page holding a sound, else page 0; clears the aim, centres itself on `ecran` (the primary
    // screen when null), shows itself without activation and lifts itself above the game.
    void ouvrir(const std::vector<Page>& pages, QScreen* ecran = nullptr, const QString& touche = {}, bool test = false,
                std::optional<int> page = std::nullopt);
    // The same with one flat list of slots as the only page.
    void ouvrir(const Page& cases, QScreen* ecran = nullptr, const QString& touche = {}, bool test = false,
                std::optional<int> page = std::nullopt);

    // Moves the pointer by the mouse's motion in physical pixels (divided by the window's pixel
    // ratio, when above 1), keeps it within LIMITE_CURSEUR and aims the slot under it. True when
    // the aimed slot changed. No motion changes nothing and repaints nothing.
    bool viser(double dx, double dy);

    // With several pages, shows page (page + sens) in a ring and aims again from the same pointer;
    // false with a single page.
    bool page_suivante(int sens = 1);

    // The sound of the aimed slot on the page shown; null when nothing is aimed or the slot is empty.
    tam_library::PtrSon son_vise() const;

    const std::vector<Page>& pages() const { return pages_; }
    int page() const { return page_; }
    const Page& cases() const { return pages_[static_cast<std::size_t>(page_)]; }
    // For each page, whether one of its slots holds a sound.
    std::vector<bool> pages_pleines() const;
    // The aimed slot on the page shown; none while the pointer lies in the centre disc.
    std::optional<int> selection() const { return selection_; }
    // The pointer's offset from the wheel's centre, logical pixels, y down.
    double vx() const { return vx_; }
    double vy() const { return vy_; }
    const QString& touche() const { return touche_; }
    bool test() const { return test_; }
    const std::optional<QPixmap>& logo() const { return logo_; }

    // The wheel's centre in the window: (width / 2, height / 2 + DECALAGE_CENTRE).
    QPointF centre() const;

    // The pointer: a white arrow with a dark outline on a violet halo, its tip at `pos`.
    static void _dessiner_curseur(QPainter& p, const QPointF& pos);

    // Paints the whole overlay afresh with `p`, on a device of the window's size: the wheel with
    // the centre texts of the moment, the band, the pointer. The window shows exactly this.
    void dessiner(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Everything the picture of the wheel and the band depends on, at a pixel ratio.
    struct CleFond {
        std::vector<const tam_library::Son*> cases;
        std::optional<int> selection;
        QString titre;
        QString sous;
        QString bandeau;
        qint64 logo = 0;
        std::optional<int> page;
        int nombre = 0;
        std::vector<bool> pleines;
        bool survole = false;
        double rapport = 1.0;
        QSize taille;
        bool operator==(const CleFond&) const = default;
    };

    OptionsRoue options_roue() const;
    CleFond cle_fond(const OptionsRoue& o, double rapport) const;
    // The wheel and the band.
    void dessiner_fond(QPainter& p, const OptionsRoue& o) const;
    // The title and subtitle of the centre, by what is aimed and by the mode.
    std::pair<QString, QString> textes_centre() const;
    QString texte_bandeau() const;
    QRectF zone_bandeau() const;
    void dessiner_bandeau(QPainter& p) const;
    // The wheel's square with the aimed slot's bar; and everything the window shows: the whole
    // window where transparency shows, else what its cut keeps (that square and the band).
    QRect zone_disque() const;
    QRegion zone_contenu() const;
    // Cuts the window to the wheel, its bar and the band where transparency does not show. The
    // shape goes to the display only when it changed: a disc's region is hundreds of rectangles.
    void mouler();
    // The last shape given: the disc's square, the band's rectangle, whether transparency showed.
    std::optional<std::tuple<QRect, QRect, bool>> masque_;
    // Whether transparency shows, as asked at the opening.
    bool transparence_ = false;
    // Where the pointer paints: its halo and its arrow.
    static constexpr double MARGE_CURSEUR = 23;
    QRect zone_curseur() const;
    // The centre disc, where the texts, the logo and the page dots are.
    QRect zone_centre() const;

    std::vector<Page> pages_;
    int page_ = 0;
    std::optional<int> selection_;
    double vx_ = 0.0;
    double vy_ = 0.0;
    QString touche_;
    bool test_ = false;
    std::optional<QPixmap> logo_;

    // A kept picture of one layer, in device pixels, where its top-left corner goes, and for a
    // slot what it shows of its sound.
    struct Calque {
        QImage image;
        QPointF origine;
        QString signature;
    };
    // A transparent layer covering `zone` on whole device pixels, so that it is copied pixel for
    // pixel where it goes.
    static Calque calque_vide(const QRectF& zone, double rapport);
    using CleCalque = std::tuple<const tam_library::Son*, int, bool>;
    // What a slot's layer shows of `son`: its name, colour, icon and logo picture.
    static QString signature_case(const tam_library::PtrSon& son);
    // Drops the slot layers of sounds that left the wheel or that look different now.
    void garder_calques_a_jour();
    CleCalque cle_calque(int page, int i, bool actif) const;
    const Calque& calque_case(int page, int i, bool actif, double rapport);
    void preparer_calques_fixes(double rapport);
    // Puts the picture of the wheel and the band together again.
    void composer(const OptionsRoue& o, double rapport);
    // Where a layer lies, in logical pixels.
    static QRectF place(const Calque& c, double rapport);
    // The wheel of the page shown with no slot lit (the background and every slot's layer), kept
    // for the last pages shown: a page turn lays it in one copy.
    const QImage& roue_de_page(double rapport);
    // Paints the next slot layer that the pages may soon need, one per turn of the event loop
    // after a frame, while the wheel is shown: the page shown, then the other pages.
    void prevoir_preparation();
    void preparer_calque_suivant();

    // The last picture of the wheel and the band, in device pixels, and what it shows.
    QImage image_fond_;
    std::optional<CleFond> cle_image_;
    // The layers that do not change while the wheel is open, at the ratio `rapport_calques_`: the
    // halo, dark disc and ring; the centre disc, plain and hovered; the slots of every page by
    // (sound, slot, lit), an empty slot serving every page.
    double rapport_calques_ = 0.0;
    QImage calque_fond_;
    std::array<Calque, 2> calques_disque_;
    std::map<CleCalque, Calque> calques_cases_;
    bool preparation_prevue_ = false;
    // The kept wheels of pages, by page, with the sounds of their slots when they were made.
    struct RouePage {
        std::vector<const tam_library::Son*> cases;
        QImage image;
    };
    static constexpr std::size_t PAGES_GARDEES = 4;
    std::map<int, RouePage> roues_pages_;
};

} // namespace tam_widgets
