// The stream wrapper of the journal: receives what a process stream gets, in whatever pieces it
// comes, echoes it to the stream that was there before, and notes each complete line that matters.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace tam_journal {

class _Sortie {
public:
    // `origine`: the file descriptor that held the stream before (-1: none). `tout_noter`: every
    // non-blank line is noted; otherwise only lines that begin with "[!]" after leading white space.
    _Sortie(int origine, bool tout_noter);

    // Echoes `s`, then notes every line completed by it; a partial last line waits for its end.
    std::size_t write(std::string_view s);
    void flush();
    bool isatty() const { return false; }

    int origine() const { return origine_; }

private:
    int origine_;
    bool tout_noter_;
    std::string _tampon;
    std::mutex verrou_; // one writer at a time, so the pending line is never torn
};

} // namespace tam_journal
