// The engine's control operations, called from the GUI thread. Each holds `verrou` only for a
// filter, an append or a copy of a list: the storage they need is made before the lock is taken,
// and what they remove is freed after it is released.
#include "audio/moteur.h"

#include <algorithm>
#include <utility>

namespace tam_audio {

namespace {

// Room kept in the lists when they are made: a soundboard rarely plays more at once.
constexpr std::size_t CAPACITE_INITIALE = 32;

// Moves every entry of `liste` into `plus` (whose capacity holds them) and swaps the two: `liste`
// keeps its entries in larger storage, `plus` gets the old storage with moved-from entries.
void demenager(std::vector<Lecture>& liste, std::vector<Lecture>& plus) noexcept {
    for (Lecture& l : liste) plus.push_back(std::move(l));
    liste.swap(plus);
}

} // namespace

Moteur::Moteur()
    : _mic(TRAMES_MAX), _sons(TRAMES_MAX * 2), _local(TRAMES_MAX * 2), _casque(TRAMES_MAX * 2),
      _lu(TRAMES_MAX * 2) {
    lectures.reserve(CAPACITE_INITIALE);
    locaux.reserve(CAPACITE_INITIALE);
    _finies.reserve(2 * CAPACITE_INITIALE + 1);
    _rechange.reserve(2 * CAPACITE_INITIALE + 1);
}

void Moteur::_reserver() {
    // Only this thread adds entries, so the bounds hold until the operation runs; each list may
    // get one more entry, and every entry may finish before the next operation.
    const std::size_t total = _borne_lectures + _borne_locaux + 1;
    if (_rechange.capacity() < total) _rechange.reserve(std::max(total, 2 * _rechange.capacity()));
    if (lectures.capacity() < _borne_lectures + 1) _plus_lectures.reserve(2 * (_borne_lectures + 1));
    if (locaux.capacity() < _borne_locaux + 1) _plus_locaux.reserve(2 * (_borne_locaux + 1));
}

void Moteur::_installer(std::vector<Lecture>& ancien_lectures, std::vector<Lecture>& ancien_locaux) noexcept {
    if (_plus_lectures.capacity() > lectures.capacity()) {
        demenager(lectures, _plus_lectures);
        ancien_lectures.swap(_plus_lectures);
    }
    if (_plus_locaux.capacity() > locaux.capacity()) {
        demenager(locaux, _plus_locaux);
        ancien_locaux.swap(_plus_locaux);
    }
    // `_rechange` now holds what the callback finished, with room for everything the operation
    // may remove (the old `_finies` covered its own entries and both lists).
    _finies.swap(_rechange);
}

void Moteur::_retirer_de(std::vector<Lecture>& liste, const SourceAudio* source,
                         std::vector<Lecture>& a_liberer) noexcept {
    // A stable filter in place: entries kept slide forward over those moved out.
    std::size_t garde = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (liste[i].source.get() == source) {
            a_liberer.push_back(std::move(liste[i]));
            continue;
        }
        if (garde != i) liste[garde] = std::move(liste[i]);
        ++garde;
    }
    liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(garde), liste.end());
}

void Moteur::_jouer_dans(std::vector<Lecture>& liste, Source source, Decode donnees,
                         std::vector<Lecture>& a_liberer) noexcept {
    _retirer_de(liste, source.get(), a_liberer);
    liste.push_back(Lecture{std::move(donnees), std::move(source), 0});
}

void Moteur::jouer(Source source, Decode donnees) {
    if (!source) return;
    _sous_verrou([&](std::vector<Lecture>& a_liberer) {
        _jouer_dans(lectures, std::move(source), std::move(donnees), a_liberer);
    });
}

void Moteur::jouer_local(Source source, Decode donnees) {
    if (!source) return;
    _sous_verrou([&](std::vector<Lecture>& a_liberer) {
        _jouer_dans(locaux, std::move(source), std::move(donnees), a_liberer);
    });
}

void Moteur::retirer_source(const SourceAudio* source) {
    _sous_verrou([&](std::vector<Lecture>& a_liberer) { _retirer_de(lectures, source, a_liberer); });
}

void Moteur::retirer_local(const SourceAudio* source) {
    _sous_verrou([&](std::vector<Lecture>& a_liberer) { _retirer_de(locaux, source, a_liberer); });
}

void Moteur::tout_arreter() {
    _sous_verrou([&](std::vector<Lecture>& a_liberer) {
        for (Lecture& l : lectures) a_liberer.push_back(std::move(l));
        lectures.clear();
    });
}

std::optional<std::pair<std::size_t, std::size_t>> Moteur::position_locale(const SourceAudio* source) {
    return _sous_verrou([&](std::vector<Lecture>&) -> std::optional<std::pair<std::size_t, std::size_t>> {
        for (const Lecture& l : locaux)
            if (l.source.get() == source) return std::pair{l.pos, l.longueur()};
        return std::nullopt;
    });
}

bool Moteur::joue(const SourceAudio* source) {
    return _sous_verrou([&](std::vector<Lecture>&) {
        return std::any_of(lectures.begin(), lectures.end(),
                           [source](const Lecture& l) { return l.source.get() == source; });
    });
}

bool Moteur::actif() const noexcept { return _nb_lectures.load(std::memory_order_relaxed) > 0; }

std::vector<EnCours> Moteur::en_cours() {
    std::vector<EnCours> liste;
    liste.reserve(_borne_lectures);
    _sous_verrou([&](std::vector<Lecture>&) {
        for (const Lecture& l : lectures) liste.push_back(EnCours{l.source, l.pos, l.longueur()});
    });
    return liste;
}

} // namespace tam_audio
