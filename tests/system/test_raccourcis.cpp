// Global hotkeys over a keyboard service of the test's own, with a clock the test sets: which
// combinations fire, the repeat guard, hooking failures, and the lock while callbacks run.
#include "config/erreur.h"
#include "plateforme/noms_touches.h"
#include "system/raccourcis.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace tam_touches;
using tam_plateforme::Crochet;
using tam_plateforme::EvenementTouche;
using tam_plateforme::RappelTouche;
using namespace std::chrono_literals;

namespace {

// A keyboard service whose keys the test presses: the callbacks run on the caller's thread, outside
// the service's lock, as the real service runs them on its event thread.
class FauxClavier final : public tam_plateforme::Clavier {
public:
    // Names are looked up here after normaliser_nom, so hooking or querying a name missing from
    // the set, such as "inconnue", throws.
    std::set<std::string> connues{"a", "b", "c", "f5", "ctrl", "shift", "alt", "z"};
    std::set<std::string> relache_refusee;  // keys whose release hook fails
    // Filled only by tenir: presser and lacher send events without changing what enfonce answers.
    std::set<std::string> enfoncees;
    // Counts successful press and release hooks alike, so one fully hooked key adds 2.
    int crochetages = 0;
    int retraits = 0;

    Crochet crocheter_appui(std::string_view nom, RappelTouche rappel) override { return crocheter(nom, true, std::move(rappel)); }
    Crochet crocheter_relache(std::string_view nom, RappelTouche rappel) override {
        // The name is compared as given, before normalising. Since only the release hook throws, a
        // test can fail a key that already has its press hook.
        if (relache_refusee.contains(std::string(nom))) throw tam_config::Erreur("relâchement refusé");
        return crocheter(nom, false, std::move(rappel));
    }
    void retirer(Crochet crochet) override {
        std::lock_guard<std::mutex> v(verrou_);
        // erase returns 0 for an unknown handle, so only hooks that really existed are counted;
        // tout_retirer leaves the count alone.
        retraits += static_cast<int>(crochets_.erase(crochet));
    }
    void tout_retirer() override {
        std::lock_guard<std::mutex> v(verrou_);
        crochets_.clear();
    }
    bool enfonce(std::string_view nom) override {
        const std::string n = tam_plateforme::normaliser_nom(nom);
        if (!connues.contains(n)) throw tam_config::Erreur("touche inconnue : " + n);
        std::lock_guard<std::mutex> v(verrou_);
        return enfoncees.contains(n);
    }
    std::optional<std::string> lire_combinaison(std::stop_token) override { return std::nullopt; }
    void appuyer(std::string_view) override {}
    void relacher(std::string_view) override {}

    void presser(const std::string& nom) { evenement(nom, true); }
    void lacher(const std::string& nom) { evenement(nom, false); }
    // Sets the state that enfonce reports without sending an event, so a modifier can be held
    // without triggering a combination of its own.
    void tenir(const std::string& nom, bool oui) {
        std::lock_guard<std::mutex> v(verrou_);
        if (oui) enfoncees.insert(nom);
        else enfoncees.erase(nom);
    }
    // The hooked names, one per hook.
    std::multiset<std::string> crochets() {
        std::lock_guard<std::mutex> v(verrou_);
        // A multiset keeps duplicates, so a key hooked twice would show up as two equal entries.
        std::multiset<std::string> noms;
        for (const auto& [h, c] : crochets_) noms.insert(c.nom + (c.appui ? " appui" : " relache"));
        return noms;
    }

private:
    struct Entree {
        std::string nom;
        bool appui;
        RappelTouche rappel;
    };

    Crochet crocheter(std::string_view nom, bool appui, RappelTouche rappel) {
        const std::string n = tam_plateforme::normaliser_nom(nom);
        if (!connues.contains(n)) throw tam_config::Erreur("touche inconnue : " + n);
        std::lock_guard<std::mutex> v(verrou_);
        ++crochetages;
        crochets_[prochain_] = {n, appui, std::move(rappel)};
        // Handles start at 1 and are not reused, so removing an old handle a second time cannot
        // hit a newer hook.
        return prochain_++;
    }

    void evenement(const std::string& nom, bool appui) {
        // The matching callbacks are copied under the lock and called after it is released. A
        // callback may therefore hook or remove keys, which would deadlock on the non-recursive
        // mutex otherwise. A hook removed after the copy still gets this one event.
        std::vector<RappelTouche> rappels;
        {
            std::lock_guard<std::mutex> v(verrou_);
            for (const auto& [h, c] : crochets_) {
                if (c.nom == nom && c.appui == appui) rappels.push_back(c.rappel);
            }
        }
        for (const RappelTouche& r : rappels) r(EvenementTouche{nom, appui});
    }

    std::mutex verrou_;
    std::map<Crochet, Entree> crochets_;
    Crochet prochain_ = 1;
};

// The callbacks' calls, in order.
struct Appels {
    std::mutex verrou;
    std::vector<std::string> liste;

    RappelRaccourci rappel(std::string nom) {
        // The callback keeps a pointer to this object, so the object must outlive every group that
        // holds the callback. The name is copied into it.
        return [this, nom] {
            std::lock_guard<std::mutex> v(verrou);
            liste.push_back(nom);
        };
    }
    std::vector<std::string> prendre() {
        std::lock_guard<std::mutex> v(verrou);
        // Reading empties the list, so each check sees only the calls made since the previous one.
        return std::exchange(liste, {});
    }
};

class RaccourcisTest : public ::testing::Test {
protected:
    FauxClavier kb;
    double maintenant = 100.0;
    Appels appels;
    // Declared last because it uses the members above: it is built after them and destroyed before
    // them.
    Raccourcis raccourcis{kb, [this] { return maintenant; }};

    // A tap of the key, well after the previous one.
    std::vector<std::string> taper(const std::string& touche) {
        // 5 seconds is well beyond the 1.1 s repeat delay, so the guard cannot swallow a tap made
        // through this helper.
        maintenant += 5.0;
        kb.presser(touche);
        kb.lacher(touche);
        return appels.prendre();
    }
};

using Liste = std::vector<std::string>;

} // namespace

// Among the combinations whose modifiers are all held, the ones with the most modifiers win,
// across groups. With ctrl and shift held, all five "a" combinations match, and "ctrl+shift+a"
// wins with two modifiers against one or none. With ctrl alone, "ctrl+a" and "Ctrl + A" tie at one
// and both fire, in the order their groups were defined. A held key that no combination asks for,
// such as z or alt, does not prevent a match.
TEST_F(RaccourcisTest, LesCombinaisonsAuxPlusDeModificateursTenusGagnentEtLesEgalitesDeclenchentToutes) {
    EXPECT_TRUE(raccourcis.definir("sons", {{"a", appels.rappel("a")}, {"ctrl+a", appels.rappel("ctrl+a")}, {"shift+a", appels.rappel("shift+a")}}).empty());
    EXPECT_TRUE(raccourcis.definir("navigation", {{"Ctrl + A", appels.rappel("Ctrl + A")}, {"ctrl+shift+a", appels.rappel("ctrl+shift+a")}, {"ctrl+b", appels.rappel("ctrl+b")}}).empty());
    struct Cas {
        std::set<std::string> tenues;
        Liste attendus;
    };
    const Cas cas[] = {
        {{}, {"a"}},
        {{"z"}, {"a"}},
        {{"shift"}, {"shift+a"}},
        {{"shift", "z"}, {"shift+a"}},
        {{"ctrl"}, {"ctrl+a", "Ctrl + A"}},
        {{"ctrl", "shift"}, {"ctrl+shift+a"}},
        {{"alt"}, {"a"}},
    };
    for (const Cas& c : cas) {
        for (const std::string& t : c.tenues) kb.tenir(t, true);
        EXPECT_EQ(taper("a"), c.attendus) << ::testing::PrintToString(c.tenues);
        // Every key is let go again, so the next row starts with nothing held.
        for (const std::string& t : c.tenues) kb.tenir(t, false);
    }
    // "ctrl+b" is the only combination on b, and ctrl is no longer held.
    EXPECT_EQ(taper("b"), Liste{});
}

// The last name of a combination is the key that triggers it, even when it is a modifier. The
// names before it must be held: shift fires "ctrl+shift" while ctrl is down and nothing once ctrl
// is up.
TEST_F(RaccourcisTest, UnModificateurSeulOuDeuxModificateursSeDeclenchentParLeurDerniereTouche) {
    raccourcis.definir("sons", {{"ctrl", appels.rappel("ctrl")}, {"ctrl+shift", appels.rappel("ctrl+shift")}});
    EXPECT_EQ(taper("ctrl"), Liste{"ctrl"});
    kb.tenir("ctrl", true);
    EXPECT_EQ(taper("shift"), Liste{"ctrl+shift"});
    kb.tenir("ctrl", false);
    EXPECT_EQ(taper("shift"), Liste{});
}

// The delay runs from the previous press, not from the last firing. The press at 2.0 comes 2 s
// after the firing at 0.0 but only 1.0 s after the press at 1.0, so it stays silent. The press at
// 4.2 comes 1.2 s after the one at 3.0 and fires.
TEST_F(RaccourcisTest, UneToucheTenueNeSeRedeclencheQuApresSonRelachementOu1_1Seconde) {
    raccourcis.definir("sons", {{"a", appels.rappel("a")}});
    maintenant = 0.0;
    kb.presser("a");
    EXPECT_EQ(appels.prendre(), Liste{"a"});
    // The auto-repeat of a held key, each press less than 1.1 s after the one before.
    for (const double t : {0.5, 1.0, 2.0, 3.0}) {
        maintenant = t;
        kb.presser("a");
    }
    EXPECT_EQ(appels.prendre(), Liste{});
    // A release that was never reported: the next press counts once 1.1 s have passed.
    maintenant = 4.2;
    kb.presser("a");
    EXPECT_EQ(appels.prendre(), Liste{"a"});
    // After the release, the next press fires at once; quick taps fire each time.
    kb.lacher("a");
    for (const double t : {4.3, 4.4, 4.5}) {
        maintenant = t;
        kb.presser("a");
        kb.lacher("a");
    }
    EXPECT_EQ(appels.prendre(), (Liste{"a", "a", "a"}));
}

// The limit itself counts as elapsed: no release is sent, yet a gap of exactly 1.1 s fires.
// Starting at 0.0 keeps the subtraction free of rounding.
TEST_F(RaccourcisTest, ExactementLeDelaiDeRepetitionNEstPlusUneRepetition) {
    raccourcis.definir("sons", {{"a", appels.rappel("a")}});
    maintenant = 0.0;
    kb.presser("a");
    maintenant = 1.1;
    kb.presser("a");
    EXPECT_EQ(appels.prendre(), (Liste{"a", "a"}));
}

// The press at 0.0 fires nothing but is remembered, so the one at 0.5 is still a repeat after
// reactivation. Without that, a key held while hotkeys are switched back on would fire from its
// auto-repeat. The tap then comes at 5.5, past the delay.
TEST_F(RaccourcisTest, InactifLesAppuisSontSuivisSansRienDeclencher) {
    raccourcis.definir("sons", {{"a", appels.rappel("a")}});
    raccourcis.definir_actif(false);
    EXPECT_FALSE(raccourcis.actif());
    maintenant = 0.0;
    kb.presser("a");
    EXPECT_EQ(appels.prendre(), Liste{});
    raccourcis.definir_actif(true);
    maintenant = 0.5;
    kb.presser("a");
    EXPECT_EQ(appels.prendre(), Liste{});
    EXPECT_EQ(taper("a"), Liste{"a"});
}

// Each failure pairs the main key, without its modifiers, with the text of the exception. One
// failing key does not stop the keys after it.
TEST_F(RaccourcisTest, UneToucheQuiNePeutEtreAccrocheeEstRendueEtLesAutresMarchent) {
    kb.relache_refusee = {"c"};
    const Echecs echecs = raccourcis.definir("sons", {{"ctrl+inconnue", appels.rappel("inconnue")}, {"b", appels.rappel("b")}, {"c", appels.rappel("c")}});
    ASSERT_EQ(echecs.size(), 2u);
    EXPECT_EQ(echecs[0].first, "inconnue");
    EXPECT_EQ(echecs[0].second, "touche inconnue : inconnue");
    EXPECT_EQ(echecs[1].first, "c");
    EXPECT_EQ(echecs[1].second, "relâchement refusé");
    // The press hook of "c" does not stay behind its failed release hook.
    EXPECT_EQ(kb.crochets(), (std::multiset<std::string>{"b appui", "b relache"}));
    EXPECT_EQ(taper("b"), Liste{"b"});
    EXPECT_EQ(taper("c"), Liste{});

    // Still wanted: the next definir of any group tries again.
    kb.relache_refusee.clear();
    // Even an empty group triggers the retry: "c" can now be hooked, while "inconnue" fails and is
    // reported again.
    const Echecs encore = raccourcis.definir("navigation", {});
    ASSERT_EQ(encore.size(), 1u);
    EXPECT_EQ(encore[0].first, "inconnue");
    EXPECT_EQ(taper("c"), Liste{"c"});
}

TEST_F(RaccourcisTest, UneToucheResteAccrocheeTantQuUnGroupeLaVeut) {
    raccourcis.definir("sons", {{"a", appels.rappel("a")}, {"ctrl+b", appels.rappel("ctrl+b")}});
    // Two main keys, a and b, with a press and a release hook each.
    EXPECT_EQ(kb.crochetages, 4);
    // The same main keys in new combinations: nothing is hooked or unhooked again.
    raccourcis.definir("sons", {{"shift+a", appels.rappel("shift+a")}, {"b", appels.rappel("b")}});
    EXPECT_EQ(kb.crochetages, 4);
    EXPECT_EQ(kb.retraits, 0);
    // The hook of b dates from "ctrl+b", yet the press reaches the new callback: replacing a group
    // needs no new hook.
    EXPECT_EQ(taper("b"), Liste{"b"});

    raccourcis.definir("sons", {{"b", appels.rappel("b")}});
    EXPECT_EQ(kb.crochets(), (std::multiset<std::string>{"b appui", "b relache"}));
    // The second group asks for b before the first gives it up, so its two hooks stay until the
    // last group lets go.
    raccourcis.definir("navigation", {{"alt+b", appels.rappel("alt+b")}});
    raccourcis.definir("sons", {});
    EXPECT_EQ(kb.crochets(), (std::multiset<std::string>{"b appui", "b relache"}));
    kb.tenir("alt", true);
    EXPECT_EQ(taper("b"), Liste{"alt+b"});
    raccourcis.definir("navigation", {});
    EXPECT_TRUE(kb.crochets().empty());
}

// "A" and "a" name the same key and tie, so both callbacks are due. The first one throws, and the
// exception must neither reach the keyboard thread nor cost the second its call.
TEST_F(RaccourcisTest, UnRappelQuiEchoueEstSignaleEtLesAutresGagnantsSontAppeles) {
    raccourcis.definir("sons", {{"a", [] { throw std::runtime_error("boum"); }}});
    raccourcis.definir("navigation", {{"A", appels.rappel("A")}});
    testing::internal::CaptureStdout();
    const Liste appeles = taper("a");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[!] Raccourci 'a' : boum\n");
    EXPECT_EQ(appeles, Liste{"A"});
}

TEST_F(RaccourcisTest, ToutRetirerNeLaisseNiCrochetNiGroupe) {
    raccourcis.definir("sons", {{"a", appels.rappel("a")}});
    raccourcis.definir("navigation", {{"b", appels.rappel("b")}});
    raccourcis.tout_retirer();
    EXPECT_TRUE(kb.crochets().empty());
    raccourcis.definir("autre", {{"c", appels.rappel("c")}});
    // definir hooks again whatever its groups still want, so a leftover group would bring back the
    // hooks of a or b here.
    EXPECT_EQ(kb.crochets(), (std::multiset<std::string>{"c appui", "c relache"}));
    EXPECT_EQ(taper("c"), Liste{"c"});
}

// The first promise tells that the callback has been entered, the second lets it leave. In
// between, definir must finish on another thread, while tout_retirer must still be waiting after
// 200 ms and return once the callback ends.
TEST_F(RaccourcisTest, LeVerrouEstLibrePendantLesRappelsEtToutRetirerAttendLeurFin) {
    std::promise<void> entre, suite;
    std::shared_future<void> feu = suite.get_future().share();
    raccourcis.definir("sons", {{"a", [&] {
                                     entre.set_value();
                                     feu.wait();
                                 }}});
    // The service's event thread, held inside the callback.
    std::thread evenements([&] { kb.presser("a"); });
    entre.get_future().wait();

    auto redefinir = std::async(std::launch::async, [&] { return raccourcis.definir("navigation", {{"b", appels.rappel("b")}}); });
    EXPECT_EQ(redefinir.wait_for(2s), std::future_status::ready);
    auto retirer = std::async(std::launch::async, [&] { raccourcis.tout_retirer(); });
    EXPECT_EQ(retirer.wait_for(200ms), std::future_status::timeout);
    // Must come before the join, since the event thread stays in the callback until this value is
    // set.
    suite.set_value();
    EXPECT_EQ(retirer.wait_for(2s), std::future_status::ready);
    evenements.join();
}

// A callback may replace the group it belongs to while it is running. Here a swaps itself for b,
// which fires only on its own later press.
TEST_F(RaccourcisTest, UnRappelPeutRedefinirOuToutRetirer) {
    raccourcis.definir("sons", {{"a", [&] { raccourcis.definir("sons", {{"b", appels.rappel("b")}}); }},
                                {"ctrl+c", [&] { raccourcis.tout_retirer(); }}});
    EXPECT_EQ(taper("a"), Liste{});
    EXPECT_EQ(taper("b"), Liste{"b"});
    raccourcis.definir("sons", {{"c", [&] { raccourcis.tout_retirer(); }}});
    // tout_retirer waits for running callbacks, but called from inside one it must not wait for
    // itself. The tap runs on another thread so that the wait can be timed.
    auto fin = std::async(std::launch::async, [&] { taper("c"); });
    EXPECT_EQ(fin.wait_for(2s), std::future_status::ready);
    EXPECT_TRUE(kb.crochets().empty());
}
