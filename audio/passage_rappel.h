// The way from a stream's callback to what it serves (the engine), which the stream's owner can
// cut. A stream that cannot be stopped is left to run until the process ends; once its way is cut
// no callback of it reaches the engine again, so the engine can go.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace tam_audio {

template <class T>
class PassageRappel {
public:
    explicit PassageRappel(T* cible) noexcept : cible_(cible) {}
    PassageRappel(const PassageRappel&) = delete;
    PassageRappel& operator=(const PassageRappel&) = delete;

    // Device thread: runs `f(cible)` while the way is open; false (without running f) once cut.
    template <class F>
    bool appeler(F&& f) noexcept {
        dedans_.fetch_add(1);
        T* cible = cible_.load();
        if (cible != nullptr) f(*cible);
        dedans_.fetch_sub(1);
        return cible != nullptr;
    }

    // Cuts the way, then waits (at most `attente`) until no callback is inside: once it returned
    // true, no callback is running f or will run it again. A callback that enters after the cut
    // finds the way closed: its count and its look at the target are ordered after the cut.
    bool couper(std::chrono::milliseconds attente) noexcept {
        cible_.store(nullptr);
        const auto limite = std::chrono::steady_clock::now() + attente;
        while (dedans_.load() != 0) {
            if (std::chrono::steady_clock::now() > limite) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }

private:
    std::atomic<T*> cible_;
    std::atomic<int> dedans_{0};
};

} // namespace tam_audio
