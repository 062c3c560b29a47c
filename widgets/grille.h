// The virtual grid of sound tiles on the soundboard page: a scrolling area that holds the list of
// sounds shown and a little display state per sound (the flash after a play, the playing progress)
// and paints only the tiles of the rows in view, so that it stays fluid with thousands of sounds.
// A click plays a tile's sound, a right press asks for its menu, a drag carries it out of the grid,
// and a drop inside a reorderable grid asks for a new place. GUI thread only.
#pragma once

#include "library/son.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QTimer;

namespace tam_widgets {

// Display state of sounds, keyed by Son::id: it follows a sound when the list is refiltered,
// resorted or scrolled, and an entry for a sound that is not shown costs nothing.
using EtatsSons = std::unordered_map<std::uint64_t, double>;

// The tile painter that grids call, one tile per call: dessiner_tuile unless replaced.
using PeintreTuile = void (*)(QPainter& p, const QRectF& r, const tam_library::Son& s, bool survol, double flash,
                              bool montrer_cat, std::optional<double> progression, bool compact, bool grand);
extern PeintreTuile _peintre_tuile;

// The picture that follows the pointer while a tile is dragged, `taille` × `taille` logical pixels:
// the sound's drag picture apercu_son unless replaced. It may throw; the drag is then abandoned.
using ApercuSon = QPixmap (*)(const tam_library::Son& s, int taille);
extern ApercuSon _apercu_glisse;

class GrilleSons : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The content's margin at its left and top, the allowance under the last row, the scroll step.
    static constexpr int MARGE = 6;
    static constexpr int SUPPLEMENT_HAUTEUR = 8;
    static constexpr int PAS_DEFILEMENT = 36;
    // The flash fades by BAISSE_FLASH at every tick of PERIODE_FLASH_MS.
    static constexpr int PERIODE_FLASH_MS = 30;
    static constexpr double BAISSE_FLASH = 0.08;
    // A drag held within BORD_AUTO pixels of the top or bottom edge scrolls PAS_AUTO per move.
    static constexpr int BORD_AUTO = 40;
    static constexpr int PAS_AUTO = 18;

    // No parent: the page's layout adopts the grid. It shows nothing until definir.
    GrilleSons();

    // Shows `items` in display order; `message` is drawn while the list is empty, `montrer_cat`
    // adds each tile's category line, `garder` keeps the scroll position (lowered to the new
    // maximum when the list is shorter). Forgets the hovered tile; flash and progress stay.
    void definir(std::vector<tam_library::PtrSon> items, const QString& message = {}, bool montrer_cat = false,
                 bool garder = true);
    // Small tiles (the wheel view) or not; the same value as now does nothing at all.
    void definir_compact(bool compact);
    // The progress (0 … 1) of every sound playing now, by id; empty when nothing plays. Only the
    // tiles in view whose state changed are repainted: the whole tile when it starts or stops
    // playing, its ring when its progress moved; nothing when nothing changed.
    void definir_lecture(EtatsSons lecture);
    // Starts (or starts again) the flash of `son`'s tile, shown or not.
    void declencher(const tam_library::Son& son);

    // Written by the page: a left press on a tile waits for a drag and plays at the release (when
    // false it plays at the press and never drags); drops inside the grid ask for a new place.
    bool glisser_actif = true;
    bool reordonnable = false;

    const std::vector<tam_library::PtrSon>& items() const { return items_; }
    const QString& message() const { return message_; }
    bool montrer_cat() const { return montrer_cat_; }
    int survol() const { return survol_; }
    const EtatsSons& flash() const { return flash_; }
    const EtatsSons& lecture() const { return lecture_; }
    int cols() const { return cols_; }
    bool compact() const { return compact_; }
    bool grand() const { return grand_; }
    int tw() const { return tw_; }
    int th() const { return th_; }
    std::optional<int> insertion() const { return insertion_; }
    const QTimer* minuteur() const { return minuteur_; }

    // Internal steps, within reach of the tests.
    // The tile of index `i` in viewport coordinates (not checked against the list's length).
    QRectF _rect(int i) const;
    // The index of the tile under `pos` (viewport coordinates), -1 for none.
    int _index_at(QPoint pos) const;
    // Where a tile dropped at `pos` would go: 0 … the number of tiles, the dragged one included.
    int _index_insertion(QPoint pos) const;
    // The tile size for the viewport's width and mode; then the columns and the scroll range.
    void _taille_tuiles(int largeur);
    void _recalc();
    // One tick of the flash animation.
    void _anim();
    // The insertion marker, over the tiles, while a reorderable drag hovers the grid.
    void _dessiner_insertion(QPainter& p) const;
    // One drag of `son` out of the grid, framed by glisse(true) and glisse(false) on every way out.
    void _glisser(tam_library::PtrSon son);
    void _glisser_son(const tam_library::Son& son);
    // A drag carrying `cle` (none: not a sound of this program) moves over the viewport at `pos`:
    // auto-scroll and marker. True when the grid takes it.
    bool _survoler(const std::optional<QString>& cle, QPoint pos);
    // The drag left the grid or was cancelled over it: the marker goes.
    void _quitter();
    // The drag carrying `cle` is dropped: the marker goes; when taken, reordonner is emitted with
    // the index the marker last showed, as the last step. True when taken.
    bool _deposer(const std::optional<QString>& cle);

signals:
    // A left click on a tile ended without a drag.
    void jouer(const tam_library::PtrSon& son);
    // The right button was pressed on a tile.
    void menu(const tam_library::PtrSon& son);
    // True just before a tile drag starts, false once it has ended.
    void glisse(bool actif);
    // A sound was dropped inside the reorderable grid: its key and the insertion index.
    void reordonner(const QString& cle, int index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The pending left press: where it happened and the sound pressed. The sound itself is kept,
    // not its index, so that a list replaced before the release never plays another sound.
    struct Appui {
        QPoint position;
        tam_library::PtrSon son;
    };

    // Whether `son` is among the tiles shown now.
    bool montre(const tam_library::Son& son) const;
    // Paints the tiles that `zone` (viewport coordinates; empty: all) reaches.
    void peindre(QPainter& p, const QRegion& zone = {}) const;
    // The indexes [first, last) of the tiles of the rows that meet the visible band.
    std::pair<std::int64_t, std::int64_t> _tuiles_en_vue() const;
    void survoler_pointeur(QPoint pos);
    void presser(QPoint pos, Qt::MouseButton bouton);
    void deplacer(QPoint pos, Qt::MouseButtons boutons);
    void relacher(Qt::MouseButton bouton);

    std::vector<tam_library::PtrSon> items_;
    QString message_;
    bool montrer_cat_ = false;
    int survol_ = -1;
    EtatsSons flash_;
    EtatsSons lecture_;
    int cols_ = 1;
    std::optional<int> insertion_;
    bool compact_ = false;
    bool grand_ = false;
    int tw_;
    int th_;
    std::optional<Appui> appui_;
    QTimer* minuteur_;
};

} // namespace tam_widgets
