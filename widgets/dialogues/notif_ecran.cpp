// The notice card over the game (see notif_ecran.h).
#include "widgets/dialogues/notif_ecran.h"

#include "config/garde.h"
#include "icons/dessin.h"
#include "plateforme/fenetres.h"
#include "widgets/peintres_tuile.h"
#include "widgets/roue/ecrans.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>

#include <optional>

namespace tam_widgets {

namespace {

// Displays a short notice above the game and removes it after a delay. afficher stores the content
// in the public fields, places the window, chooses between blending and a cut-out shape, then
// shows it and restarts the timer that hides it. Painting happens later, from those stored fields,
// so peindre takes nothing but a painter. The painted card and the mask both derive from the
// rectangle given by carte and must stay in step.
QFont police(int points, QFont::Weight poids = QFont::Normal) {
    QFont f(QStringLiteral("Segoe UI"), points);
    f.setWeight(poids);
    return f;
}

// The card's rectangle in the window.
QRectF carte() { return QRectF(0, 0, NotifEcran::LARGEUR, NotifEcran::HAUTEUR).adjusted(4, 4, -4, -4); }

} // namespace

NotifEcran::NotifEcran()
    // Bypassing the window manager keeps the card above a full-screen game, which a window
    // manager would stack above every ordinary window.
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    // Set before the first show, which creates the native window. Pixels that peindre leaves
    // untouched, such as the corners, then stay transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(LARGEUR, HAUTEUR);
    minuteur = new QTimer(this);
    // Single shot, so one call to afficher leads to one hide.
    minuteur->setSingleShot(true);
    // On time to the millisecond rather than within the 5 % of a coarse timer.
    minuteur->setTimerType(Qt::PreciseTimer);
    connect(minuteur, &QTimer::timeout, this, &QWidget::hide);
}

QRegion NotifEcran::masque() {
    // The card and the outer half of its 2-pixel border.
    QPainterPath contour;
    // The card spans 4 to 436 across and 4 to 102 down. Its 2-pixel pen is centred on that edge,
    // so the outline grows by 1 on each side and the corner radius goes from 16 to 17.
    contour.addRoundedRect(carte().adjusted(-1, -1, 1, 1), 17, 17);
    // QRegion works on whole pixels, hence the conversion to an integer polygon.
    return QRegion(contour.toFillPolygon().toPolygon());
}

void NotifEcran::afficher(const QString& titre_, const QString& sous_, const QString& touches_,
                          const tam_icons::NomIcone& glyphe_, const Rgb& couleur_, int duree, QScreen* ecran) {
    titre = titre_;
    sous = sous_;
    touches = touches_;
    glyphe = glyphe_;
    couleur = couleur_;
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    if (ecran != nullptr) {
        // On an available area of 1920 by 1040 at the origin, the centre is x = 959, so the card
        // is placed at (739, 48). If there is no screen at all, the window keeps its position.
        const QRect zone = ecran->availableGeometry();
        move(zone.center().x() - width() / 2, zone.top() + MARGE_HAUT);
    }
    // Without a compositor the transparent corners would show black over the game: the window
    // then keeps only the card's outline.
    const bool composition = (_composition ? _composition : &tam_plateforme::composition_active)();
    // The answer may change between two notices, so a mask left by an earlier call has to be
    // removed.
    if (composition)
        clearMask();
    else
        setMask(masque());
    show();
    raise();
    au_dessus_du_jeu(this);
    // show does nothing on a card that is already visible; the explicit update makes it repaint
    // with the new content.
    update();
    // Starting a running timer restarts it: a second notice 1000 ms into an 1800 ms one stays for
    // its own full duration.
    minuteur->start(duree);
}

void NotifEcran::paintEvent(QPaintEvent*) {
    tam_journal::garder([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        peindre(p);
    });
}

void NotifEcran::peindre(QPainter& p) const {
    const QRectF r = carte();
    const QColor accent = qcouleur(couleur);
    QColor bord = accent;
    bord.setAlpha(210);

    p.setPen(QPen(bord, 2));
    p.setBrush(QColor(12, 14, 26, 238));
    p.drawRoundedRect(r, 16, 16);

    // The line along the top edge is transparent at both ends and strongest in the middle.
    QLinearGradient trait(r.left(), 0, r.right(), 0);
    trait.setColorAt(0.0, qcouleur(couleur, 0));
    trait.setColorAt(0.5, qcouleur(couleur, 220));
    trait.setColorAt(1.0, qcouleur(couleur, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(trait);
    p.drawRect(QRectF(r.left() + 30, r.top() + 0.5, r.width() - 60, 2));

    std::optional<QPixmap> logo;
    // A glyph named "img:x" asks for the logo "x". If no loader is set, or it gives nothing or a
    // null image, the badge branch is used instead.
    if (glyphe.startsWith(QLatin1String("img:")) && _pixmap_logo != nullptr) {
        logo = _pixmap_logo(glyphe.mid(4));
        if (logo && logo->isNull()) logo.reset();
    }
    // Half the width reserved for the picture; the text column follows from it. A logo puts the
    // centre at x = 58 and the text at 116 with 306 pixels of width, a badge gives 45, 90 and 332.
    const double demi = logo ? 42 : 29;
    const QPointF centre(r.left() + 12 + demi, r.center().y());
    if (logo) {
        const double cote = 2 * demi;
        // The glow's radius is three quarters of the logo's side, 63 for a side of 84, so it shows
        // beyond the image.
        QRadialGradient halo(centre, 0.75 * cote);
        halo.setColorAt(0.0, qcouleur(couleur, 80));
        halo.setColorAt(1.0, qcouleur(couleur, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, 0.75 * cote, 0.75 * cote);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawPixmap(QRectF(centre.x() - demi, centre.y() - demi, cote, cote), *logo, logo->rect());
        p.restore();
    } else {
        dessiner_pastille(p, centre, 26, accent, glyphe, 0.5);
    }

    const double x = centre.x() + demi + 16;
    const double larg = r.right() - x - 14;
    const QFont f_titre = police(17, QFont::Bold);
    p.setFont(f_titre);
    p.setPen(QColor(255, 255, 255));
    // Measured with the very font used for drawing, otherwise the shortened title could miss the
    // available width.
    p.drawText(QRectF(x, r.top() + 10, larg, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f_titre).elidedText(titre, Qt::ElideRight, static_cast<int>(larg)));
    p.setFont(police(10));
    p.setPen(QColor(160, 168, 205));
    p.drawText(QRectF(x, r.top() + 40, larg, 18), Qt::AlignLeft | Qt::AlignVCenter, sous);
    const QFont f_touches = police(9, QFont::DemiBold);
    p.setFont(f_touches);
    p.setPen(accent.lighter(150));
    p.drawText(QRectF(x, r.top() + 60, larg, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f_touches).elidedText(touches, Qt::ElideRight, static_cast<int>(larg)));
}

} // namespace tam_widgets
