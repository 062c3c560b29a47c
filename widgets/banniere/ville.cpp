// The skyline along the foot of the drawn scene: a far and a near plane of flat buildings, some
// crowned by a neon strip, with scattered lit windows, on a dark ground strip. Its irregularity
// comes from a generator seeded afresh at every call, in a fixed order of draws, so one band size
// always gives the same skyline.
#include "widgets/banniere/banniere.h"

#include "widgets/banniere/couleurs.h"
#include "widgets/banniere/generateur.h"

#include <QPainter>

#include <array>

namespace tam_widgets {

namespace {

constexpr std::uint32_t GRAINE_VILLE = 21;
constexpr int HAUT_SOL = 8;

struct Plan {
    Rgba couleur;
    int haut_min;
    int haut_max;
};
// Far plane first: the near one is painted over it. Heights are pixels, whatever the band's height.
constexpr std::array<Plan, 2> PLANS = {{
    {{26, 18, 52, 235}, 34, 92},
    {{14, 10, 32, 255}, 26, 64},
}};

constexpr std::array<Rgb, 3> NEONS = {{{255, 60, 160}, {60, 200, 255}, {160, 90, 255}}};
constexpr int ALPHA_NEON = 190;
constexpr double CHANCE_NEON = 0.3;
constexpr std::array<Rgb, 3> FENETRES = {{{255, 220, 130}, {255, 200, 90}, {150, 230, 255}}};
constexpr double CHANCE_FENETRE = 0.2;
constexpr Rgb SOL = {7, 6, 16};

} // namespace

void Banniere::_ville(QPainter& p, int w, int h) {
    Generateur gen(GRAINE_VILLE);
    const int sol = h - HAUT_SOL;
    for (const Plan& plan : PLANS) {
        int x = -10;
        while (x < w) {
            const int bw = static_cast<int>(gen.randint(30, 74));
            const int bh = static_cast<int>(gen.randint(plan.haut_min, plan.haut_max));
            const int top = sol - bh;
            p.setPen(Qt::NoPen);
            p.setBrush(qcouleur(plan.couleur));
            p.drawRect(QRectF(x, top, bw, bh));
            if (gen.random() < CHANCE_NEON) {
                p.setBrush(qcouleur(gen.choice(NEONS), ALPHA_NEON));
                p.drawRect(QRectF(x, top, bw, 2));
            }
            for (int wy = top + 7; wy < sol - 5; wy += 9) {
                for (int wx = x + 5; wx < x + bw - 5; wx += 8) {
                    if (gen.random() < CHANCE_FENETRE) {
                        const Rgb& couleur = gen.choice(FENETRES);
                        p.setBrush(qcouleur(couleur, static_cast<int>(gen.randint(90, 190))));
                        p.drawRect(QRectF(wx, wy, 3, 4));
                    }
                }
            }
            x += bw + static_cast<int>(gen.randint(0, 6));
        }
    }
    p.setBrush(qcouleur(SOL));
    p.drawRect(QRectF(0, sol, w, h - sol));
}

} // namespace tam_widgets
