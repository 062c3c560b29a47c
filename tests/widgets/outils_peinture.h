// Helpers of the painter tests: reading gradients and colours off recorded traces, and comparing
// points and rectangles up to rounding.
#pragma once

#include "enregistreur.h"

#include <QColor>
#include <QGradient>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Makes failed comparisons readable and gives the painter tests their tolerant comparisons. The
// PrintTo overloads stand in the global namespace, where Qt declares these types, because
// GoogleTest finds them through argument-dependent lookup; inside tam_tests they would not be
// found. The functions after them read brushes: radial or lineaire first yields the typed gradient
// or null, which arret accepts, so a brush of the wrong kind ends as an invalid colour and not as
// a crash.
inline void PrintTo(const QString& texte, std::ostream* flux) { *flux << '"' << texte.toStdString() << '"'; }
inline void PrintTo(const QColor& c, std::ostream* flux) {
    *flux << "rgba(" << c.red() << ", " << c.green() << ", " << c.blue() << ", " << c.alpha() << ")";
}
inline void PrintTo(const QPointF& p, std::ostream* flux) { *flux << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QRectF& r, std::ostream* flux) {
    *flux << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace tam_tests {

inline ::testing::AssertionResult proche(const QPointF& vu, const QPointF& attendu, double tolerance = 0.01) {
    if (std::abs(vu.x() - attendu.x()) <= tolerance && std::abs(vu.y() - attendu.y()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vu (" << vu.x() << ", " << vu.y() << "), attendu (" << attendu.x() << ", "
                                         << attendu.y() << ")";
}

// Each of the four numbers has its own tolerance, so with 0.01 the right edge may be off by 0.02.
inline ::testing::AssertionResult proche(const QRectF& vu, const QRectF& attendu, double tolerance = 0.01) {
    if (std::abs(vu.x() - attendu.x()) <= tolerance && std::abs(vu.y() - attendu.y()) <= tolerance &&
        std::abs(vu.width() - attendu.width()) <= tolerance && std::abs(vu.height() - attendu.height()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vu (" << vu.x() << ", " << vu.y() << ", " << vu.width() << " x "
                                         << vu.height() << "), attendu (" << attendu.x() << ", " << attendu.y() << ", "
                                         << attendu.width() << " x " << attendu.height() << ")";
}

// The pointer belongs to the brush and is good only while that brush, or the trace holding it,
// lives.
inline const QRadialGradient* radial(const QBrush& b) {
    const QGradient* g = b.gradient();
    return g != nullptr && g->type() == QGradient::RadialGradient ? static_cast<const QRadialGradient*>(g) : nullptr;
}
inline const QRadialGradient* radial(const Trace& t) { return radial(t.brush); }

inline const QLinearGradient* lineaire(const QBrush& b) {
    const QGradient* g = b.gradient();
    return g != nullptr && g->type() == QGradient::LinearGradient ? static_cast<const QLinearGradient*>(g) : nullptr;
}
inline const QLinearGradient* lineaire(const Trace& t) { return lineaire(t.brush); }

// The colour of a gradient stop at `position` (invalid when there is none).
inline QColor arret(const QGradient* g, double position) {
    if (g == nullptr) return QColor();
    // Stops are matched, not interpolated: asking for 0.5 between stops at 0.4 and 1.0 gives the
    // invalid colour.
    for (const auto& [pos, couleur] : g->stops())
        if (std::abs(pos - position) < 1e-9) return couleur;
    return QColor();
}

// Alpha is left out, and two invalid colours do not match.
inline bool meme_rgb(const QColor& a, const QColor& b) {
    return a.isValid() && b.isValid() && a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

} // namespace tam_tests
