// The context menu of a sound tile: its entries and their order, the wheel sub-menus with the
// sound's own slot ticked and held slots naming their sound, and what each chosen entry does;
// a dismissed menu changes nothing.
#include "tests/app/fixture_actions.h"

#include "library/constantes.h"

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// Gives the tests two sounds in one category, both already on the wheel, with that category on
// view. Tests that need another starting state change the sounds directly before they open the
// menu.
class MenuSon : public FixtureActions {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a.wav", "Alpha/b_b.wav"}) son(s);
        Reglages cfg = Reglages::object();
        // Wheel slots are numbered from 0 across pages of eight: 11 = 1 * 8 + 3 is the fourth slot
        // of page 2 (bottom right), and 0 is the top slot of page 1.
        cfg["meta"] = {{"Alpha/a.wav", {{"roue", 11}}}, {"Alpha/b_b.wav", {{"roue", 0}}}};
        ouvrir(cfg);
        f->choisir_vue("Alpha");
    }
    // Opens the menu of `cle`, looks at it with `regarder` and chooses what `choisir` gives.
    void ouvrir_menu(const std::string& cle, const std::function<QAction*(QMenu&)>& choisir) {
        // The callback has to be in place before menu_son runs, since it inspects the menu and
        // picks the entry while the menu is open. A null result means that nothing was chosen.
        page.menu = choisir;
        f->menu_son(f->bib->sons.trouver(cle));
    }
    // Looks exactly one level down, at the entries of each sub-menu, and joins page and slot as
    // "Page 2/...". It is therefore given the wheel menu, whose entries are the pages, and not the
    // top menu.
    static std::vector<QString> coches(QMenu& menu) {
        std::vector<QString> l;
        for (QAction* p : menu.actions())
            if (p->menu())
                for (QAction* a : p->menu()->actions())
                    if (a->isChecked()) l.push_back(p->text() + u'/' + a->text());
        return l;
    }
};

TEST_F(MenuSon, LaCaseDuSonEstCocheeEtNommeeEtRetirerDeLaRoueLaVide) {
    std::vector<QString> haut, pages, page2, cochees;
    // Texts are copied out while the menu is open, so the checks below do not depend on its
    // actions still existing.
    ouvrir_menu("Alpha/a.wav", [&](QMenu& m) {
        haut = textes(m);
        QMenu* roue = entree(m, {t("m_roue")})->menu();
        pages = textes(*roue);
        page2 = textes(*entree(m, {t("m_roue"), t("roue_page_btn", 2)})->menu());
        cochees = coches(*roue);
        return entree(m, {t("m_roue_retirer")});
    });
    EXPECT_EQ(haut, (std::vector<QString>{t("m_modifier"), t("m_fav"), t("m_pin"), t("m_roue"), t("m_roue_retirer"),
                                          QStringLiteral("-"), t("m_dossier"), t("m_suppr")}));
    EXPECT_EQ(pages, (std::vector<QString>{QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}));
    EXPECT_EQ(page2, (std::vector<QString>{t("case_haut"), t("case_haut_droite"), t("case_droite"),
                                           t("case_bas_droite") + QStringLiteral("  (a)"), t("case_bas"), t("case_bas_gauche"),
                                           t("case_gauche"), t("case_haut_gauche")}));
    // Comparing the whole list also proves that the slot held by b_b is not ticked: a tick marks
    // this sound's own slot, not an occupied one.
    EXPECT_EQ(cochees, std::vector<QString>{QStringLiteral("Page 2/") + t("case_bas_droite") + QStringLiteral("  (a)")});
    EXPECT_FALSE(f->bib->sons.trouver("Alpha/a.wav")->roue);
    EXPECT_EQ(messages(*f)[0], t("roue_log_retire"));
    EXPECT_TRUE(f->timer_save->isActive());
}

TEST_F(MenuSon, UneCasePriseParUnAutreSonLuiEstPriseEtLaCaseCocheeSeReprend) {
    // Without a slot of its own the sound gets no removal entry and no tick in any page.
    f->bib->sons.trouver("Alpha/a.wav")->roue.reset();
    std::vector<QString> haut, cochees;
    QString premiere;
    ouvrir_menu("Alpha/a.wav", [&](QMenu& m) {
        haut = textes(m);
        cochees = coches(*entree(m, {t("m_roue")})->menu());
        QAction* a = entree(m, {t("m_roue"), QStringLiteral("Page 1"), t("case_haut") + QStringLiteral("  (b_b)")});
        // If the entry is not found, the text stays empty and the null action dismisses the menu,
        // so the test fails on the comparison below instead of dereferencing null.
        premiere = a ? a->text() : QString();
        return a;
    });
    EXPECT_EQ(haut, (std::vector<QString>{t("m_modifier"), t("m_fav"), t("m_pin"), t("m_roue"), QStringLiteral("-"),
                                          t("m_dossier"), t("m_suppr")}));
    EXPECT_TRUE(cochees.empty());
    EXPECT_EQ(premiere, t("case_haut") + QStringLiteral("  (b_b)")) << "the name as stored, underscores kept";
    EXPECT_EQ(f->bib->sons.trouver("Alpha/a.wav")->roue, 0);
    // A slot holds one sound at a time: giving slot 0 to a.wav must clear it from b_b.wav, or both
    // would claim it.
    EXPECT_FALSE(f->bib->sons.trouver("Alpha/b_b.wav")->roue);
    EXPECT_EQ(messages(*f)[0], t("roue_log_place", "a", tambrel::Fenetre::nom_case_roue(0)));
    // The ticked slot chosen again: the same slot, logged once more.
    ouvrir_menu("Alpha/a.wav", [&](QMenu& m) { return entree(m, {t("m_roue"), QStringLiteral("Page 1"), t("case_haut") + "  (a)"}); });
    EXPECT_EQ(f->bib->sons.trouver("Alpha/a.wav")->roue, 0);
    EXPECT_EQ(lignes(t("roue_log_place", "a", tambrel::Fenetre::nom_case_roue(0))), 2);
}

TEST_F(MenuSon, FavoriEtEpingleSeBasculentEtLaVueSuit) {
    // The flag is set before the view is chosen, so that the favourites list is built with the
    // sound in it.
    f->bib->sons.trouver("Alpha/a.wav")->favori = true;
    f->choisir_vue(std::string(tam_library::FAV));
    ASSERT_EQ(montres(), std::vector<std::string>{"Alpha/a.wav"});
    QString texte;
    ouvrir_menu("Alpha/a.wav", [&](QMenu& m) {
        texte = textes(m)[1];
        return entree(m, {t("m_unfav")});
    });
    EXPECT_EQ(texte, t("m_unfav"));
    EXPECT_FALSE(f->bib->sons.trouver("Alpha/a.wav")->favori);
    // The view was not chosen again, so the menu action itself has to refresh the list.
    EXPECT_TRUE(montres().empty());
    EXPECT_TRUE(f->timer_save->isActive());

    f->choisir_vue("Alpha");
    ouvrir_menu("Alpha/b_b.wav", [&](QMenu& m) { return entree(m, {t("m_pin")}); });
    EXPECT_TRUE(f->bib->sons.trouver("Alpha/b_b.wav")->epingle);
    // Pinning moves the sound ahead of a.wav in its category, again without choosing the view
    // anew.
    EXPECT_EQ(montres().front(), "Alpha/b_b.wav");
    ouvrir_menu("Alpha/b_b.wav", [&](QMenu& m) { return entree(m, {t("m_unpin")}); });
    EXPECT_FALSE(f->bib->sons.trouver("Alpha/b_b.wav")->epingle);
}

TEST_F(MenuSon, UnMenuFermeNeChangeRienEtModifierOuSupprimerOuvrentLeurDialogue) {
    // Both states are taken before any menu opens: the journal length is compared after the
    // dismissed menu, the metadata after all three menus.
    const std::size_t lignes_avant = f->journal.size();
    const Reglages meta_avant = f->bib->meta();
    ouvrir_menu("Alpha/a.wav", [](QMenu&) { return nullptr; });
    EXPECT_EQ(f->journal.size(), lignes_avant);
    EXPECT_FALSE(f->timer_save->isActive());
    EXPECT_EQ(f->bib->sons.trouver("Alpha/a.wav")->roue, 11);

    ouvrir_menu("Alpha/a.wav", [](QMenu& m) { return entree(m, {t("m_modifier")}); });
    ouvrir_menu("Alpha/a.wav", [](QMenu& m) { return entree(m, {t("m_suppr")}); });
    // The order shows that each dialog follows its own menu and that the dismissed first menu
    // opened nothing.
    EXPECT_EQ(page.ouverts, (std::vector<std::string>{"menu", "menu", "editeur", "menu", "question"}));
    EXPECT_EQ(page.questions, std::vector<QString>{t("supprimer_q", "a")});
    // Opening the editor and asking the deletion question leave the metadata as it was.
    EXPECT_EQ(f->bib->meta(), meta_avant);
}

} // namespace
