// Test support: sound files made by the tests themselves, either written sample by sample (WAV,
// with header fields the test may falsify) or converted by sox and lame, and the FLAC header fields
// that broken files get wrong.
#pragma once

#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tam_tests {

// A 16-bit PCM WAV file of `canaux` interleaved channels; `taille_annoncee` replaces the data size
// written in the header (the data written stay `s`).
inline void ecrire_wav(const std::filesystem::path& chemin, int frequence, int canaux, const std::vector<std::int16_t>& s,
                       std::optional<std::uint32_t> taille_annoncee = std::nullopt) {
    std::string f = "RIFF";
    auto u32 = [&f](std::uint32_t v) { f.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](std::uint16_t v) { f.append(reinterpret_cast<const char*>(&v), 2); };
    const auto octets = static_cast<std::uint32_t>(s.size() * 2);
    const std::uint32_t annonce = taille_annoncee.value_or(octets);
    u32(annonce == 0xFFFFFFFFu ? annonce : 36 + annonce);
    f += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(canaux));
    u32(static_cast<std::uint32_t>(frequence));
    u32(static_cast<std::uint32_t>(frequence * canaux * 2));
    u16(static_cast<std::uint16_t>(canaux * 2));
    u16(16);
    f += "data";
    u32(annonce);
    f.append(reinterpret_cast<const char*>(s.data()), octets);
    ecrire_fichier(chemin, f);
}

// Runs a fixture tool; the paths are the test's own, quoted.
inline void outil(const std::string& commande) { ASSERT_EQ(std::system(commande.c_str()), 0) << commande; }
inline std::string q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Stereo: a 440 Hz sine at half scale on the left, its opposite on the right.
inline std::vector<std::int16_t> sinus(std::size_t trames = 48000, int frequence = 48000) {
    std::vector<std::int16_t> s(trames * 2);
    for (std::size_t k = 0; k < trames; ++k) {
        const auto v = static_cast<std::int16_t>(16000 * std::sin(2 * 3.141592653589793 * 440 * static_cast<double>(k) / frequence));
        s[k * 2] = v;
        s[k * 2 + 1] = static_cast<std::int16_t>(-v);
    }
    return s;
}

// Rewrites the stream header of a FLAC file (its first metadata block, as sox writes it): the
// sample rate, the channel count, or both.
inline void changer_flac(const std::filesystem::path& chemin, std::optional<std::uint32_t> frequence, std::optional<int> canaux) {
    std::string f = lire_fichier(chemin);
    ASSERT_GE(f.size(), 42u);
    ASSERT_EQ(f.substr(0, 4), "fLaC");
    // Bits of the block from byte 18: 20 of sample rate, 3 of channels minus one, then the sample size.
    auto octet = [&f](std::size_t i) -> unsigned char& { return reinterpret_cast<unsigned char&>(f[i]); };
    if (frequence) {
        octet(18) = static_cast<unsigned char>(*frequence >> 12);
        octet(19) = static_cast<unsigned char>(*frequence >> 4);
        octet(20) = static_cast<unsigned char>((octet(20) & 0x0F) | ((*frequence & 0xF) << 4));
    }
    if (canaux) octet(20) = static_cast<unsigned char>((octet(20) & ~0x0E) | ((*canaux - 1) << 1));
    ecrire_fichier(chemin, f);
}

} // namespace tam_tests
