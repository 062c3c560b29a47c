// The desktop's default devices for one resolution of the devices. Asking the sound server runs a
// program (pactl) that a hung server can keep waiting for seconds: the question is asked once per
// device refresh, on a thread of its own, and the GUI thread waits for the answer a short while at
// most; every reader of the same resolution gets the same answer.
#pragma once

#include "audio/couche.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tam_audio {

class DefautsSysteme {
public:
    // How one default is asked (`entree`: the default source, else the default sink).
    using Question = std::function<std::optional<DefautSysteme>(bool entree)>;
    // The longest wait of one resolution for its answer.
    static constexpr std::chrono::milliseconds ATTENTE{1000};

    explicit DefautsSysteme(Question question);
    // Stops the thread and joins it (after the question it is asking, if any).
    ~DefautsSysteme();
    DefautsSysteme(const DefautsSysteme&) = delete;
    DefautsSysteme& operator=(const DefautsSysteme&) = delete;

    // A new resolution: both defaults are asked anew, in the background.
    void demander();
    // The answer of the latest request, waited for at most ATTENTE from the first reader of that
    // request on; none when no request was made or the answer did not come in time.
    std::optional<DefautSysteme> lire(bool entree);

private:
    void servir();

    Question question_;
    std::mutex verrou_;
    std::condition_variable signal_;
    std::uint64_t demande_ = 0;  // the latest request
    std::uint64_t prise_ = 0;    // the latest request the thread took up
    std::uint64_t servie_ = 0;   // the request whose answer is held
    std::optional<DefautSysteme> entree_, sortie_;
    std::optional<std::chrono::steady_clock::time_point> limite_;
    bool arret_ = false;
    std::thread fil_;
};

} // namespace tam_audio
