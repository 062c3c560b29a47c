// Test support for the sound editor: sounds of the library built from a per-sound record, decoded
// samples built frame by frame, mouse events at exact positions, and a preview table played by the
// test that records every call it receives.
#pragma once

#include "audio/son_decode.h"
#include "config/erreur.h"
#include "config/reglages.h"
#include "library/son.h"
#include "widgets/editeur/apercu_audio.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tam_tests {

inline std::shared_ptr<tam_library::Son> son_bib(const tam_config::Reglages& meta = tam_config::Reglages::object(),
                                                 const std::string& cle = "Police/sirene.mp3") {
    const std::string categorie = cle.substr(0, cle.find('/'));
    return std::make_shared<tam_library::Son>(cle, "/nulle/part/" + cle, categorie, 1000, 0, meta);
}

// n frames; `f(k)` gives the left sample of frame k, the right one is its opposite (held within
// the 16-bit range).
inline tam_audio::Decode decode(std::size_t n, const std::function<int(std::size_t)>& f) {
    std::vector<std::int16_t> s(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
        const int v = f(k);
        s[k * 2] = static_cast<std::int16_t>(v);
        s[k * 2 + 1] = static_cast<std::int16_t>(v == -32768 ? 32767 : -v);
    }
    return tam_audio::faire_decode(std::move(s));
}

inline tam_audio::Decode decode_constant(std::size_t n, int valeur = 8000) {
    return decode(n, [valeur](std::size_t) { return valeur; });
}

// Seconds of constant samples at 48 000 frames a second.
inline tam_audio::Decode secondes(double s, int valeur = 8000) {
    return decode_constant(static_cast<std::size_t>(s * tam_audio::SAMPLERATE + 0.5), valeur);
}

// One mouse event at `pos` (widget coordinates, fractions kept), `bouton` being the button that
// changes and `tenus` the buttons held after it.
inline void souris(QWidget& w, QEvent::Type sorte, QPointF pos, Qt::MouseButton bouton = Qt::NoButton,
                   Qt::MouseButtons tenus = Qt::NoButton) {
    QMouseEvent e(sorte, pos, w.mapToGlobal(pos), bouton, tenus, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}
inline void appuyer(QWidget& w, QPointF pos) { souris(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
inline void glisser(QWidget& w, QPointF pos) { souris(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
inline void survoler(QWidget& w, QPointF pos) { souris(w, QEvent::MouseMove, pos); }
inline void relacher(QWidget& w, QPointF pos, Qt::MouseButton b = Qt::LeftButton) {
    souris(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
}

// The push button of `parent` that shows `texte` (none when there is none).
inline QPushButton* bouton_texte(QWidget& parent, const QString& texte) {
    for (QPushButton* b : parent.findChildren<QPushButton*>())
        if (b->text() == texte) return b;
    return nullptr;
}

// A preview table played by the test. Every call is recorded by its entry name; "position" gives
// what the test put in `position`; "obtenir" gives `donnees`, or raises when `echec_obtenir`.
struct TableJouee {
    struct Ecoute {
        std::optional<double> debut, fin;
        double gain;
        tam_audio::Decode donnees;
    };
    struct Etat {
        tam_audio::Decode donnees;
        bool echec_obtenir = false;
        bool disponible = true;
        std::optional<std::pair<std::int64_t, std::int64_t>> position;
        std::vector<std::string> appels;
        std::vector<Ecoute> ecoutes;
        std::vector<double> volumes;

        int compte(const std::string& nom) const {
            int n = 0;
            for (const auto& a : appels) n += a == nom;
            return n;
        }
    };
    std::shared_ptr<Etat> etat = std::make_shared<Etat>();

    // The table as the window would hand it over; `avec_volume` false leaves "volume" out.
    tam_widgets::ApercuAudio table(bool avec_volume = true) const {
        tam_widgets::ApercuAudio a;
        auto e = etat;
        a.obtenir = [e](const std::shared_ptr<tam_library::Son>&) {
            e->appels.push_back("obtenir");
            if (e->echec_obtenir) throw tam_config::Erreur("fichier illisible");
            return e->donnees;
        };
        a.samplerate = tam_audio::SAMPLERATE;
        a.disponible = [e] {
            e->appels.push_back("disponible");
            return e->disponible;
        };
        a.ecouter = [e](const std::shared_ptr<tam_library::Son>&, const tam_audio::Decode& d, std::optional<double> debut,
                        std::optional<double> fin, double gain) {
            e->appels.push_back("ecouter");
            e->ecoutes.push_back({debut, fin, gain, d});
        };
        a.stop = [e] { e->appels.push_back("stop"); };
        if (avec_volume)
            a.volume = [e](double v) {
                e->appels.push_back("volume");
                e->volumes.push_back(v);
            };
        a.position = [e] {
            e->appels.push_back("position");
            return e->position;
        };
        return a;
    }
};

} // namespace tam_tests
