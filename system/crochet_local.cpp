// The in-process mouse block (see crochet_local.h). The block starts on a thread of its own so that
// the GUI thread never waits more than its second for it; the platform's reader thread then hands
// the events to _proc while the block lasts.
#include "system/crochet_local.h"

#include "config/garde.h"
#include "plateforme/fenetres.h"

#include <chrono>

namespace tam_systeme {

namespace {

using tam_plateforme::EvenementSouris;

constexpr auto ATTENTE_BLOCAGE = std::chrono::milliseconds(1000);

class PriseBureau final : public PriseSouris {
public:
    explicit PriseBureau(tam_plateforme::SaisieSouris::Rappel rappel) : saisie_(std::move(rappel)) {}
    bool demarrer() override { return saisie_.demarrer(); }
    void arreter() override { saisie_.arreter(); }

private:
    tam_plateforme::SaisieSouris saisie_;
};

} // namespace

std::unique_ptr<PriseSouris> prise_du_bureau(tam_plateforme::SaisieSouris::Rappel rappel) {
    return std::make_unique<PriseBureau>(std::move(rappel));
}

_CrochetLocal::_CrochetLocal(FabriquePrise fabrique)
    : _prise(fabrique([this](const EvenementSouris& e) { _proc(e); })) {}

_CrochetLocal::~_CrochetLocal() {
    arreter();
    // A start that is still running gives the mouse back as soon as it returns.
    if (_fil.joinable()) _fil.join();
}

bool _CrochetLocal::demarrer(std::optional<std::pair<int, int>> centre) {
    if (_actif) return true;
    {
        std::lock_guard<std::mutex> v(_verrou_fil);
        if (!_fini) return false;
    }
    if (_fil.joinable()) _fil.join();
    {
        std::lock_guard<std::mutex> v(_verrou);
        _dx = _dy = 0;
        _clics.clear();
    }
    _pos_avant = tam_plateforme::position_curseur();
    if (_pos_avant && centre && !tam_plateforme::deplacer_curseur(centre->first, centre->second)) _pos_avant.reset();

    {
        std::lock_guard<std::mutex> v(_verrou_fil);
        _pret = _hook_ok = _abandon = _fini = false;
    }
    _fil = std::thread([this] { tam_journal::garder_fil("crochet local", [this] { _boucle(); }); });
    bool pret = false;
    {
        std::unique_lock<std::mutex> v(_verrou_fil);
        pret = _pret_signal.wait_for(v, ATTENTE_BLOCAGE, [this] { return _pret; });
        if (!pret) _abandon = true;
        _actif = pret && _hook_ok;
    }
    // The thread ends right after its report.
    if (pret) _fil.join();
    return _actif;
}

void _CrochetLocal::_boucle() {
    bool ok = false;
    // A start that fails outright counts as a block that could not be made.
    tam_journal::garder([&] { ok = _prise->demarrer(); });
    bool liberer = false;
    {
        std::lock_guard<std::mutex> v(_verrou_fil);
        if (_abandon) {
            liberer = ok;
        } else {
            _hook_ok = ok;
            _pret = true;
        }
    }
    _pret_signal.notify_all();
    // Nobody waits for this block any more, so nobody would ever end it.
    if (liberer) _prise->arreter();
    std::lock_guard<std::mutex> v(_verrou_fil);
    _fini = true;
}

void _CrochetLocal::arreter() {
    if (_actif) {
        _prise->arreter();
        if (_pos_avant) tam_plateforme::deplacer_curseur(_pos_avant->first, _pos_avant->second);
    }
    _pos_avant.reset();
    _actif = false;
}

std::pair<std::int64_t, std::int64_t> _CrochetLocal::mouvement() {
    std::lock_guard<std::mutex> v(_verrou);
    const std::pair<std::int64_t, std::int64_t> d{_dx, _dy};
    _dx = _dy = 0;
    return d;
}

std::vector<ClicSouris> _CrochetLocal::clics() {
    std::lock_guard<std::mutex> v(_verrou);
    std::vector<ClicSouris> pris;
    pris.swap(_clics);
    return pris;
}

void _CrochetLocal::_proc(const EvenementSouris& e) {
    std::lock_guard<std::mutex> v(_verrou);
    if (e.genre == EvenementSouris::Genre::mouvement) {
        _dx += e.dx;
        _dy += e.dy;
        return;
    }
    if (const std::optional<ClicsBouton> c = trier_bouton(e.bouton, _molette)) _clics.insert(_clics.end(), static_cast<std::size_t>(c->nombre), c->genre);
}

} // namespace tam_systeme
