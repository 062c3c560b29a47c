// The split form of key combination texts.
#include "system/decouper.h"

#include <gtest/gtest.h>

using tam_touches::Decoupage;
using tam_touches::decouper;

// Checks decouper against a table of texts: the last key becomes the main one and those before it
// are the held ones.
TEST(Decouper, LaDerniereToucheEstLaPrincipaleLesAutresSontTenues) {
    struct Cas {
        std::optional<std::string> combo;
        Decoupage attendu;
    };
    // Spaces around a key go but those inside "page up" stay, and case is lowered even for É.
    // Empty pieces are dropped, so "ctrl++" leaves ctrl as the main key and "+" leaves none. A
    // repeated held key is kept once.
    const Cas cas[] = {
        {"ctrl+shift+f1", {"f1", {"ctrl", "shift"}}},
        {" Shift + CTRL +F1 ", {"f1", {"ctrl", "shift"}}},
        {"shift+A", {"a", {"shift"}}},
        {"²", {"²", {}}},
        {"page up", {"page up", {}}},
        {"ctrl+alt+page up", {"page up", {"alt", "ctrl"}}},
        {"alt+<", {"<", {"alt"}}},
        {"ctrl+ctrl+a", {"a", {"ctrl"}}},
        {"a+ctrl", {"ctrl", {"a"}}},
        {"ctrl+shift", {"shift", {"ctrl"}}},
        {"ctrl", {"ctrl", {}}},
        {"a+a", {"a", {"a"}}},
        {"ctrl++", {"ctrl", {}}},
        {"ctrl+plus", {"plus", {"ctrl"}}},
        {"Shift+É", {"é", {"shift"}}},
        {"+", {std::nullopt, {}}},
        {" + ", {std::nullopt, {}}},
        {"", {std::nullopt, {}}},
        {std::nullopt, {std::nullopt, {}}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(decouper(c.combo), c.attendu) << c.combo.value_or("(aucune)");
    }
}
