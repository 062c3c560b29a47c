// Test support for the soundboard page: the window's fixture with an audio folder of named files
// and per-sound records of the test's own, the window built on them, and what the tile grid shows
// read back as sound keys.
#pragma once

#include "tests/app/fixture_fenetre.h"

#include "library/son.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>
#include <string>
#include <vector>

namespace tam_tests {

class FixturePage : public FixtureFenetre {
protected:
    FixturePage() { appareils_standard(); }

    // The window on the settings `cfg` (written to the settings file first when not empty).
    tambrel::Fenetre& ouvrir(const tam_config::Reglages& cfg = tam_config::Reglages::object()) {
        if (!cfg.empty()) reglages(cfg);
        f = std::make_unique<tambrel::Fenetre>();
        return *f;
    }

    static std::vector<std::string> cles(const std::vector<tam_library::PtrSon>& liste) {
        std::vector<std::string> c;
        for (const auto& s : liste) c.push_back(s->cle);
        return c;
    }
    std::vector<std::string> montres() const { return cles(f->grille->items()); }

    // Runs the deletions that the rebuilt controls asked for.
    static void supprimer_differes() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The activity lines that say `message`.
    int lignes(const QString& message) const {
        int n = 0;
        for (const QString& m : messages(*f)) n += m == message;
        return n;
    }

    std::unique_ptr<tambrel::Fenetre> f;
};

} // namespace tam_tests
