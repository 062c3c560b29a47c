// The wheel editor of the wheel view: the same wheel as the one over the game, one page of 8 slots
// at a time. Sounds dragged from the tile grid are dropped on its slots, a slot dragged onto
// another swaps them and dragged anywhere else empties it, a click plays a slot, a right press
// asks for its menu, and the mouse wheel, the centre disc or a drag held over it turn the pages.
// It never changes the wheel itself: it announces each change by a signal carrying wheel slot
// numbers (page × 8 + slot), and the main window hands the whole wheel back through definir.
// Content, pages, geometry and drawing in editeur_roue.cpp; pointer, drag and drop in
// editeur_roue_pointeur.cpp. GUI thread only.
#pragma once

#include "library/constantes.h"
#include "library/son.h"
#include "widgets/roue/dessin_roue.h"

#include <QPoint>
#include <QPixmap>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QMimeData;
class QTimer;

namespace tam_widgets {

class EditeurRoue : public QWidget {
    Q_OBJECT

public:
    // Slots on one page.
    static constexpr int PAR_PAGE = tam_library::NB_CASES_ROUE;
    // A place on the editor: a slot 0 … 7 of the page shown, the centre disc (CENTRE), or none.
    using Zone = std::optional<int>;
    static constexpr int CENTRE = -1;
    // The slots take presses, hovering and drops up to this far beyond the wheel's radius.
    static constexpr double DEBORD_CASES = 8;
    // The breathing of an empty wheel: one tick, and the phase it adds.
    static constexpr int PERIODE_RESPIRATION_MS = 50;
    static constexpr double PAS_RESPIRATION = 0.08;
    // A drag held this long over the centre disc turns the page.
    static constexpr int DELAI_TOURNER_MS = 650;
    // The picture of a dragged slot, logical pixels, held by its middle.
    static constexpr int TAILLE_APERCU = 64;
    // The wheel keeps this margin to the widget's edges.
    static constexpr double MARGE_ROUE = 16;
    // The least side of an editor whose wheel names its slots.
    static constexpr int COTE_AVEC_NOMS = static_cast<int>(2 * (RAYON_NOMS_CASES + MARGE_ROUE));

    // Three pages of empty slots, page 0 shown, nothing hovered, not breathing; takes drops and
    // follows the pointer with no button held.
    EditeurRoue();

    // The wheel's slots in slot order (null: empty). A list that does not fill its last page is
    // filled up with empty slots, and an empty list gives one empty page. The page shown is kept,
    // moved back to the last page when there are fewer pages now, without page_changee. A pending
    // press on a slot that is now empty is forgotten. Starts the breathing when no slot holds a
    // sound and the editor can be seen (a running breath goes on from its phase), stops it
    // otherwise.
    void definir(std::vector<tam_library::PtrSon> toutes);

    // Shows page n taken in a ring (−1 is the last page); the page already shown changes nothing.
    void aller_page(int n);
    void page_suivante();

    const std::vector<tam_library::PtrSon>& toutes() const { return toutes_; }
    int page() const { return page_; }
    int nb_pages() const { return static_cast<int>(toutes_.size()) / PAR_PAGE; }
    // The slots of the page shown.
    std::vector<tam_library::PtrSon> cases() const;
    // The wheel slot number of slot i of the page shown.
    int globale(int i) const { return page_ * PAR_PAGE + i; }

    // The wheel's centre (the widget's middle, fractions kept) and radius: max(60, side / 2 − 16)
    // on the widget's smaller side.
    std::pair<QPointF, double> _geo() const;
    // What lies under `pos` (widget pixels): the centre disc inside 0.4 R, none beyond
    // R + DEBORD_CASES, else the slot of that direction (slot 0 straight up, clockwise).
    Zone _zone(QPointF pos) const;
    // The slot under `pos`; none on the centre disc and outside the wheel.
    std::optional<int> _case_at(QPointF pos) const;

    Zone survol() const { return survol_; }
    std::optional<int> survol_depot() const { return survol_depot_; }
    double phase() const { return phase_; }
    const QTimer* respiration() const { return pulse_; }
    const QTimer* minuteur_tourner() const { return tourner_; }
    // The slot of the page shown that a left press holds until its release or its drag.
    std::optional<int> appui() const;

    // What the next paint hands to the wheel painter: the lit slot, the drop target, the breath,
    // the centre's texts and logo, the slot hint and the page dots.
    OptionsRoue options_dessin() const;
    // Paints the wheel with `p` on a device of the widget's size, as the widget shows it; with a
    // `zone` (widget pixels) only the layers that reach it.
    void dessiner(QPainter& p, const QRegion& zone = {}) const;

    // Whether anything of the editor's window can be seen (the window tells: minimised, hidden by
    // the window manager, covered whole). While the editor cannot be seen (this, or the editor
    // hidden) it does not breathe; the phase is kept.
    void definir_visible(bool visible);

    // One tick of the breathing: the phase moves on and slot 0 alone is painted again.
    void _respirer();

    // The tooltip over `pos`: the whole name of the slot's sound where the slot shows it cut or
    // does not show it (a wheel too small for names), else none.
    QString _bulle(QPointF pos);

    // The drag steps with the drag's data and its source (null: not a drag of this program).
    // Whether a drag is taken: a sound of the program, or a slot of the program naming 0 … 23.
    bool _accepte(const QMimeData* donnees, const QObject* source) const;
    // A drag moves over `pos`: the page-turn delay over the centre, the drop target. True when a
    // drop would land there.
    bool _survoler_depot(const QMimeData* donnees, const QObject* source, QPointF pos);
    // The drag left the editor.
    void _quitter_depot();
    // The drag is dropped at `pos`: placer for a sound, echanger for a slot. True when taken.
    bool _deposer(const QMimeData* donnees, const QObject* source, QPointF pos);

signals:
    // Every number is a wheel slot number, 0 … 23.
    void placer(const QString& cle, int case_);
    void echanger(int source, int cible);
    void vider(int case_);
    void jouer(const tam_library::PtrSon& son);
    void menu_case(int case_);
    void page_changee(int page);
    // A slot drag out of the editor starts (true) and ends (false).
    void glisse(bool actif);

protected:
    bool event(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The pending left press: where it happened, in whole pixels, and the slot of the page shown.
    struct Appui {
        QPoint position;
        int case_;
    };

    bool vide() const;
    // Breathes while the last definir found the wheel empty and the editor can be seen; stops
    // otherwise.
    void _maj_respiration();
    // The sound of slot i of the page shown, or null.
    const tam_library::PtrSon& son_case(int i) const;
    void presser(QPointF pos, Qt::MouseButton bouton);
    void deplacer(QPointF pos, Qt::MouseButtons boutons);
    void relacher();
    void survoler(QPointF pos);
    // Drags slot i of the page shown out of the editor; empties it when no one takes it.
    void glisser_case(int i);

    // An empty wheel that nothing hovers breathes: it is kept as three pictures, under slot 0's
    // outline, that outline at its brightest, and over it, and a breath lays them down with the
    // outline's opacity (editeur_roue_respiration.cpp). Both the breath's repaint and a whole
    // paint use them, so the two give the same pixels.
    struct CouchesRespiration {
        QString cle;      // what the pictures show: size, pixel ratio, texts, pages
        QPixmap dessous;  // halo, disc, slots, slot 0 without its outline
        QPixmap contour;  // slot 0's outline at its brightest
        QPixmap dessus;   // neon ring, centre disc and its content
    };
    bool _respire_en_couches() const;
    void _dessiner_en_couches(QPainter& p, const QRegion& zone, const OptionsRoue& o) const;

    std::vector<tam_library::PtrSon> toutes_;
    mutable CouchesRespiration couches_;
    int page_ = 0;
    Zone survol_;
    std::optional<int> survol_depot_;
    std::optional<Appui> appui_;
    double phase_ = 0.0;
    bool respiration_voulue_ = false;  // the last definir found no sound on the wheel
    bool visible_fenetre_ = true;
    bool montre_ = true;  // false from a hide event to the next show event
    QTimer* pulse_;
    QTimer* tourner_;
};

} // namespace tam_widgets
