// The desktop's defaults asked in the background (see defauts_systeme.h).
#include "audio/defauts_systeme.h"

#include "config/garde.h"

namespace tam_audio {

DefautsSysteme::DefautsSysteme(Question question) : question_(std::move(question)) {}

DefautsSysteme::~DefautsSysteme() {
    {
        std::lock_guard<std::mutex> garde(verrou_);
        arret_ = true;
    }
    signal_.notify_all();
    if (fil_.joinable()) fil_.join();
}

void DefautsSysteme::demander() {
    {
        std::lock_guard<std::mutex> garde(verrou_);
        ++demande_;
        limite_.reset();
        if (!fil_.joinable()) fil_ = std::thread([this] { tam_journal::garder_fil("DefautsSon", [this] { servir(); }); });
    }
    signal_.notify_all();
}

void DefautsSysteme::servir() {
    std::unique_lock<std::mutex> verrou(verrou_);
    for (;;) {
        signal_.wait(verrou, [this] { return arret_ || prise_ != demande_; });
        if (arret_) return;
        const std::uint64_t demande = demande_;
        prise_ = demande;
        verrou.unlock();
        std::optional<DefautSysteme> entree, sortie;
        // A question that fails is no default known, as when no server answers.
        tam_journal::garder([&] {
            entree = question_(true);
            sortie = question_(false);
        });
        verrou.lock();
        // An answer that a newer request overtook is dropped; the newer one is asked next.
        if (demande == demande_) {
            entree_ = std::move(entree);
            sortie_ = std::move(sortie);
            servie_ = demande;
            signal_.notify_all();
        }
    }
}

std::optional<DefautSysteme> DefautsSysteme::lire(bool entree) {
    std::unique_lock<std::mutex> verrou(verrou_);
    if (demande_ == 0) return std::nullopt;
    if (servie_ != demande_) {
        if (!limite_) limite_ = std::chrono::steady_clock::now() + ATTENTE;
        if (!signal_.wait_until(verrou, *limite_, [this] { return servie_ == demande_; })) return std::nullopt;
    }
    return entree ? entree_ : sortie_;
}

} // namespace tam_audio
