// The program's one monotonic clock, in seconds: the time base of the engine's callback stamps,
// of the hotkeys' repeat guard and of the logo index's re-reading. Its epoch means nothing; only
// differences between two readings do.
#pragma once

#include <chrono>

namespace tam_config {

inline double horloge() noexcept {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace tam_config
