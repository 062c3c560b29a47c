// The manual order of a category: a tile dropped at a new place numbers the shown sounds in their
// new order and the hidden ones after them, and switches the sort to the user's order once; drops
// that name no place change nothing. And the steps of the tab strip's scrolling during a drag.
#include "tests/app/fixture_actions.h"

#include "library/constantes.h"

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// Five sounds of Alpha are shown and the three under Femme are hidden, so a drop can be checked on
// both groups. Starting from "az" lets a test see the switch to "perso".
class Ordre : public FixtureActions {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a.wav", "Alpha/b.wav", "Alpha/c.wav", "Alpha/d.wav", "Alpha/e.wav", "Alpha/Femme/y.wav",
                              "Alpha/Femme/z.wav", "Alpha/Femme/w.wav", "Beta/x.wav"})
            son(s);
        Reglages cfg = Reglages::object();
        // Under "az" these places do not show: e has 0 yet is listed last. The 2 puts z ahead of w
        // and y when the hidden sounds are numbered.
        cfg["meta"] = {{"Alpha/Femme/z.wav", {{"ordre", 2}}}, {"Alpha/e.wav", {{"ordre", 0}}}};
        cfg["tri"] = "az";
        cfg["genre"] = "H";
        ouvrir(cfg);
        f->choisir_vue("Alpha");
    }
    // Lists a category's sounds by place, hidden ones included. A sound without a place counts as
    // -1 and so comes before the numbered ones.
    std::vector<std::pair<std::string, std::int64_t>> ordres(const std::string& categorie = "Alpha") const {
        std::vector<std::pair<std::string, std::int64_t>> l;
        for (const auto& s : f->bib->par_cat.at(categorie))
            l.emplace_back(s->nom, s->ordre ? std::get<std::int64_t>(*s->ordre) : -1);
        std::sort(l.begin(), l.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
        return l;
    }
};

TEST_F(Ordre, LePremierDeCinqPoseALaFinNumeroteLesMontresPuisLesCaches) {
    ASSERT_EQ(montres(), (std::vector<std::string>{"Alpha/a.wav", "Alpha/b.wav", "Alpha/c.wav", "Alpha/d.wav", "Alpha/e.wav"}));
    // The index is a gap in the shown list, counted with the dragged tile still in it: gap 5 is
    // the end, so a lands at place 4 once it is taken out.
    f->ranger_son(QStringLiteral("Alpha/a.wav"), 5);
    // The hidden sounds: z with a place first, then those without one by name.
    EXPECT_EQ(ordres(), (std::vector<std::pair<std::string, std::int64_t>>{
                            {"b", 0}, {"c", 1}, {"d", 2}, {"e", 3}, {"a", 4}, {"z", 5}, {"w", 6}, {"y", 7}}));
    EXPECT_EQ(montres(), (std::vector<std::string>{"Alpha/b.wav", "Alpha/c.wav", "Alpha/d.wav", "Alpha/e.wav", "Alpha/a.wav"}));
    EXPECT_EQ(f->tri, "perso");
    EXPECT_EQ(f->cfg["tri"], "perso");
    EXPECT_EQ(f->combo_tri->currentData().toString(), QStringLiteral("perso"));
    EXPECT_EQ(lignes(t("ordre_active")), 1);
    EXPECT_TRUE(f->timer_save->isActive());

    f->ranger_son(QStringLiteral("Alpha/e.wav"), 0);
    EXPECT_EQ(montres().front(), "Alpha/e.wav");
    EXPECT_EQ(lignes(t("ordre_active")), 1) << "once, when the sort changes";
}

TEST_F(Ordre, UnDepotSurPlaceFixeLOrdreMontreSaufSousMonOrdre) {
    f->ranger_son(QStringLiteral("Alpha/c.wav"), 2);
    EXPECT_EQ(f->tri, "perso");
    EXPECT_EQ(ordres().front(), (std::pair<std::string, std::int64_t>{"a", 0}));
    const auto avant = ordres();
    // The first drop may leave the timer running; without this stop the check below could not tell
    // whether the second drop asked for a save.
    f->timer_save->stop();
    // Index 3 counts the dragged tile itself: the same place.
    f->ranger_son(QStringLiteral("Alpha/c.wav"), 3);
    EXPECT_EQ(ordres(), avant);
    EXPECT_FALSE(f->timer_save->isActive());
}

TEST_F(Ordre, UnDepotHorsDeSaCategorieOuDUnSonCacheNeChangeRien) {
    const auto avant = ordres();
    f->ranger_son(QStringLiteral("Beta/x.wav"), 0);
    f->ranger_son(QStringLiteral("Alpha/Femme/y.wav"), 0);
    f->ranger_son(QStringLiteral("Alpha/absent.wav"), 0);
    f->choisir_vue(std::string(tam_library::FAV));
    f->ranger_son(QStringLiteral("Alpha/a.wav"), 3);
    EXPECT_EQ(ordres(), avant);
    EXPECT_EQ(f->tri, "az");
}

TEST_F(Ordre, LesCachesSansPlaceSuiventLOrdreDeLaLangue) {
    for (const char* s : {"Gamma/a.wav", "Gamma/Femme/Zèbre.wav", "Gamma/Femme/Écho.wav", "Gamma/Femme/Œil.wav",
                          "Gamma/Femme/pomme.wav"})
        son(s);
    // These files were added after SetUp opened the window, so the library has to be scanned again
    // before Gamma can be chosen.
    f->apres_scan(f->bib->scanner(), true);
    f->choisir_vue("Gamma");
    ASSERT_EQ(montres(), (std::vector<std::string>{"Gamma/a.wav"}));
    f->ranger_son(QStringLiteral("Gamma/a.wav"), 0);
    // Plain byte order would give Zèbre, pomme, Écho, Œil.
    EXPECT_EQ(ordres("Gamma"), (std::vector<std::pair<std::string, std::int64_t>>{
                                   {"a", 0}, {"Écho", 1}, {"Œil", 2}, {"pomme", 3}, {"Zèbre", 4}}));
}

TEST(DefilementOnglets, LePasGranditVersLesBoutsEtSArreteHorsDeLaBande) {
    struct Cas {
        int x, y, attendu;
    };
    const int largeur = 600, hauteur = 50;
    // The values fit a zone of 70 pixels at each end and a step of a third of the depth,
    // truncated, but at least 4: x = 10 is 60 deep and gives -20, x = 531 is 1 deep and gives 4.
    // Up to 30 pixels above or below the strip still count.
    const std::vector<Cas> cas = {
        {10, 20, -20}, {65, 20, -4}, {0, 20, -23}, {-60, 20, -43}, {69, 20, -4}, {70, 20, 0}, {300, 20, 0},
        {530, 20, 0}, {531, 20, 4}, {590, 20, 20}, {700, 20, 56}, {10, -30, -20}, {10, 80, -20}, {10, -31, 0},
        {10, 81, 0}, {10, -40, 0},
    };
    for (const Cas& c : cas) EXPECT_EQ(tambrel::pas_defil_glisser(c.x, c.y, largeur, hauteur), c.attendu) << c.x << "," << c.y;
}

} // namespace
