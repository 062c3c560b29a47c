// The JSON documents of the system's files: the reader's limit on nesting, the order of members and
// a member given twice, integers beyond 64 bits, what is no document, and the writer's two forms.
#include "config/document_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tam_config;

namespace {

// `n` arrays, or `n` objects each holding the next under "a", around a 0.
std::string imbrique(std::size_t n, bool objets) {
    std::string texte;
    for (std::size_t i = 0; i < n; ++i) texte += objets ? "{\"a\": " : "[";
    texte += "0";
    for (std::size_t i = 0; i < n; ++i) texte += objets ? '}' : ']';
    return texte;
}

} // namespace

TEST(DocumentJson, UneImbricationPlusProfondeQueLaLimiteEstRefusee) {
    struct Cas {
        std::size_t profondeur;
        bool lu;
    };
    const Cas cas[] = {{1, true}, {PROFONDEUR_MAX, true}, {PROFONDEUR_MAX + 1, false}, {100000, false}};
    for (const bool objets : {false, true}) {
        for (const Cas& c : cas) {
            const std::optional<Reglages> lu = lire_document_json(imbrique(c.profondeur, objets));
            EXPECT_EQ(lu.has_value(), c.lu) << c.profondeur << (objets ? " objets" : " listes");
            if (!lu) continue;
            const Reglages* v = &*lu;
            for (std::size_t i = 0; i < c.profondeur; ++i) v = objets ? &v->at("a") : &v->at(0);
            EXPECT_EQ(*v, 0);
        }
    }
    // The limit counts the open containers, whatever their kind.
    const auto melange = [](std::size_t listes, std::size_t objets) {
        const std::string interieur = imbrique(objets, true);
        return std::string(listes, '[') + interieur + std::string(listes, ']');
    };
    EXPECT_TRUE(lire_document_json(melange(PROFONDEUR_MAX / 2, PROFONDEUR_MAX / 2)).has_value());
    EXPECT_FALSE(lire_document_json(melange(PROFONDEUR_MAX / 2, PROFONDEUR_MAX / 2 + 1)).has_value());
}

TEST(DocumentJson, LesMembresGardentLeurOrdreEtUnMembreRepeteSaPremierePlace) {
    // Small objects are searched in order, large ones through their index: both alike.
    for (const std::size_t n : {3u, 8u, 9u, 2000u}) {
        std::vector<std::string> noms;
        for (std::size_t i = 0; i < n; ++i) noms.push_back("n" + std::to_string((i * 7919) % n));
        std::string texte = "{";
        for (std::size_t i = 0; i < n; ++i) texte += "\"" + noms[i] + "\": " + std::to_string(i) + ", ";
        texte += "\"" + noms[1] + "\": \"dernier\", \"" + noms[n - 1] + "\": {\"x\": [1, 2]}}";
        const std::optional<Reglages> lu = lire_document_json(texte);
        ASSERT_TRUE(lu) << n;
        ASSERT_EQ(lu->size(), n);
        std::vector<std::string> ordre;
        for (const auto& [cle, valeur] : lu->items()) ordre.push_back(cle);
        EXPECT_EQ(ordre, noms) << n;
        EXPECT_EQ(lu->at(noms[0]), 0);
        EXPECT_EQ(lu->at(noms[1]), "dernier");
        EXPECT_EQ(lu->at(noms[n - 1]), (Reglages{{"x", {1, 2}}}));
    }
}

TEST(DocumentJson, UnEntierAuDelaDe64BitsGardeSesChiffres) {
    struct Cas {
        const char* ecrit;
        const char* relu;  // as written back
        double reel;
    };
    const Cas cas[] = {
        {"18446744073709551616", "18446744073709551616", 18446744073709551616.0},
        {"100000000000000000000000000000", "100000000000000000000000000000", 1e29},
        {"-9223372036854775809", "-9223372036854775809", -9223372036854775809.0},
        {"-100000000000000000000000000000", "-100000000000000000000000000000", -1e29},
        // The library's own kinds stay as they were.
        {"18446744073709551615", "18446744073709551615", 18446744073709551615.0},
        {"-9223372036854775808", "-9223372036854775808", -9223372036854775808.0},
        {"1e29", "1e+29", 1e29},
        {"2.50", "2.5", 2.5},
        {"-0", "0", 0.0},
    };
    for (const Cas& c : cas) {
        const std::optional<Reglages> lu = lire_document_json(std::string("{\"n\": [") + c.ecrit + "]}");
        ASSERT_TRUE(lu) << c.ecrit;
        EXPECT_EQ(texte_json_ligne(*lu), std::string("{\"n\":[") + c.relu + "]}");
        EXPECT_EQ(texte_json(*lu), std::string("{\n \"n\": [\n  ") + c.relu + "\n ]\n}");
        EXPECT_EQ(reel_fini(lu->at("n").at(0)), c.reel) << c.ecrit;
        // Read as an integer of the settings, such a value has another kind.
        EXPECT_EQ(lire<int>(Reglages{{"k", lu->at("n").at(0)}}, "k", 7), std::string(c.ecrit) == "-0" ? 0 : 7)
            << c.ecrit;
    }
}

TEST(DocumentJson, CeQuiNEstPasUnSeulDocumentEstRefuse) {
    for (const std::string texte : {"", " ", "{", "{\"a\": 1} x", "{\"a\": 1}{}", "[1,]", "{'a': 1}", "\"\xff\"",
                                    "[1e400]", "[-1e400]", "nul", "{\"a\" 1}"}) {
        EXPECT_FALSE(lire_document_json(texte).has_value()) << texte;
    }
    // Any JSON value is a document, white space around it included.
    EXPECT_EQ(lire_document_json(" [1, \"é\"]\n"), Reglages::array({1, "é"}));
    EXPECT_EQ(lire_document_json("null"), Reglages());
}

TEST(DocumentJson, LeTexteEstLaFormeDeLaBibliothequeJson) {
    Reglages v = Reglages::object();
    v["texte"] = "é²\"\\/\b\f\n\r\t\x01\x1f\x7f fin";
    v["pas utf-8 \xff"] = "a\xc3(b\xe2\x82";
    v["nombres"] = Reglages::array({0, -1, 1.0, 0.1, 1e-7, 1e300, 123456789012345678ULL, -922337203685477580LL});
    v["vides"] = Reglages::array({Reglages::object(), Reglages::array(), "", nullptr, true, false});
    v["o"] = Reglages::object({{"p", Reglages::object({{"q", Reglages::array({Reglages::array({1})})}})}});
    EXPECT_EQ(texte_json(v), v.dump(1, ' ', false, Reglages::error_handler_t::replace));
    EXPECT_EQ(texte_json_ligne(v), v.dump(-1, ' ', false, Reglages::error_handler_t::replace));
    // What is written reads back as the same value, except for the text that was not UTF-8.
    v.erase("pas utf-8 \xff");
    EXPECT_EQ(lire_document_json(texte_json(v)), v);
}
