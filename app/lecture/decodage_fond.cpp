// The samples of a sound for the GUI thread without decoding there: a cached sound's at once, a
// missing one decoded by the preloader's thread ahead of its queue, the result handed back to the
// GUI thread through a queued call and dropped when its receiver is gone by then.
#include "app/fenetre/fenetre.h"

#include "config/garde.h"

#include <QPointer>

namespace tambrel {

void Fenetre::decoder_au_fond(const tam_library::PtrSon& s, QObject* destinataire,
                              std::function<void(const tam_audio::Decode&, const std::string&)> suite) {
    if (!s) return;
    if (tam_audio::Decode deja = cache->get(*s)) {
        suite(deja, {});
        return;
    }
    QPointer<QObject> garde(destinataire);
    // The window outlives the preloader's thread (its close and its destructor join it), so the
    // call is posted to the window and looks for the receiver on the GUI thread.
    precharg->obtenir_au_fond(s, [this, garde, suite = std::move(suite)](tam_audio::Decode d, const std::string& erreur) {
        QMetaObject::invokeMethod(
            this,
            [garde, suite, d = std::move(d), erreur] {
                if (garde) tam_journal::garder([&] { suite(d, erreur); });
            },
            Qt::QueuedConnection);
    });
}

} // namespace tambrel
