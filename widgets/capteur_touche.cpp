// The key capture's threads and the hand-over of their result (see capteur_touche.h).
#include "widgets/capteur_touche.h"

#include "config/garde.h"
#include "plateforme/clavier.h"

#include <optional>
#include <string>
#include <utility>

namespace tam_widgets {

CapteurTouche::CapteurTouche(tam_plateforme::Clavier* clavier, QObject* parent)
    : QObject(parent), clavier_(clavier) {}

CapteurTouche::~CapteurTouche() {
    // Every thread is stopped and joined before the QObject part goes: none of them can post to an
    // object being destroyed, and what they posted before is discarded with the object.
    for (auto& lecture : lectures_) lecture->fil.request_stop();
    lectures_.clear();
}

void CapteurTouche::lancer() {
    if (clavier_ == nullptr) {
        emit resultat(QString());
        return;
    }
    oublier_finies();
    auto lecture = std::make_unique<Lecture>();
    Lecture& l = *lecture;
    lectures_.push_back(std::move(lecture));
    l.fil = std::jthread([this, &l](std::stop_token arret) { travail(std::move(arret), l); });
}

void CapteurTouche::travail(std::stop_token arret, Lecture& lecture) {
    tam_journal::garder_fil("CaptureTouche", [&] {
        std::string combinaison;
        try {
            const std::optional<std::string> lue = clavier_->lire_combinaison(arret);
            if (lue) combinaison = *lue;
        } catch (...) {
            // A failed read is no key: the receiver keeps the key it had.
        }
        if (!arret.stop_requested()) {
            // Queued to this object: the slots run on the GUI thread, and the call is dropped if
            // the object is destroyed before the event loop reaches it.
            const QString texte = QString::fromStdString(combinaison);
            QMetaObject::invokeMethod(
                this, [this, texte] { tam_journal::garder([&] { emit resultat(texte); }); }, Qt::QueuedConnection);
        }
    });
    lecture.finie.store(true);
}

void CapteurTouche::oublier_finies() {
    lectures_.remove_if([](const std::unique_ptr<Lecture>& l) { return l->finie.load(); });
}

} // namespace tam_widgets
