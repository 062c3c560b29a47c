// The lock that the audio devices' threads share with the GUI thread. The devices' threads run at
// real-time priority: with a plain mutex, a GUI thread that holds the lock can be pushed aside by
// any thread of middle priority while the device thread waits on it. A priority-inheriting lock
// lends the holder the waiter's priority for as long as it holds it.
#pragma once

#include <pthread.h>

namespace tam_audio {

// A non-recursive lock with priority inheritance; usable with std::lock_guard and
// std::unique_lock. lock and try_lock raise std::system_error when the system refuses.
class VerrouPrioritaire {
public:
    VerrouPrioritaire();
    ~VerrouPrioritaire();
    VerrouPrioritaire(const VerrouPrioritaire&) = delete;
    VerrouPrioritaire& operator=(const VerrouPrioritaire&) = delete;

    void lock();
    bool try_lock();
    void unlock() noexcept;

private:
    pthread_mutex_t m_;
};

} // namespace tam_audio
