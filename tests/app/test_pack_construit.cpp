// The base pack that the build makes: every clip decodes to something audible, and a first start
// with it puts its eight first-run sounds on the wheel.
#include "tests/app/fixture_fenetre.h"

#include "audio/decodage.h"

#include <cstdlib>

using tambrel::Fenetre;
using namespace tam_tests;

namespace {

TEST(PackConstruit, ChaqueSonSeDecodeEnUnSonAudibleDeMoinsDeTroisSecondes) {
    tam_audio::configurer_decodeur(TAMBREL);
    tam_audio::initialiser();
    int sons = 0;
    for (const auto& e : fs::recursive_directory_iterator(PACK_CONSTRUIT)) {
        if (!e.is_regular_file()) continue;
        ++sons;
        const tam_audio::Decode d = tam_audio::decoder(e.path());
        EXPECT_GT(d->frames(), 4800u) << e.path();            // more than 0.1 s
        EXPECT_LT(d->frames(), 3u * 48000u) << e.path();      // less than 3 s
        int pic = 0;
        for (std::int16_t v : d->echantillons()) pic = std::max(pic, std::abs(static_cast<int>(v)));
        EXPECT_GT(pic, 8000) << e.path();
        EXPECT_LT(pic, 32767) << e.path() << " sature";
    }
    EXPECT_GE(sons, 16);
}

// A program built by one user and run by another: every folder of the pack can be listed and every
// file read by anyone, and no one but the builder may change them.
TEST(PackConstruit, ToutLePackSeLitParChaqueUtilisateur) {
    std::vector<fs::path> entrees{PACK_CONSTRUIT};
    for (const auto& e : fs::recursive_directory_iterator(PACK_CONSTRUIT)) entrees.push_back(e.path());
    for (const fs::path& p : entrees) {
        const fs::perms droits = fs::status(p).permissions();
        const fs::perms lecture = fs::is_directory(p) ? fs::perms::others_read | fs::perms::others_exec |
                                                            fs::perms::group_read | fs::perms::group_exec
                                                      : fs::perms::others_read | fs::perms::group_read;
        EXPECT_EQ(droits & lecture, lecture) << p;
        EXPECT_EQ(droits & (fs::perms::others_write | fs::perms::group_write), fs::perms::none) << p;
    }
    EXPECT_GE(entrees.size(), 17u);
}

class PremierDemarrage : public FixtureFenetre {};

TEST_F(PremierDemarrage, LePackDeLaConstructionGarnitLaPremierePageDeLaRoue) {
    fs::copy(PACK_CONSTRUIT, programme() / "Audio", fs::copy_options::recursive);
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    const auto roue = f->bib->roue(0);
    ASSERT_EQ(roue.size(), 8u);
    for (std::size_t i = 0; i < roue.size(); ++i) {
        ASSERT_TRUE(roue[i]) << "case " << i;
        EXPECT_EQ(roue[i]->nom, Fenetre::ROUE_DEPART[i].second);
        EXPECT_EQ(fs::path(roue[i]->chemin()).parent_path().filename().string(), Fenetre::ROUE_DEPART[i].first);
    }
}

} // namespace
