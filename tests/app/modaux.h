// Test support: answers the modal dialogs, message boxes and popup menus that the window opens,
// in order, as a user would. Each answer runs on the next turn of the event loop after its dialog
// shows, so an answer may itself open further dialogs.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace tam_tests {

class ScriptModaux {
public:
    using Reponse = std::function<void(QWidget*)>;

    ScriptModaux() {
        minuteur_.setInterval(5);
        QObject::connect(&minuteur_, &QTimer::timeout, [this] { guetter(); });
        minuteur_.start();
    }
    ~ScriptModaux() {
        // A dialog left open by a failed test must not keep the test waiting.
        for (int i = 0; i < 20; ++i) {
            QWidget* w = ouvert();
            if (w == nullptr) break;
            w->close();
            QCoreApplication::processEvents();
        }
    }

    // The next dialog or menu that opens gets this answer.
    ScriptModaux& puis(Reponse r) {
        reponses_.push_back(std::move(r));
        return *this;
    }
    // How many dialogs got their answer so far.
    int repondus() const { return repondus_; }
    bool fini() const { return reponses_.empty(); }

private:
    static QWidget* ouvert() {
        if (QWidget* m = QApplication::activePopupWidget()) return m;
        return QApplication::activeModalWidget();
    }

    void guetter() {
        QWidget* w = ouvert();
        if (w == nullptr || !w->isVisible() || reponses_.empty()) return;
        // A dialog made at the same address as an earlier one is a new dialog: mark each one.
        if (w->property("_repondu").toBool()) return;
        w->setProperty("_repondu", true);
        Reponse r = std::move(reponses_.front());
        reponses_.pop_front();
        ++repondus_;
        QPointer<QWidget> cible = w;
        QTimer::singleShot(0, [cible, r] {
            if (cible) r(cible);
        });
    }

    QTimer minuteur_;
    std::deque<Reponse> reponses_;
    int repondus_ = 0;
};

// What a message box showed.
struct Boite {
    QString titre;
    QString texte;
    Qt::TextFormat format = Qt::AutoText;
    QString informatif;
    Qt::TextFormat format_informatif = Qt::AutoText;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
};

inline Boite lire_boite(QWidget* w) {
    Boite b;
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) return b;
    b.titre = box->windowTitle();
    b.texte = box->text();
    b.format = box->textFormat();
    b.informatif = box->informativeText();
    b.icone = box->icon();
    for (QAbstractButton* bouton : box->buttons()) b.boutons << bouton->text();
    if (!b.informatif.isEmpty())
        for (QLabel* l : box->findChildren<QLabel*>())
            if (l->text() == b.informatif) b.format_informatif = l->textFormat();
    return b;
}

// Clicks the box's button that carries `texte`.
inline void cliquer(QWidget* w, const QString& texte) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) return;
    for (QAbstractButton* bouton : box->buttons())
        if (bouton->text() == texte) {
            bouton->click();
            return;
        }
}

inline void echap(QWidget* w) {
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &appui);
}

// Triggers the menu entry that carries `texte`, then closes the menu.
inline void choisir(QWidget* w, const QString& texte) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (menu == nullptr) return;
    for (QAction* a : menu->actions())
        if (a->text() == texte) {
            a->trigger();
            break;
        }
    menu->close();
}

} // namespace tam_tests
