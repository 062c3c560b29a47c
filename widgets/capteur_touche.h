// One-shot global key capture: waits on a thread of its own until the keyboard service has read
// one key combination pressed anywhere on the system, and hands its text to the GUI thread. The
// callers set and clear ETAT.capture around it; this class never touches it.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <list>
#include <memory>
#include <stop_token>
#include <thread>

namespace tam_plateforme {
class Clavier;
}

namespace tam_widgets {

class CapteurTouche : public QObject {
    Q_OBJECT
public:
    // `clavier`: the keyboard service, none when the desktop has none; it must outlive this object.
    explicit CapteurTouche(tam_plateforme::Clavier* clavier, QObject* parent = nullptr);
    // Cancels the reads that still wait and joins their threads; their results are never emitted.
    ~CapteurTouche() override;

    // Starts one capture and returns at once; its only answer is one later emission of resultat.
    // Without a keyboard service, resultat("") is emitted before lancer returns. Captures may
    // overlap: each one waits for its own combination and answers on its own.
    void lancer();

signals:
    // The combination read ("ctrl+k"), or "" when nothing could be read. Always on the GUI thread.
    void resultat(const QString& combinaison);

private:
    struct Lecture {
        std::atomic<bool> finie{false};
        std::jthread fil;
    };

    // The body of a capture's thread.
    void travail(std::stop_token arret, Lecture& lecture);
    // Joins the threads of the captures that have answered.
    void oublier_finies();

    tam_plateforme::Clavier* const clavier_;
    std::list<std::unique_ptr<Lecture>> lectures_;
};

} // namespace tam_widgets
