// The wheel-proof inputs, the sideways strip and the for-whom list (see entrees_fixes.h).
#include "widgets/entrees_fixes.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "widgets/etat.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <utility>

namespace tam_widgets {

namespace {

// Ignored, the event goes on to the parents and the enclosing page scrolls; the base class never
// sees it, so the value does not change.
void laisser_passer(QWheelEvent* e) { e->ignore(); }

} // namespace

void ComboFixe::wheelEvent(QWheelEvent* e) { laisser_passer(e); }
void SpinFixe::wheelEvent(QWheelEvent* e) { laisser_passer(e); }
void CurseurFixe::wheelEvent(QWheelEvent* e) { laisser_passer(e); }

bool DefilHorizontal::defiler(QPoint angle) {
    QScrollBar* barre = horizontalScrollBar();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0 || barre->maximum() == 0) return false;
    // The scroll bar keeps the value within its range; a notch past an end is still taken, so the
    // page does not scroll under a row that has reached its end.
    barre->setValue(barre->value() - delta);
    return true;
}

void DefilHorizontal::wheelEvent(QWheelEvent* e) {
    bool pris = false;
    tam_journal::garder([&] { pris = defiler(e->angleDelta()); });
    e->setAccepted(pris);
}

ComboFixe* combo_genre(const std::optional<QString>& actuel) {
    // Owned here until it is handed over, so that a failure half-way leaks nothing.
    auto combo = std::make_unique<ComboFixe>();
    combo->addItem(tam_i18n::t("genre_commun"), QVariant());
    const std::pair<std::string_view, std::string_view> entrees[] = {
        {tam_library::FEMME, "genre_f"},
        {tam_library::HOMME, "genre_h"},
    };
    for (const auto& [code, cle] : entrees) {
        const QIcon icone = tam_icons::icone_glyphe(*glyphe_genre(code), 16, qcouleur(*couleur_genre(code)));
        combo->addItem(icone, tam_i18n::t(cle), QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    }
    int index = 0;
    if (actuel && !actuel->isEmpty()) index = std::max(0, combo->findData(*actuel));
    combo->setCurrentIndex(index);
    return combo.release();
}

} // namespace tam_widgets
