// Test support: a corpus of broken sound files made at test time, the kind users really have
// (half-downloaded, renamed, with damaged headers). Good files of the four formats are made by sox
// and lame, then a seeded mutator truncates them, flips bits, writes extreme values into header
// fields, swaps or repeats blocks, or puts one format's bytes under another's name. The same seed
// always gives the same corpus.
#pragma once

#include "fichiers_son.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tam_tests {

struct FichierMute {
    std::filesystem::path chemin;
    std::string mutation;  // what was done, for the failure messages
};

class CorpusMute {
public:
    // Makes the good files in `dossier`.
    explicit CorpusMute(const std::filesystem::path& dossier) : dossier_(dossier) {
        const auto d = [&](const char* nom) { return q(dossier_ / nom); };
        outil("sox -n -r 44100 -c 2 -b 16 " + d("stereo.wav") + " synth 0.6 sine 440 sine 660 vol 0.5");
        outil("sox -n -r 8000 -c 1 -b 8 -e unsigned-integer " + d("mono8.wav") + " synth 0.5 square 300 vol 0.5");
        outil("sox -n -r 96000 -c 2 -b 24 " + d("hd.wav") + " synth 0.3 sine 1000 vol 0.5");
        outil("sox " + d("stereo.wav") + " " + d("stereo.flac"));
        outil("sox " + d("mono8.wav") + " -b 16 " + d("mono.flac"));
        outil("sox " + d("stereo.wav") + " " + d("stereo.ogg"));
        outil("sox " + d("mono8.wav") + " " + d("mono.ogg"));
        outil("lame --quiet " + d("stereo.wav") + " " + d("stereo.mp3"));
        outil("lame --quiet -b 32 " + d("mono8.wav") + " " + d("mono.mp3"));
        for (const char* nom : {"stereo.wav", "mono8.wav", "hd.wav", "stereo.flac", "mono.flac", "stereo.ogg", "mono.ogg",
                                "stereo.mp3", "mono.mp3"}) {
            bons_.push_back(dossier_ / nom);
            contenus_.push_back(lire_fichier(dossier_ / nom));
        }
    }

    const std::vector<std::filesystem::path>& bons() const { return bons_; }

    // `nombre` broken files, written in `dossier` under the extension of the good file each comes
    // from.
    std::vector<FichierMute> muter(std::size_t nombre, std::uint32_t graine) {
        std::mt19937 alea(graine);
        std::vector<FichierMute> corpus;
        for (std::size_t i = 0; i < nombre; ++i) {
            const std::size_t source = i % contenus_.size();
            std::string octets = contenus_[source];
            std::string mutation;
            // One mutation, sometimes two on top of each other.
            const int fois = entier(alea, 0, 3) == 0 ? 2 : 1;
            for (int k = 0; k < fois; ++k) mutation += (k ? " + " : "") + muter_une(octets, alea);
            const auto chemin = dossier_ / ("m" + std::to_string(i) + "_" + bons_[source].filename().string());
            ecrire_fichier(chemin, octets);
            corpus.push_back({chemin, bons_[source].filename().string() + ": " + mutation});
        }
        return corpus;
    }

private:
    static std::size_t entier(std::mt19937& alea, std::size_t min, std::size_t max) {
        return std::uniform_int_distribution<std::size_t>(min, max)(alea);
    }

    std::string muter_une(std::string& o, std::mt19937& alea) {
        if (o.empty()) o.assign(1, '\0');
        const std::size_t n = o.size();
        switch (entier(alea, 0, 8)) {
        case 0: {
            const std::size_t garde = entier(alea, 0, n - 1);
            o.resize(garde);
            return "coupé à " + std::to_string(garde);
        }
        case 1: {
            const std::size_t bits = entier(alea, 1, 16);
            for (std::size_t b = 0; b < bits; ++b) o[entier(alea, 0, n - 1)] ^= static_cast<char>(1 << entier(alea, 0, 7));
            return std::to_string(bits) + " bits inversés";
        }
        case 2: {
            // The headers sit in the first bytes of every format.
            const std::size_t bits = entier(alea, 1, 4);
            for (std::size_t b = 0; b < bits; ++b)
                o[entier(alea, 0, std::min<std::size_t>(n, 64) - 1)] ^= static_cast<char>(1 << entier(alea, 0, 7));
            return std::to_string(bits) + " bits d'en-tête inversés";
        }
        case 3: {
            static const std::uint32_t EXTREMES[] = {0, 1, 2, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 48000};
            std::uint32_t v = EXTREMES[entier(alea, 0, std::size(EXTREMES) - 1)];
            if (entier(alea, 0, 3) == 0) v = static_cast<std::uint32_t>(alea());
            const std::size_t largeur = entier(alea, 0, 1) ? 4 : 2;
            const std::size_t position = entier(alea, 0, std::min<std::size_t>(n, 128) - 1);
            for (std::size_t k = 0; k < largeur && position + k < n; ++k) o[position + k] = static_cast<char>(v >> (8 * k));
            return "champ " + std::to_string(position) + " = " + std::to_string(v);
        }
        case 4: {
            const std::size_t taille = std::min(n / 2, entier(alea, 16, 4096));
            if (taille == 0) return "rien";
            const std::size_t a = entier(alea, 0, n - 2 * taille), b = entier(alea, a + taille, n - taille);
            std::swap_ranges(o.begin() + static_cast<std::ptrdiff_t>(a), o.begin() + static_cast<std::ptrdiff_t>(a + taille),
                             o.begin() + static_cast<std::ptrdiff_t>(b));
            return "blocs " + std::to_string(a) + " et " + std::to_string(b) + " échangés";
        }
        case 5: {
            // Another format's bytes under this name, whole or in part.
            const std::string& autre = contenus_[entier(alea, 0, contenus_.size() - 1)];
            o = autre.substr(0, entier(alea, 1, autre.size()));
            return "contenu d'un autre fichier";
        }
        case 6: {
            const std::size_t taille = entier(alea, 1, std::min<std::size_t>(n, 8192));
            const std::size_t de = entier(alea, 0, n - taille);
            o.insert(entier(alea, 0, n), o.substr(de, taille));
            return "bloc de " + std::to_string(taille) + " répété";
        }
        case 8:
            return changer_champ_connu(o, alea);
        default: {
            const std::size_t de = entier(alea, 0, n - 1);
            const std::size_t taille = entier(alea, 1, n - de);
            o.erase(de, taille);
            return std::to_string(taille) + " octets retirés en " + std::to_string(de);
        }
        }
    }

    // One field of the stream description that each format keeps in its first bytes: channels,
    // rate, sample size, sizes. Files that are not of a known format change one of their first
    // four bytes (an MP3 frame header).
    static std::string changer_champ_connu(std::string& o, std::mt19937& alea) {
        const auto ecrire = [&o](std::size_t position, std::size_t largeur, std::uint32_t v) {
            for (std::size_t k = 0; k < largeur && position + k < o.size(); ++k) o[position + k] = static_cast<char>(v >> (8 * k));
        };
        static const std::uint32_t VALEURS[] = {0, 1, 3, 7, 8, 255, 65535, 0xFFFFFFFFu, 0x7FFFFFFFu};
        const std::uint32_t v = VALEURS[entier(alea, 0, std::size(VALEURS) - 1)];
        if (o.starts_with("RIFF") && o.size() >= 44) {
            // channels, rate, bytes a second, block size, sample size, data size
            static const std::pair<std::size_t, std::size_t> CHAMPS[] = {{22, 2}, {24, 4}, {28, 4}, {32, 2}, {34, 2}, {40, 4}};
            const auto [position, largeur] = CHAMPS[entier(alea, 0, std::size(CHAMPS) - 1)];
            ecrire(position, largeur, v);
            return "champ WAV " + std::to_string(position) + " = " + std::to_string(v);
        }
        if (o.starts_with("fLaC") && o.size() >= 42) {
            unsigned char* b = reinterpret_cast<unsigned char*>(o.data());
            switch (entier(alea, 0, 3)) {
            case 0:  // the sample rate (20 bits)
                b[18] = static_cast<unsigned char>(v >> 12), b[19] = static_cast<unsigned char>(v >> 4);
                b[20] = static_cast<unsigned char>((b[20] & 0x0F) | ((v & 0xF) << 4));
                return "fréquence FLAC " + std::to_string(v & 0xFFFFF);
            case 1:  // the channels minus one (3 bits)
                b[20] = static_cast<unsigned char>((b[20] & ~0x0E) | ((v & 7) << 1));
                return "canaux FLAC " + std::to_string((v & 7) + 1);
            case 2:  // the sample size minus one (5 bits)
                b[20] = static_cast<unsigned char>((b[20] & ~1) | ((v >> 4) & 1)), b[21] = static_cast<unsigned char>((b[21] & 0x0F) | ((v & 0xF) << 4));
                return "taille d'échantillon FLAC " + std::to_string((v & 31) + 1);
            default:  // the sample count (36 bits, low 32 written)
                ecrire(22, 4, v);
                return "nombre d'échantillons FLAC";
            }
        }
        if (o.starts_with("OggS") && o.size() >= 44) {
            // In the first packet: the channels (byte 39) and the rate (bytes 40 to 43).
            if (entier(alea, 0, 1)) ecrire(39, 1, v);
            else ecrire(40, 4, v);
            return "champ Vorbis = " + std::to_string(v);
        }
        o[entier(alea, 0, std::min<std::size_t>(o.size(), 4) - 1)] ^= static_cast<char>(1 << entier(alea, 0, 7));
        return "en-tête de trame inversé";
    }

    std::filesystem::path dossier_;
    std::vector<std::filesystem::path> bons_;
    std::vector<std::string> contenus_;
};

} // namespace tam_tests
