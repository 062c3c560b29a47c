// The keyboard service on X11: XInput 2 raw key events read on the root window by an event thread
// with its own connection, the layout read through XKB, key state through XQueryKeymap and key
// injection through XTEST. The service never logs or keeps the keys it sees: it only knows which
// keys are down now, to answer the questions and to build a combination while one is being read.
// A key it presses does not repeat while it holds it, and a key that a run which ended without
// releasing it left down comes up at the next start (touches_tenues_x11.h).
#include "plateforme/clavier.h"

#include "config/erreur.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "plateforme/affichage.h"
#include "plateforme/clavier_x11_carte.h"
#include "plateforme/noms_touches.h"
#include "plateforme/touches_tenues_x11.h"
#include "plateforme/x11_commun.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tam_plateforme {

namespace {

using x11::CarteClavier;

constexpr unsigned MASQUE_XKB = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;

struct Entree {
    std::string nom;  // normalised
    bool appui = true;
    RappelTouche rappel;
    std::atomic<bool> actif{true};
};

// One read of a combination in progress. `appuyees` belongs to the service's lock; the rest to the
// read's own lock, which is all that the waiting thread touches once it waits.
struct Lecture {
    std::mutex verrou;
    std::condition_variable signal;
    bool finie = false;
    std::optional<std::string> resultat;
    std::set<unsigned> appuyees;

    void finir(std::optional<std::string> r) {
        {
            std::lock_guard<std::mutex> v(verrou);
            if (finie) return;
            finie = true;
            resultat = std::move(r);
        }
        signal.notify_all();
    }
    bool est_finie() {
        std::lock_guard<std::mutex> v(verrou);
        return finie;
    }
};

[[noreturn]] void touche_inconnue(std::string_view nom) {
    throw tam_config::Erreur(tam_i18n::t("clavier_inconnue", nom).toStdString());
}

// The hooks and key presses asked for after the display went away fail with this.
void verifier_affichage() {
    if (affichage_perdu()) throw tam_config::Erreur(tam_i18n::t("clavier_affichage_perdu").toStdString());
}

class ClavierX11 final : public Clavier {
public:
    ClavierX11(Display* evenements, Display* operations, int opcode_xi, int base_xkb, bool xtest)
        : evt_(evenements), ops_(operations), opcode_xi_(opcode_xi), base_xkb_(base_xkb), xtest_(xtest),
          carte_(CarteClavier(evenements)), tenues_(operations, xtest) {
        char etat[32] = {};
        XQueryKeymap(evt_, etat);
        for (unsigned kc = 0; kc < 256; ++kc) {
            if ((etat[kc / 8] >> (kc % 8)) & 1) enfoncees_.insert(kc);
        }
        fil_ = std::thread([this] { boucle(); });
        id_fil_ = fil_.get_id();
    }

    ~ClavierX11() override {
        {
            std::lock_guard<std::mutex> v(verrou_);
            arrete_ = true;
            for (auto& l : lectures_) l->finir(std::nullopt);
            lectures_.clear();
            for (auto& [h, e] : crochets_) e->actif = false;
            crochets_.clear();
        }
        reveil_.sonner();
        if (fil_.joinable()) fil_.join();
        {
            std::lock_guard<std::mutex> v(verrou_ops_);
            // A display that went away took the keys it held with it.
            if (affichage_perdu()) tenues_.oublier();
            else tenues_.tout_relacher();
        }
        x11::fermer_affichage(evt_);
        x11::fermer_affichage(ops_);
    }

    Crochet crocheter_appui(std::string_view nom, RappelTouche rappel) override {
        return crocheter(nom, true, std::move(rappel));
    }

    Crochet crocheter_relache(std::string_view nom, RappelTouche rappel) override {
        return crocheter(nom, false, std::move(rappel));
    }

    void retirer(Crochet crochet) override {
        std::lock_guard<std::mutex> v(verrou_);
        if (const auto it = crochets_.find(crochet); it != crochets_.end()) {
            it->second->actif = false;
            crochets_.erase(it);
        }
    }

    void tout_retirer() override {
        std::unique_lock<std::mutex> v(verrou_);
        for (auto& [h, e] : crochets_) e->actif = false;
        crochets_.clear();
        suivi_disposition_ = nullptr;
        if (std::this_thread::get_id() != id_fil_) {
            rappels_finis_.wait(v, [this] { return rappels_en_cours_ == 0; });
        }
    }

    void suivre_disposition(std::function<void()> rappel) override {
        std::unique_lock<std::mutex> v(verrou_);
        suivi_disposition_ = rappel ? std::make_shared<std::function<void()>>(std::move(rappel)) : nullptr;
        if (std::this_thread::get_id() != id_fil_) {
            rappels_finis_.wait(v, [this] { return rappels_en_cours_ == 0; });
        }
    }

    std::string touche_gauche_du_1() override {
        verifier_affichage();
        std::lock_guard<std::mutex> v(verrou_ops_);
        std::string nom = carte_operations().nom_a_la_place("TLDE");
        verifier_affichage();
        return nom;
    }

    bool enfonce(std::string_view nom) override {
        // No key is down on a display that is gone.
        if (affichage_perdu()) return false;
        const std::string cherche = normaliser_nom(nom);
        if (std::this_thread::get_id() == id_fil_) {
            // On the event thread the answer follows the events: a key released by the server
            // after the event being delivered still counts as down for that event.
            if (cherche.empty() || carte_->touches(cherche).empty()) touche_inconnue(nom);
            std::lock_guard<std::mutex> v(verrou_);
            return std::any_of(enfoncees_.begin(), enfoncees_.end(),
                               [&](unsigned kc) { return carte_->designe(kc, cherche); });
        }
        std::lock_guard<std::mutex> v(verrou_ops_);
        const std::vector<unsigned> codes = carte_operations().touches(cherche);
        if (affichage_perdu()) return false;
        if (codes.empty()) touche_inconnue(nom);
        char etat[32] = {};
        XQueryKeymap(ops_, etat);
        if (affichage_perdu()) return false;
        return std::any_of(codes.begin(), codes.end(), [&](unsigned kc) { return ((etat[kc / 8] >> (kc % 8)) & 1) != 0; });
    }

    std::optional<std::string> lire_combinaison(std::stop_token arret) override {
        auto lecture = std::make_shared<Lecture>();
        {
            std::lock_guard<std::mutex> v(verrou_);
            if (arrete_ || affichage_perdu()) return std::nullopt;
            lectures_.push_back(lecture);
        }
        // From here on only the read's own state is touched, so that the service may already be
        // gone when the wait ends.
        std::stop_callback annulation(arret, [lecture] { lecture->finir(std::nullopt); });
        std::unique_lock<std::mutex> attente(lecture->verrou);
        lecture->signal.wait(attente, [&] { return lecture->finie; });
        return lecture->resultat;
    }

    void appuyer(std::string_view combinaison) override { injecter(combinaison, true); }
    void relacher(std::string_view combinaison) override { injecter(combinaison, false); }

    void suivre_repetitions(const std::filesystem::path& releve) override {
        if (affichage_perdu()) return;
        std::lock_guard<std::mutex> v(verrou_ops_);
        tenues_.suivre(releve);
    }

    void reparer_touches_tenues(const std::filesystem::path& releve) override {
        if (affichage_perdu()) return;
        std::lock_guard<std::mutex> v(verrou_ops_);
        tenues_.reparer(releve);
    }

private:
    Crochet crocheter(std::string_view nom, bool appui, RappelTouche rappel) {
        auto entree = std::make_shared<Entree>();
        entree->nom = normaliser_nom(nom);
        entree->appui = appui;
        entree->rappel = std::move(rappel);
        {
            verifier_affichage();
            std::lock_guard<std::mutex> v(verrou_ops_);
            const bool inconnue = carte_operations().touches(entree->nom).empty();
            verifier_affichage();
            if (inconnue) touche_inconnue(nom);
        }
        std::lock_guard<std::mutex> v(verrou_);
        const Crochet h = prochain_++;
        crochets_.emplace(h, std::move(entree));
        return h;
    }

    // The layout for the operations, read again when the server announced a change. The round
    // trip first makes sure that a change made before this call has been announced here.
    const CarteClavier& carte_operations() {
        XSync(ops_, False);
        bool perimee = !carte_ops_.has_value();
        while (XPending(ops_) > 0) {
            XEvent e;
            XNextEvent(ops_, &e);
            if (e.type == MappingNotify || e.type == base_xkb_) perimee = true;
        }
        if (perimee) carte_ops_.emplace(ops_);
        return *carte_ops_;
    }

    void injecter(std::string_view combinaison, bool appui) {
        std::vector<std::string> noms = noms_de_combinaison(combinaison);
        if (noms.empty()) throw tam_config::Erreur(tam_i18n::t("clavier_rien").toStdString());
        std::stable_partition(noms.begin(), noms.end(), [](const std::string& n) { return est_modificateur(normaliser_nom(n)); });
        // A release on a display that is gone has nothing to release: the server that held the
        // key went with it.
        const auto verifier = [appui] {
            if (!appui && affichage_perdu()) return false;
            verifier_affichage();
            return true;
        };
        if (!verifier()) return;
        std::lock_guard<std::mutex> v(verrou_ops_);
        if (!xtest_) throw tam_config::Erreur(tam_i18n::t("clavier_sans_xtest").toStdString());
        const CarteClavier& carte = carte_operations();
        if (!verifier()) return;
        std::vector<unsigned> codes;
        for (const std::string& n : noms) {
            const std::vector<unsigned> t = carte.touches(n);
            if (t.empty()) touche_inconnue(n);
            if (std::find(codes.begin(), codes.end(), t.front()) == codes.end()) codes.push_back(t.front());
        }
        if (!appui) std::reverse(codes.begin(), codes.end());
        x11::PiegeErreurs piege(ops_);
        // A held key must not repeat: its repeat is off from just before its press to just after
        // its release; the record names it over the same span.
        for (unsigned kc : codes) {
            if (appui) tenues_.avant_appui(kc);
            XTestFakeKeyEvent(ops_, kc, appui ? True : False, CurrentTime);
            if (!appui) tenues_.apres_relache(kc);
        }
        if (piege.echec()) {
            // A press that failed is never released by its caller: the key is no longer recorded
            // as held and its repeat comes back now.
            if (appui)
                for (unsigned kc : codes) tenues_.apres_relache(kc);
            if (!verifier()) return;
            throw tam_config::Erreur(tam_i18n::t("clavier_refus").toStdString());
        }
    }

    void boucle() {
        tam_journal::nommer_fil("clavier");
        while (x11::attendre_evenements(evt_, reveil_)) {
            // Only the events already there: the wake-up is looked at between two batches.
            for (int n = XPending(evt_); n > 0; --n) {
                XEvent e;
                XNextEvent(evt_, &e);
                tam_journal::garder([&] { traiter(e); });
            }
        }
        // The display went away: no combination will ever be typed; the service stays, answering
        // without the display.
        std::lock_guard<std::mutex> v(verrou_);
        for (auto& l : lectures_) l->finir(std::nullopt);
        lectures_.clear();
    }

    void traiter(XEvent& e) {
        if (e.type == GenericEvent && e.xcookie.extension == opcode_xi_) {
            if (!XGetEventData(evt_, &e.xcookie)) return;
            const int type = e.xcookie.evtype;
            const auto kc = static_cast<unsigned>(static_cast<const XIRawEvent*>(e.xcookie.data)->detail);
            XFreeEventData(evt_, &e.xcookie);
            if (type == XI_RawKeyPress) touche(kc, true);
            else if (type == XI_RawKeyRelease) touche(kc, false);
        } else if (e.type == base_xkb_) {
            const int genre = reinterpret_cast<const XkbAnyEvent*>(&e)->xkb_type;
            if (genre == XkbNewKeyboardNotify || genre == XkbMapNotify) relire_carte();
        } else if (e.type == MappingNotify) {
            XRefreshKeyboardMapping(&e.xmapping);
            relire_carte();
        }
    }

    // A layout that cannot be read leaves the previous one in use, and nobody is told.
    void relire_carte() {
        CarteClavier nouvelle(evt_);
        carte_ = std::move(nouvelle);
        std::shared_ptr<std::function<void()>> suivi;
        {
            std::lock_guard<std::mutex> v(verrou_);
            suivi = suivi_disposition_;
            if (!suivi) return;
            ++rappels_en_cours_;
        }
        tam_journal::garder([&] { (*suivi)(); });
        {
            std::lock_guard<std::mutex> v(verrou_);
            --rappels_en_cours_;
        }
        rappels_finis_.notify_all();
    }

    bool une_lecture_attend(unsigned kc) {
        std::lock_guard<std::mutex> v(verrou_);
        return std::any_of(lectures_.begin(), lectures_.end(), [&](const auto& l) { return l->appuyees.count(kc) > 0; });
    }

    // The combination of the keys down now and `kc`, as typed with the modifiers that they hold
    // and those that the server keeps locked (caps lock, num lock). Called with verrou_ held.
    std::string composer(unsigned kc, const std::optional<XkbStateRec>& etat) const {
        std::set<unsigned> tenues = enfoncees_;
        tenues.insert(kc);
        unsigned mods = carte_->modificateurs_tenus(tenues);
        int groupe = 0;
        if (etat) {
            mods |= etat->locked_mods | etat->latched_mods;
            groupe = etat->group;
        }
        std::vector<std::string> noms;
        for (unsigned t : tenues) {
            std::string n = carte_->nom_tape(t, mods, groupe);
            if (!n.empty()) noms.push_back(std::move(n));
        }
        return composer_combinaison(noms);
    }

    void touche(unsigned kc, bool appui) {
        std::optional<XkbStateRec> etat;
        if (!appui && une_lecture_attend(kc)) {
            XkbStateRec s{};
            if (XkbGetState(evt_, XkbUseCoreKbd, &s) == Success) etat = s;
        }
        std::vector<std::shared_ptr<Entree>> a_appeler;
        {
            std::lock_guard<std::mutex> v(verrou_);
            if (appui) {
                enfoncees_.insert(kc);
                for (auto& l : lectures_) l->appuyees.insert(kc);
            } else {
                std::optional<std::string> combinaison;
                for (auto& l : lectures_) {
                    if (l->appuyees.count(kc) == 0) continue;
                    if (!combinaison) combinaison = composer(kc, etat);
                    l->finir(combinaison);
                }
                enfoncees_.erase(kc);
            }
            std::erase_if(lectures_, [](const auto& l) { return l->est_finie(); });
            for (auto& [h, e] : crochets_) {
                if (e->appui == appui && carte_->designe(kc, e->nom)) a_appeler.push_back(e);
            }
            if (a_appeler.empty()) return;
            ++rappels_en_cours_;
        }
        const EvenementTouche evenement{carte_->nom_principal(kc), appui};
        for (const auto& e : a_appeler) {
            if (e->actif) tam_journal::garder([&] { e->rappel(evenement); });
        }
        {
            std::lock_guard<std::mutex> v(verrou_);
            --rappels_en_cours_;
        }
        rappels_finis_.notify_all();
    }

    Display* const evt_;  // the event thread's
    Display* const ops_;  // the operations', under verrou_ops_
    const int opcode_xi_;
    const int base_xkb_;
    const bool xtest_;

    std::mutex verrou_ops_;
    std::optional<CarteClavier> carte_ops_;  // under verrou_ops_
    std::optional<CarteClavier> carte_;      // the event thread's, changed only by it
    x11::TouchesTenues tenues_;              // under verrou_ops_

    std::mutex verrou_;  // guards what follows
    std::condition_variable rappels_finis_;
    std::map<Crochet, std::shared_ptr<Entree>> crochets_;
    std::shared_ptr<std::function<void()>> suivi_disposition_;
    std::set<unsigned> enfoncees_;
    std::vector<std::shared_ptr<Lecture>> lectures_;
    int rappels_en_cours_ = 0;
    bool arrete_ = false;
    Crochet prochain_ = 1;

    x11::Reveil reveil_;
    std::thread fil_;
    std::thread::id id_fil_;
};

bool selectionner_evenements(Display* evt, Display* ops) {
    unsigned char masque[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(masque, XI_RawKeyPress);
    XISetMask(masque, XI_RawKeyRelease);
    // Master devices only: each press then comes once, whichever keyboard sent it.
    XIEventMask em{XIAllMasterDevices, static_cast<int>(sizeof masque), masque};
    x11::PiegeErreurs piege(evt);
    XISelectEvents(evt, DefaultRootWindow(evt), &em, 1);
    XkbSelectEvents(evt, XkbUseCoreKbd, MASQUE_XKB, MASQUE_XKB);
    XkbSelectEvents(ops, XkbUseCoreKbd, MASQUE_XKB, MASQUE_XKB);
    XSync(ops, False);
    return !piege.echec();
}

} // namespace

std::unique_ptr<Clavier> ouvrir_clavier() {
    Display* evt = x11::ouvrir_affichage();
    Display* ops = evt != nullptr ? x11::ouvrir_affichage() : nullptr;
    const auto abandon = [&]() -> std::unique_ptr<Clavier> {
        x11::fermer_affichage(evt);
        x11::fermer_affichage(ops);
        return nullptr;
    };
    if (ops == nullptr) return abandon();
    int opcode_xi = 0, ev = 0, err = 0;
    if (!XQueryExtension(evt, "XInputExtension", &opcode_xi, &ev, &err)) return abandon();
    // A client that announces 2.1 or later still gets raw events while another program grabs the
    // keyboard, as a full-screen game does.
    int majeure = 2, mineure = 2;
    if (XIQueryVersion(evt, &majeure, &mineure) != Success || majeure < 2) return abandon();
    int op_xkb = 0, base_xkb = 0, err_xkb = 0;
    for (Display* d : {evt, ops}) {
        int maj = XkbMajorVersion, min = XkbMinorVersion;
        if (!XkbQueryExtension(d, &op_xkb, &base_xkb, &err_xkb, &maj, &min)) return abandon();
    }
    if (!selectionner_evenements(evt, ops)) return abandon();
    int base_ev = 0, base_err = 0, maj_t = 0, min_t = 0;
    const bool xtest = XTestQueryExtension(ops, &base_ev, &base_err, &maj_t, &min_t) == True;
    try {
        return std::make_unique<ClavierX11>(evt, ops, opcode_xi, base_xkb, xtest);
    } catch (const tam_config::Erreur&) {
        return abandon();
    }
}

} // namespace tam_plateforme
