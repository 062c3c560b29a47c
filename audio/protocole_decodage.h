// What the program and its decoder process say to each other over the socket that the program
// gives it as descriptor 3 (standard input and output stay free for whatever a library prints).
// Both sides are the same executable on the same machine: numbers travel in its own byte order.
//
//   decoder, once started:  'P' u32 VERSION_PROTOCOLE         ready
//                           'E' u32 n, n bytes               the mixer could not be opened; ends
//   program, for each file: 'D' u64 samples bound in bytes, u64 memory limit in bytes,
//                           u32 n, n bytes of the path
//   decoder, for each file: 'O' u64 frames, frames × 4 bytes of samples
//                           'E' u32 n, n bytes of the failure's message (UTF-8)
//
// The end of the program's side of the socket ends the decoder process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tam_audio {

// The only argument of the executable when it runs as the decoder process.
inline constexpr std::string_view ARG_DECODEUR = "--decodeur";

// Set in the decoder process's environment: a decoder process never starts another.
inline constexpr const char* VARIABLE_DECODEUR = "TAMBREL_DECODEUR";

inline constexpr int FD_DECODEUR = 3;
inline constexpr std::uint32_t VERSION_PROTOCOLE = 1;

inline constexpr char MSG_PRET = 'P';
inline constexpr char MSG_DEMANDE = 'D';
inline constexpr char MSG_SON = 'O';
inline constexpr char MSG_ERREUR = 'E';

// Longest path and longest message accepted; anything longer is a broken exchange.
inline constexpr std::uint32_t TAILLE_MAX_CHEMIN = 64 * 1024;
inline constexpr std::uint32_t TAILLE_MAX_MESSAGE = 4096;

// Writes all of `n` bytes to the socket; false when the other side has gone (never SIGPIPE).
bool envoyer_tout(int fd, const void* donnees, std::size_t n) noexcept;

// The failure of a file that passed the memory limit: "… plus de 2048 Mio de mémoire".
std::string texte_limite_memoire(std::uint64_t memoire);

// A field of a process's /proc status file, in bytes ("VmRSS", "VmHWM", "VmSize"); `processus`
// is a process number or "self". None when the file or the field cannot be read.
std::optional<std::uint64_t> memoire_processus(const std::string& processus, std::string_view champ);

} // namespace tam_audio
