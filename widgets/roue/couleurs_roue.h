// The colours of the sound wheel, as RGB triples with their names: the neon ring's stops, the
// wheel's light violet highlight, its dark discs, its texts, the overlay's band and pointer. The
// wheel painter, the overlay and the editor read them here; no wheel painter writes a colour of
// its own.
#pragma once

#include "widgets/etat.h"

#include <array>

namespace tam_widgets {

// The neon ring: positions of a conical gradient that starts at the top and turns counter-clockwise.
struct ArretNeon {
    double position;
    Rgb couleur;
};
inline constexpr Rgb ROSE_NEON = {255, 70, 160};
inline constexpr Rgb VIOLET_NEON = {139, 92, 246};
inline constexpr Rgb BLEU_NEON = {60, 160, 255};
inline constexpr Rgb ORANGE_NEON = {255, 140, 50};
inline constexpr std::array<ArretNeon, 5> NEON = {{
    {0.0, ROSE_NEON},    // top
    {0.25, VIOLET_NEON}, // left
    {0.5, BLEU_NEON},    // bottom
    {0.75, ORANGE_NEON}, // right
    {1.0, ROSE_NEON},
}};

// The light violet of everything the wheel highlights: an aimed slot, a drop target, empty slots.
inline constexpr Rgb VIOLET_ROUE = {167, 139, 250};
inline constexpr Rgb BLANC_ROUE = {255, 255, 255};
inline constexpr Rgb NOIR_ROUE = {0, 0, 0};

// The dark disc under the slots (inside, rim) and the centre disc (lit top, bottom).
inline constexpr Rgb FOND_ROUE_CENTRE = {28, 24, 56};
inline constexpr Rgb FOND_ROUE_BORD = {12, 11, 28};
inline constexpr Rgb DISQUE_HAUT = {52, 36, 112};
inline constexpr Rgb DISQUE_BAS = {12, 10, 30};

// Texts and marks of the slots and of the centre.
inline constexpr Rgb NOM_CASE = {232, 234, 250};
inline constexpr Rgb PLUS_CASE = {120, 125, 170};
inline constexpr Rgb BORD_VIDE = {130, 135, 185};
inline constexpr Rgb INDICE_CASE = {150, 155, 195};
inline constexpr Rgb SOUS_TITRE_ROUE = {185, 180, 230};

// The overlay's band (pink, violet, blue along it) and its pointer's outline.
inline constexpr std::array<ArretNeon, 3> BANDEAU = {{{0.0, ROSE_NEON}, {0.5, VIOLET_NEON}, {1.0, BLEU_NEON}}};
inline constexpr Rgb CONTOUR_CURSEUR = {10, 8, 20};

} // namespace tam_widgets
