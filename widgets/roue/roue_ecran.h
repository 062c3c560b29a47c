// The sound wheel over the game: a translucent overlay that never takes the focus nor a click,
// shown while the wheel key is held (or, in test mode, until the user clicks). The main window
// opens it with the wheel's pages, feeds it the blocked mouse's motion every tick, turns its pages
// on wheel notches and clicks, reads the aimed sound and hides it. It owns what it shows: copies of
// the pages, the page shown, a virtual pointer and the aimed slot. GUI thread only.
#pragma once

#include "library/son.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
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

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The title and subtitle of the centre, by what is aimed and by the mode.
    std::pair<QString, QString> textes_centre() const;
    QString texte_bandeau() const;
    QRectF zone_bandeau() const;
    void dessiner_bandeau(QPainter& p) const;
    // Cuts the window to the wheel, its bar and the band where transparency does not show.
    void mouler();

    std::vector<Page> pages_;
    int page_ = 0;
    std::optional<int> selection_;
    double vx_ = 0.0;
    double vy_ = 0.0;
    QString touche_;
    bool test_ = false;
    std::optional<QPixmap> logo_;
};

} // namespace tam_widgets
