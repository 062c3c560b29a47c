// The wheel's 24 slots, derived from the slot number each sound claims. Of several claimants of
// one slot, the one whose key sorts first by code point (UTF-8 byte order) is shown; the others
// keep their number. Slot numbers outside the wheel are ignored, so a claim stays within 0 … 23.
#include "library/bibliotheque.h"

#include <algorithm>

namespace tam_library {

namespace {

bool dans_la_roue(int case_) { return case_ >= 0 && case_ < NB_TOTAL_ROUE; }

} // namespace

std::vector<PtrSon> Bibliotheque::roue(std::optional<int> page) const {
    std::vector<PtrSon> table(NB_TOTAL_ROUE);
    std::vector<const PtrSon*> candidats;
    for (const auto& s : sons) {
        if (s->roue) candidats.push_back(&s);
    }
    // std::string compares its bytes as unsigned char: code-point order on UTF-8.
    std::sort(candidats.begin(), candidats.end(),
              [](const PtrSon* a, const PtrSon* b) { return (*a)->cle < (*b)->cle; });
    for (const PtrSon* s : candidats) {
        const int c = *(*s)->roue;
        if (dans_la_roue(c) && !table[static_cast<std::size_t>(c)]) table[static_cast<std::size_t>(c)] = *s;
    }
    if (!page) return table;
    if (*page < 0 || *page >= NB_PAGES_ROUE) return {};
    const auto debut = table.begin() + *page * NB_CASES_ROUE;
    return std::vector<PtrSon>(debut, debut + NB_CASES_ROUE);
}

std::vector<std::vector<PtrSon>> Bibliotheque::pages_roue() const {
    const auto table = roue();
    std::vector<std::vector<PtrSon>> pages;
    for (int p = 0; p < NB_PAGES_ROUE; ++p) {
        const auto debut = table.begin() + p * NB_CASES_ROUE;
        pages.emplace_back(debut, debut + NB_CASES_ROUE);
    }
    return pages;
}

void Bibliotheque::placer_roue(const PtrSon& son, std::optional<int> case_) {
    if (!son) return;
    if (!case_) {
        son->roue.reset();
        return;
    }
    if (!dans_la_roue(*case_)) return;
    for (const auto& s : sons) {
        if (s != son && s->roue == case_) s->roue.reset();
    }
    son->roue = case_;
}

void Bibliotheque::echanger_roue(int a, int b) {
    if (a == b || !dans_la_roue(a) || !dans_la_roue(b)) return;
    const auto table = roue();
    const PtrSon sa = table[static_cast<std::size_t>(a)];
    const PtrSon sb = table[static_cast<std::size_t>(b)];
    if (sa) sa->roue = b;
    if (sb) sb->roue = a;
}

void Bibliotheque::vider_case(int case_) {
    for (const auto& s : sons) {
        if (s->roue == case_) s->roue.reset();
    }
}

} // namespace tam_library
