// The choice of Qt's windowing platform: XWayland on a Wayland desktop that has it, unless the
// user chose a platform.
#include "plateforme/session.h"

#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace tam_plateforme;

// Checks a decision taken from environment variables and command-line arguments, then its effect
// on the real environment. The table-driven case gives plateforme_qt a lookup function over a map,
// so no row touches the variables of the process, and compares the optional platform name that
// comes back. The second case sets real variables through Variable objects, calls
// choisir_plateforme_qt and reads the result with getenv.
TEST(Session, UneSessionWaylandDemarreSurXWaylandSaufChoixDeLUtilisateur) {
    using Env = std::map<std::string, std::string>;
    struct Cas {
        const char* nom;
        Env env;
        std::vector<const char*> argv;
        std::optional<std::string> attendu;
    };
    const Env wayland = {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}};
    // The environment is taken by value, so each row edits its own copy and `wayland` stays the
    // shared starting point.
    const auto avec = [&](Env e, const char* nom, const char* valeur) {
        e[nom] = valeur;
        return e;
    };
    const auto sans = [&](Env e, const char* nom) {
        e.erase(nom);
        return e;
    };
    const Cas cas[] = {
        {"wayland et xwayland", wayland, {}, "xcb"},
        {"wayland sans type de session", sans(wayland, "XDG_SESSION_TYPE"), {}, "xcb"},
        {"type wayland sans WAYLAND_DISPLAY", sans(wayland, "WAYLAND_DISPLAY"), {}, "xcb"},
        {"pas de serveur X", sans(wayland, "DISPLAY"), {}, std::nullopt},
        {"DISPLAY vide", avec(wayland, "DISPLAY", ""), {}, std::nullopt},
        {"choix par la variable", avec(wayland, "QT_QPA_PLATFORM", "wayland"), {}, std::nullopt},
        {"variable vide", avec(wayland, "QT_QPA_PLATFORM", ""), {}, "xcb"},
        {"option -platform", wayland, {"-platform", "wayland"}, std::nullopt},
        {"option --platform", wayland, {"--demarrage", "--platform", "offscreen"}, std::nullopt},
        {"option -platform=", wayland, {"-platform=wayland"}, std::nullopt},
        {"autre option", wayland, {"--demarrage"}, "xcb"},
        {"session X11", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}, std::nullopt},
        {"rien", {}, {}, std::nullopt},
    };
    for (const Cas& c : cas) {
        // The program name fills argv[0], as in a real command line, so the row {"-platform",
        // "wayland"} gives an argc of 3.
        std::vector<const char*> argv = {"tambrel"};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        // A missing variable and an empty one stay distinct: the row with DISPLAY set to "" yields
        // an empty string, not nullopt.
        const auto variable = [&](const char* nom) -> std::optional<std::string> {
            const auto it = c.env.find(nom);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(plateforme_qt(variable, static_cast<int>(argv.size()), argv.data()), c.attendu) << c.nom;
    }
}

TEST(Session, LeChoixSEcritDansLEnvironnementDuProcessus) {
    tam_tests::Variable qpa("QT_QPA_PLATFORM", std::nullopt);
    tam_tests::Variable wayland("WAYLAND_DISPLAY", "wayland-0");
    tam_tests::Variable display("DISPLAY", ":5");
    const char* argv[] = {"tambrel"};
    choisir_plateforme_qt(1, argv);
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
    // A platform already named is never replaced.
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    // WAYLAND_DISPLAY and DISPLAY still hold the values that gave xcb above, so only the name
    // already present can change the outcome.
    choisir_plateforme_qt(1, argv);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
}
