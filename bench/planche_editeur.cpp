// Pictures of the sound editor: the sound dialog for a base-pack sound (trimmed, power 150 %, with
// a hotkey and a logo of the user's) in French and in English, once as it opens, once with its
// icon and colour card unfolded, and with its disabled controls (audio stopped: no preview;
// unreadable sound: no preview, keep-all nor trim fields), and a contact sheet of the trim editor alone in its states (at
// rest, hovered handle, power line held, playing, distorting, power 0 and 200 %, columns still
// being computed, unreadable sound). Rendered offscreen into PNG files.
// Usage: planche_editeur [output folder]
#include "bench/planche.h"
#include "audio/son_decode.h"
#include "config/i18n.h"
#include "config/reglages.h"
#include "icons/polices.h"
#include "library/son.h"
#include "widgets/editeur/dialog_son.h"
#include "widgets/editeur/editeur_coupe.h"
#include "widgets/etat.h"
#include "widgets/peintres_tuile.h"
#include "widgets/style.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using tam_bench::FOND_PAGE;
using tam_bench::TEXTE;


// A logo picture as the logo folders hold them: a square badge with its own frame.
QPixmap logo_exemple() {
    QPixmap pm(256, 256);
    // A new pixmap starts with undefined content; without this fill the corners outside the
    // rounded badge would show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, 0, 256);
    fond.setColorAt(0, QColor(40, 120, 220));
    fond.setColorAt(1, QColor(20, 50, 120));
    p.setPen(QPen(QColor(230, 240, 255), 10));
    p.setBrush(fond);
    // The 10-pixel pen straddles the rectangle's edge, so the frame spans 3 to 253 and is not
    // clipped by the 256-pixel picture.
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(70);
    f.setWeight(QFont::Black);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("LSPD"));
    return pm;
}

// The logo folders, for the dialog's preview: every logo path shows the example picture.
std::optional<QPixmap> logos(const QString&) { return logo_exemple(); }

// A siren-like sound: a wailing tone under a swelling envelope with two short bursts, its
// loudest sample at `crete` of full scale.
tam_audio::Decode son_sirene(double secondes, double crete) {
    const auto n = static_cast<std::size_t>(secondes * tam_audio::SAMPLERATE);
    // Interleaved stereo: frame k holds its left sample at k * 2 and its right one at k * 2 + 1,
    // hence twice n values.
    std::vector<std::int16_t> s(n * 2);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / tam_audio::SAMPLERATE;
        const double f = 700 + 350 * std::sin(2 * std::numbers::pi * 0.45 * t);
        // The phase is summed step by step because the pitch f moves between 350 and 1050 Hz;
        // computing sin(2 * pi * f * t) directly would bend the wail into wrong frequencies.
        phase += 2 * std::numbers::pi * f / tam_audio::SAMPLERATE;
        // t stays below `secondes`, so the sine is not negative and the fractional power cannot
        // give NaN. This swell runs from 0.35 to 0.8, and the tremolo below scales it by 0.5 to 1.
        double env = 0.35 + 0.45 * std::pow(std::sin(std::numbers::pi * t / secondes), 0.7);
        env *= 0.75 + 0.25 * std::sin(2 * std::numbers::pi * 1.7 * t);
        // Only these bursts lift the envelope to full, so they set the peak at `crete`. In a 5.5 s
        // sound they start at 0, 1.9 and 3.8 s.
        if (std::fmod(t, 1.9) < 0.12) env = 1.0;
        // `crete` must not exceed 1, or the conversion to 16 bits could go out of range; 0.9 peaks
        // near 29490.
        const double v = crete * 32767 * std::clamp(env, 0.0, 1.0) * std::sin(phase);
        s[k * 2] = static_cast<std::int16_t>(v);
        s[k * 2 + 1] = static_cast<std::int16_t>(v * 0.9);
    }
    return tam_audio::faire_decode(std::move(s));
}

// The metadata sets every choice the dialog should show: power 150 %, a hotkey, a favourite, a
// user logo and a cut from 0.8 to 4.2 s. The cut has to fit in the 5.5 s of samples that main()
// passes through table().
std::shared_ptr<tam_library::Son> son_exemple() {
    const tam_config::Reglages meta = {{"volume", 1.5},
                                       {"touche", "ctrl+f5"},
                                       {"favori", true},
                                       {"icone", "img:@u/Police/lspd.png"},
                                       {"coupe", {0.8, 4.2}}};
    return std::make_shared<tam_library::Son>("Police/sirene_de_police.mp3", "/planche/Police/sirene_de_police.mp3",
                                              "Police", 1, 0, meta);
}

tam_widgets::ApercuAudio table(const tam_audio::Decode& donnees) {
    tam_widgets::ApercuAudio a;
    a.obtenir = [donnees](const std::shared_ptr<tam_library::Son>&) { return donnees; };
    a.samplerate = tam_audio::SAMPLERATE;
    a.disponible = [] { return true; };
    a.ecouter = [](const auto&, const auto&, auto, auto, double) {};
    a.stop = [] {};
    a.volume = [](double) {};
    // A constant position rather than a running clock, so the pictures do not depend on when they
    // are taken.
    a.position = [] { return std::optional<std::pair<std::int64_t, std::int64_t>>(std::pair{52800, 163200}); };
    return a;
}

bool enregistrer(const QImage& image, const QString& chemin) {
    if (!image.save(chemin, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
        return false;
    }
    std::printf("%s: %d x %d\n", qPrintable(chemin), image.width(), image.height());
    return true;
}

// The dialog at its full height (no scrolling), optionally with the preview running and the
// appearance card open.
QImage dialog(const tam_widgets::ApercuAudio& audio, bool ouvert) {
    tam_widgets::DialogSon d(nullptr, son_exemple(), {"Ambiance", "EMS", "Police", "Rires"}, audio);
    if (ouvert) d.b_plier->click();
    d.show();
    // Lets the pending show and layout events run first, so that the size hint read below reflects
    // the laid-out content, including a card just unfolded.
    QApplication::processEvents();
    auto* defil = d.findChild<QScrollArea*>();
    // The scrolled content's full height plus 80 pixels for what surrounds the scroll area; the
    // second round of events applies the new size before the grab.
    d.resize(820, defil->widget()->sizeHint().height() + 80);
    QApplication::processEvents();
    QImage image = d.grab().toImage();
    d.hide();
    return image;
}

// Delivers a mouse event synchronously, so the widget has reacted on return. As Qt expects, a
// release reports no button still held, while a press counts its own button; a move with the
// default button is a plain hover.
void souris(QWidget& w, QEvent::Type sorte, QPointF pos, Qt::MouseButton bouton = Qt::NoButton) {
    const Qt::MouseButtons tenus = sorte == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
    QMouseEvent e(sorte, pos, w.mapToGlobal(pos), bouton, tenus, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// One row of the trim sheet. `regler` may be empty when loading the sound is enough, and `crete`
// only selects between the two short sounds: above 0.8 takes the loud one.
struct EtatCoupe {
    const char* titre;
    std::function<void(tam_widgets::EditeurCoupe&)> regler;
    double crete = 0.6;
};

QImage planche_coupe() {
    using tam_widgets::EditeurCoupe;
    const int l = 720, h = 150, marge = 16, titre = 22;
    const QColor accent(255, 70, 110);
    // The mouse positions in this list are tied to the geometry and the sound. The start handle is
    // at 10 + 700 * 0.8 / 5.5, about x = 112: 0.8 s into 5.5 s, across the 720-pixel width less 10
    // at each side. Changing the width, duration or cut means changing them too.
    const std::vector<EtatCoupe> etats = {
        {"au repos, coupé de 0,8 à 4,2 s, 100 %", [](EditeurCoupe&) {}},
        {"poignée de début survolée", [](EditeurCoupe& e) { souris(e, QEvent::MouseMove, QPointF(10 + 700 * 0.8 / 5.5, 60)); }},
        {"ligne de puissance tenue, 150 %",
         [](EditeurCoupe& e) {
             // The gain comes first so the power line is already at 150 % when the press lands on
             // it, at y = 70 - 46.5 = 23.5. No release follows, which keeps the line held in the
             // picture.
             e.definir_gain(1.5);
             souris(e, QEvent::MouseButtonPress, QPointF(360, 70 - 62 * 0.75), Qt::LeftButton);
         }},
        {"écoute en cours", [](EditeurCoupe& e) { e.definir_lecture(2.3); }},
        {"150 % sur un son fort : saturation", [](EditeurCoupe& e) { e.definir_gain(1.5); }, 0.9},
        {"puissance 0 %", [](EditeurCoupe& e) { e.definir_gain(0.0); }},
        {"puissance 200 %, son entier", [](EditeurCoupe& e) {
             e.definir_gain(2.0);
             e.valeurs(0, e.duree());
         }},
        {"colonnes en calcul (son long)", nullptr},
        {"son illisible", nullptr},
    };
    // Nine states of 150 + 22 + 16 pixels plus the top margin give a sheet of 752 x 1708.
    QImage planche(l + 2 * marge, static_cast<int>(etats.size()) * (h + titre + marge) + marge,
                   QImage::Format_ARGB32_Premultiplied);
    planche.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&planche);
    int y = marge;
    const auto court = son_sirene(5.5, 0.6);
    const auto fort = son_sirene(5.5, 0.9);
    const auto long_son = son_sirene(40.0, 0.6);
    for (std::size_t i = 0; i < etats.size(); ++i) {
        const EtatCoupe& e = etats[i];
        p.setPen(QColor::fromRgb(TEXTE));
        p.drawText(QRectF(marge, y, l, titre), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(e.titre));
        // A new editor for each row, so no hover, gain or held button carries over from the
        // previous state.
        EditeurCoupe w;
        w.resize(l, h);
        // The last two states are recognised by position: null samples for the unreadable sound,
        // then the 40 s sound. New states must be inserted before them.
        if (i == etats.size() - 1) w.definir(nullptr, tam_audio::SAMPLERATE);
        else if (i == etats.size() - 2) w.definir(long_son, tam_audio::SAMPLERATE, 8.0, 31.0, accent);
        else w.definir(e.crete > 0.8 ? fort : court, tam_audio::SAMPLERATE, 0.8, 4.2, accent);
        // Runs after definir(), since the adjustments act on the loaded sound: the full-length
        // state reads duree(). The test matters because calling an empty std::function throws.
        if (e.regler) e.regler(w);
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromRgb(FOND_PAGE));
        // DrawChildren without DrawWindowBackground leaves the page colour filled above visible
        // behind the editor.
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        p.drawImage(QPointF(marge, y + titre), image);
        y += titre + h + marge;
    }
    p.end();
    return planche;
}

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    app.setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    app.setFont(QFont(QStringLiteral("Segoe UI"), 10));
    // Installed before any dialog is built, so the example logo path resolves to the drawn badge
    // instead of a file.
    tam_widgets::_pixmap_logo = logos;
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dossier);

    const auto donnees = son_sirene(5.5, 0.6);
    bool ok = true;
    for (const char* langue : {"fr", "en"}) {
        // Set before the dialogs are constructed, so each one is built in the language its file
        // name carries.
        tam_i18n::set_langue(langue);
        const QString l = QString::fromLatin1(langue);
        // `&=` does not short-circuit: after a failed write the remaining pictures are still
        // produced, and the failure shows in the exit code.
        ok &= enregistrer(dialog(table(donnees), false), dossier + QStringLiteral("/dialog_son_") + l + QStringLiteral(".png"));
        ok &= enregistrer(dialog(table(donnees), true),
                          dossier + QStringLiteral("/dialog_son_apparence_") + l + QStringLiteral(".png"));
        // Same readable samples, with only the availability answer replaced, which separates
        // stopped audio from an unreadable sound.
        tam_widgets::ApercuAudio arrete = table(donnees);
        arrete.disponible = [] { return false; };
        ok &= enregistrer(dialog(arrete, false), dossier + QStringLiteral("/dialog_son_audio_arrete_") + l + QStringLiteral(".png"));
        ok &= enregistrer(dialog(table(nullptr), false),
                          dossier + QStringLiteral("/dialog_son_illisible_") + l + QStringLiteral(".png"));
    }
    // The loop ends in English; the trim sheet has French captions, so the language goes back to
    // match.
    tam_i18n::set_langue("fr");
    ok &= enregistrer(planche_coupe(), dossier + QStringLiteral("/planche_coupe.png"));
    return ok ? 0 : 1;
}
