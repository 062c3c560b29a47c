// The priority-inheriting lock (see verrou_prioritaire.h).
#include "audio/verrou_prioritaire.h"

#include <cerrno>
#include <system_error>

namespace tam_audio {

namespace {

// Turns pthread return codes into std::system_error for the constructor, lock and try_lock;
// pthread functions return their error instead of setting errno.
void verifier(int code, const char* quoi) {
    if (code != 0) throw std::system_error(code, std::generic_category(), quoi);
}

} // namespace

VerrouPrioritaire::VerrouPrioritaire() {
    pthread_mutexattr_t attributs;
    verifier(pthread_mutexattr_init(&attributs), "pthread_mutexattr_init");
    const int protocole = pthread_mutexattr_setprotocol(&attributs, PTHREAD_PRIO_INHERIT);
    // A refused protocol skips the mutex's creation and passes its code on, so the attributes are
    // destroyed before either failure throws.
    const int creation = protocole == 0 ? pthread_mutex_init(&m_, &attributs) : protocole;
    pthread_mutexattr_destroy(&attributs);
    verifier(creation, "pthread_mutex_init");
}

VerrouPrioritaire::~VerrouPrioritaire() { pthread_mutex_destroy(&m_); }

void VerrouPrioritaire::lock() { verifier(pthread_mutex_lock(&m_), "pthread_mutex_lock"); }

bool VerrouPrioritaire::try_lock() {
    const int r = pthread_mutex_trylock(&m_);
    // A held lock is an ordinary answer, not an error.
    if (r == EBUSY) return false;
    verifier(r, "pthread_mutex_trylock");
    return true;
}

// The result is not checked: throwing from noexcept would terminate the program.
void VerrouPrioritaire::unlock() noexcept { pthread_mutex_unlock(&m_); }

} // namespace tam_audio
