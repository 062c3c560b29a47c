// Where the wizard's dialogs come from: the real set-up dialogs, run modally, unless a test put
// stand-ins in their place.
#include "app/fenetre/dialogues_assistant.h"

#include "app/unite.h"
#include "plateforme/cable_son.h"
#include "widgets/dialogues/dialog_son_windows.h"
#include "widgets/dialogues/dialog_touche_ptt.h"
#include "widgets/dialogues/dialog_vbcable.h"

namespace tambrel {

namespace {

// The single slot shared by the two functions at the end: both get a reference to the same static,
// built on the first call. An empty function means the real dialogs.
std::function<std::unique_ptr<DialoguesAssistant>()>& remplacante() {
    static std::function<std::unique_ptr<DialoguesAssistant>()> f;
    return f;
}

class DialoguesReels final : public DialoguesAssistant {
public:
    bool cable_virtuel(QWidget* parent, std::function<bool()> verifier) override {
        // The cable maker is only handed over here; nothing is created until the dialog calls it.
        tam_widgets::DialogVBCable d(parent, std::move(verifier), creation_cable());
        return d.exec() == QDialog::Accepted;
    }

    ReponseSonDefaut defauts_systeme(QWidget* parent, const DefautsSurCable& defauts,
                                     std::function<DefautsSurCable()> verifier) override {
        tam_widgets::DialogSonWindows d(parent, defauts.first, defauts.second, std::move(verifier));
        // The result of exec is dropped because both answers are read from the dialog's fields,
        // however it closed.
        d.exec();
        return {d.corrige, d.ne_plus_afficher};
    }

    ReponseTouchePtt touche_ptt(QWidget* parent, RefusTouche refus) override {
        tam_widgets::DialogTouchePTT d(parent, keyboard);
        // Adapts the dialog's QString to the std::string that the wizard's check takes; that check
        // must not be empty, since calling an empty std::function throws.
        d.refus = [refus = std::move(refus)](const QString& combo) { return refus(combo.toStdString()); };
        const bool accepte = d.exec() == QDialog::Accepted;
        // Copied even when the dialog was cancelled, so callers test `accepte` first: true with no
        // key means "no key".
        std::optional<std::string> touche;
        if (d.touche) touche = d.touche->toStdString();
        return {accepte, touche};
    }

private:
    // The cable is made on the running sound server by its own tools.
    static tam_widgets::DialogVBCable::Creation creation_cable() { return tam_plateforme::creer_cable; }
};

} // namespace

std::unique_ptr<DialoguesAssistant> dialogues_assistant() {
    // The factory runs again at each call, and its result is returned unchecked, even null.
    if (remplacante()) return remplacante()();
    return std::make_unique<DialoguesReels>();
}

void remplacer_dialogues_assistant(std::function<std::unique_ptr<DialoguesAssistant>()> fabrique) {
    // Affects later calls only; dialogs already handed out keep working.
    remplacante() = std::move(fabrique);
}

} // namespace tambrel
