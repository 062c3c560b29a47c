// The floor of every scan of an audio folder: one stat per entry of every folder below it,
// nothing else. The scan benchmarks compare the library's work with it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// The number of files below `dossier`.
inline std::size_t marche_nue(const std::string& dossier) {
    DIR* d = ::opendir(dossier.c_str());
    if (d == nullptr) return 0;
    std::size_t n = 0;
    std::vector<std::string> sous;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
        if (S_ISDIR(st.st_mode)) sous.push_back(dossier + "/" + e->d_name);
        else ++n;
    }
    ::closedir(d);
    for (const auto& s : sous) n += marche_nue(s);
    return n;
}
