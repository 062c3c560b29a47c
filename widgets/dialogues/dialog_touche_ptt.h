// The question of the first-run wizard about the game's push-to-talk key: a large button starts a
// one-shot global capture of the key, "I talk without a key" says there is none, "Later" puts the
// question off. The dialog only collects the answer; the caller stores it.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tam_plateforme {
class Clavier;
}

namespace tam_widgets {

class CapteurTouche;
class GardeCapture;

class DialogTouchePTT : public QDialog {
    Q_OBJECT
public:
    // `clavier`: the keyboard service that reads the key (none: every capture fails at once); it
    // must outlive the dialog.
    DialogTouchePTT(QWidget* parent, tam_plateforme::Clavier* clavier);
    ~DialogTouchePTT() override;

    // The answers, read after exec: the captured combination ("n", "caps lock"), none after
    // "I talk without a key" or when nothing was captured; and whether the user has no key.
    std::optional<QString> touche;
    bool aucune = false;

    // Why a captured combination cannot be the talk key (another key of the program uses it),
    // none when it can; the dialog says it under the capture button and keeps the key it had.
    // Unset: every key is taken.
    std::function<std::optional<QString>(const QString&)> refus;

    CapteurTouche* capteur = nullptr;
    QPushButton* b_capter = nullptr;
    QLabel* lbl_refus = nullptr;  // shown while the key pressed last was refused
    QPushButton* b_ok = nullptr;
    QPushButton* b_aucune = nullptr;
    QPushButton* b_tard = nullptr;

    void _capter();
    void _recue(const QString& combo);
    void _aucune();
    // Every way of closing: a capture still waiting is cancelled, the capture flag goes down.
    void done(int r) override;

    // Whether a capture waits for its key.
    bool en_attente() const { return attente_; }

private:
    void nouveau_capteur();
    void fin_attente();

    tam_plateforme::Clavier* const clavier_;
    bool attente_ = false;
    // While a capture waits, the key being typed for it must not act on the dialog (Space on the
    // focused "Later", Enter on a default button): only Escape goes through.
    GardeCapture* garde_ = nullptr;
};

} // namespace tam_widgets
