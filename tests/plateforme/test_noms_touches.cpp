// The texts of the keyboard service: comparing key names, building a combination from the keys
// held together, and splitting a combination into the names to press.
#include "plateforme/noms_touches.h"

#include <gtest/gtest.h>

using namespace tam_plateforme;

TEST(NomsTouches, UneCombinaisonSuitLesReglesDeLaCapture) {
    struct Cas {
        std::vector<std::string> noms;
        std::string attendu;
    };
    const Cas cas[] = {
        {{"k", "ctrl"}, "ctrl+k"},
        {{"A", "shift"}, "shift+A"},
        {{"f1", "shift", "ctrl"}, "ctrl+shift+f1"},
        {{"windows", "shift", "alt", "ctrl", "a"}, "ctrl+alt+shift+windows+a"},
        {{"left ctrl", "right ctrl", "Page Up", "alt"}, "ctrl+alt+page up"},
        {{"+", "ctrl"}, "ctrl+plus"},
        {{"num +"}, "num plus"},
        {{"<", "alt"}, "alt+<"},
        {{"²"}, "²"},
        {{"alt gr", "€"}, "alt gr+€"},
        {{"é", "b", "a", "Z"}, "Z+a+b+é"},
        {{"ctrl"}, "ctrl"},
        {{"shift", "ctrl"}, "ctrl+shift"},
        {{"ESC"}, "esc"},
        {{"a", "a", "A"}, "A+a"},
        {{}, ""},
    };
    for (const Cas& c : cas) EXPECT_EQ(composer_combinaison(c.noms), c.attendu) << c.attendu;
}

TEST(NomsTouches, DeuxNomsDeLaMemeToucheSeComparentEgaux) {
    EXPECT_EQ(normaliser_nom("Left Ctrl"), "ctrl");
    EXPECT_EQ(normaliser_nom("right shift"), "shift");
    EXPECT_EQ(normaliser_nom("A"), "a");
    EXPECT_EQ(normaliser_nom("É"), "é");
    EXPECT_EQ(normaliser_nom("+"), "plus");
    EXPECT_EQ(normaliser_nom("Page Up"), "page up");
    // The arrow keys keep their names: only a side in front of another name is dropped.
    EXPECT_EQ(normaliser_nom("left"), "left");
    EXPECT_EQ(normaliser_nom("right"), "right");
}

TEST(NomsTouches, UneCombinaisonSeCoupeEnNomsDansSonOrdre) {
    EXPECT_EQ(noms_de_combinaison("ctrl+shift+A"), (std::vector<std::string>{"ctrl", "shift", "A"}));
    EXPECT_EQ(noms_de_combinaison(" ctrl + page up "), (std::vector<std::string>{"ctrl", "page up"}));
    EXPECT_EQ(noms_de_combinaison("ctrl++"), (std::vector<std::string>{"ctrl"}));
    EXPECT_TRUE(noms_de_combinaison("").empty());
    EXPECT_TRUE(noms_de_combinaison(" + ").empty());
}
