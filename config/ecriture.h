// Writing a whole buffer to a file descriptor, through short writes and interruptions: the one
// loop behind the journal, the system's own files and the pipes to the mouse filter.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tam_journal {

// Writes every byte of `contenu` to `fd`; 0, or the error number of the write that failed.
inline int ecrire_tout(int fd, std::string_view contenu) noexcept {
    while (!contenu.empty()) {
        const ssize_t n = ::write(fd, contenu.data(), contenu.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        contenu.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

} // namespace tam_journal
