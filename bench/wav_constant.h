// A sound file for the benchmarks that play or scan real files: `trames` frames of one constant
// sample value, as a 48 kHz 16-bit stereo WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tam_bench {

inline void ecrire_wav(const std::filesystem::path& chemin, std::uint32_t trames, std::int16_t valeur) {
    const std::uint32_t donnees = trames * 4;
    std::ofstream f(chemin, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + donnees);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(48000);
    u32(48000 * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(donnees);
    const std::vector<std::int16_t> s(trames * 2, valeur);
    f.write(reinterpret_cast<const char*>(s.data()), donnees);
}

} // namespace tam_bench
