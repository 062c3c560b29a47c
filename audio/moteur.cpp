// The engine's control operations, called from the GUI thread: each holds `verrou` only for a
// filter, an append or a copy of a list, and frees what it removed after releasing it.
#include "audio/moteur.h"

#include <algorithm>
#include <iterator>

namespace tam_audio {

Moteur::Moteur()
    : _mic(TRAMES_MAX), _sons(TRAMES_MAX * 2), _local(TRAMES_MAX * 2), _casque(TRAMES_MAX * 2),
      _lu(TRAMES_MAX * 2) {}

void Moteur::_preparer(std::vector<Lecture>& a_liberer) {
    a_liberer.reserve(_finies.size() + 1);
    std::move(_finies.begin(), _finies.end(), std::back_inserter(a_liberer));
    _finies.clear();
    // One more than both lists hold now: the operation about to run adds at most one entry.
    const std::size_t besoin = lectures.size() + locaux.size() + 1;
    if (_finies.capacity() < besoin) _finies.reserve(std::max(besoin, 2 * _finies.capacity()));
}

void Moteur::_retirer_de(std::vector<Lecture>& liste, const SourceAudio* source,
                         std::vector<Lecture>& a_liberer) {
    auto fin = std::stable_partition(liste.begin(), liste.end(),
                                     [source](const Lecture& l) { return l.source.get() != source; });
    std::move(fin, liste.end(), std::back_inserter(a_liberer));
    liste.erase(fin, liste.end());
}

void Moteur::_jouer_dans(std::vector<Lecture>& liste, Source source, Decode donnees,
                         std::vector<Lecture>& a_liberer) {
    _retirer_de(liste, source.get(), a_liberer);
    liste.push_back(Lecture{std::move(donnees), std::move(source), 0});
}

void Moteur::jouer(Source source, Decode donnees) {
    _sous_verrou([&](std::vector<Lecture>& a_liberer) {
        _jouer_dans(lectures, std::move(source), std::move(donnees), a_liberer);
    });
}

void Moteur::jouer_local(Source source, Decode donnees) {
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
        std::move(lectures.begin(), lectures.end(), std::back_inserter(a_liberer));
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
    return _sous_verrou([&](std::vector<Lecture>&) {
        std::vector<EnCours> liste;
        liste.reserve(lectures.size());
        for (const Lecture& l : lectures) liste.push_back(EnCours{l.source, l.pos, l.longueur()});
        return liste;
    });
}

} // namespace tam_audio
