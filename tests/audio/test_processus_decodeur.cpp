// The decoder process seen from the program: whatever ends or stalls it (a signal in the middle of
// a file, a crash inside the decoder library, the time or memory limit, a death between two files,
// a program that is no decoder at all) is a decoding failure of that one file, and the next file
// decodes in a new decoder process.
#include "audio/processus_decodeur.h"
#include "audio/protocole_decodage.h"
#include "fichiers_son.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

using namespace tam_audio;
using tam_tests::DossierTemporaire;
using tam_tests::ecrire_wav;
using tam_tests::outil;
using tam_tests::q;
using tam_tests::sinus;
using namespace std::chrono_literals;

namespace {

std::optional<std::string> echec(ProcessusDecodeur& p, const std::filesystem::path& chemin) {
    try {
        p.decoder(chemin);
    } catch (const ErreurDecodage& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

class ProcessusDecodeurTest : public testing::Test {
protected:
    void SetUp() override {
        bon = dossier / "bon.wav";
        ecrire_wav(bon, 48000, 2, sinus(4800));
        // A file that nobody writes: opening it for reading waits for ever.
        fifo = dossier / "attente.mp3";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }

    // The good file decodes, with its very samples.
    void verifier_bon(ProcessusDecodeur& p) { EXPECT_EQ(p.decoder(bon)->echantillons(), sinus(4800)); }

    DossierTemporaire dossier;
    std::filesystem::path bon;
    std::filesystem::path fifo;
};

} // namespace

TEST_F(ProcessusDecodeurTest, UnDecodeurArreteParUnSignalEnPleinFichierEstUneErreurDeCeFichier) {
    ProcessusDecodeur p(TAMBREL);
    verifier_bon(p);
    const pid_t premier = *p.pid();
    auto decodage = std::async(std::launch::async, [&] { return echec(p, fifo); });
    // Once the decoder process has the file open, it waits inside the library for its bytes.
    int ecrivain = -1;
    const auto limite = std::chrono::steady_clock::now() + 20s;
    while ((ecrivain = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(2ms);
    ASSERT_GE(ecrivain, 0) << "le décodeur n'a jamais ouvert le fichier";
    // What a library's abort() sends; a fault signal would be turned into an exit by a sanitizer.
    ::kill(premier, SIGABRT);
    EXPECT_EQ(decodage.get(), "Le décodeur s'est arrêté sur ce fichier (signal SIGABRT)");
    ::close(ecrivain);
    EXPECT_FALSE(p.pid());
    verifier_bon(p);
    EXPECT_NE(*p.pid(), premier);
}

TEST_F(ProcessusDecodeurTest, UnFichierQuiFaitTomberLaBibliothequeEstUneErreurEtLeSuivantSeDecode) {
    // A FLAC whose channel count was changed: the library's FLAC reader crashes on it.
    ecrire_wav(dossier / "son.wav", 48000, 2, sinus(9600));
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "son.flac"));
    ProcessusDecodeur p(TAMBREL);
    p.rediriger_erreurs(dossier / "decodeur.err");
    for (int canaux = 3; canaux <= 8; ++canaux) {
        const auto chemin = dossier / ("canaux_" + std::to_string(canaux) + ".flac");
        std::filesystem::copy_file(dossier / "son.flac", chemin);
        tam_tests::changer_flac(chemin, std::nullopt, canaux);
        try {
            const Decode d = p.decoder(chemin);
            EXPECT_GT(d->frames(), 0u);
        } catch (const ErreurDecodage& e) {
            EXPECT_STRNE(e.what(), "") << canaux;
        }
        verifier_bon(p);
    }
}

TEST_F(ProcessusDecodeurTest, UnDecodageQuiDureTropEstAbandonneEtLeDecodeurRemplace) {
    // The limit covers starting the decoder process too, which a loaded machine can make slow.
    ProcessusDecodeur p(TAMBREL, LimitesDecodage{.duree = 5s});
    verifier_bon(p);
    const pid_t premier = *p.pid();
    EXPECT_EQ(echec(p, fifo), "Décodage abandonné : plus de 5 s");
    EXPECT_FALSE(p.pid());
    // The ended process was reaped, not left behind.
    EXPECT_EQ(::waitpid(premier, nullptr, WNOHANG), -1);
    verifier_bon(p);
}

TEST_F(ProcessusDecodeurTest, LaLimiteDeMemoireVautPourChaqueFichier) {
    // FLAC keeps silence in a few bytes: 2 minutes decode to 23 MB, 10 s to 1.9 MB.
    outil("sox -n -r 48000 -c 2 -b 16 " + q(dossier / "long.flac") + " trim 0 120");
    outil("sox -n -r 48000 -c 2 -b 16 " + q(dossier / "court.flac") + " trim 0 10");
    ProcessusDecodeur p(TAMBREL, LimitesDecodage{.memoire = 16 * 1024 * 1024});
    EXPECT_EQ(echec(p, dossier / "long.flac"), "Décodage abandonné : plus de 16 Mio de mémoire");
    // Files well within the limit, one after the other, never add up to it.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.decoder(dossier / "court.flac")->frames(), 480000u) << i;
    verifier_bon(p);
}

TEST_F(ProcessusDecodeurTest, UnDecodeurMortEntreDeuxFichiersEstRemplaceSansFaireEchouerLeSuivant) {
    ProcessusDecodeur p(TAMBREL);
    verifier_bon(p);
    // Ended well before the next file, then ending as the next file is asked for.
    for (const bool attendre : {true, false, false, false}) {
        const pid_t avant = *p.pid();
        ::kill(avant, SIGKILL);
        siginfo_t info{};
        while (attendre && ::waitid(P_PID, static_cast<id_t>(avant), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
            std::this_thread::sleep_for(1ms);
        verifier_bon(p);
        EXPECT_NE(*p.pid(), avant);
    }
}

TEST_F(ProcessusDecodeurTest, UnProgrammeQuiNEstPasUnDecodeurDonneUneErreurSansBloquer) {
    tam_tests::ecrire_fichier(dossier / "muet.sh", "#!/bin/sh\nexec sleep 60\n");
    std::filesystem::permissions(dossier / "muet.sh", std::filesystem::perms::owner_all);
    struct Cas {
        std::filesystem::path programme;
        const char* message;
    };
    const Cas cas[] = {
        {dossier / "absent", "Décodeur impossible à lancer : No such file or directory"},
        {"/bin/true", "Le décodeur s'est arrêté sur ce fichier (code 0)"},
        {dossier / "muet.sh", "Décodage abandonné : plus de 1 s"},
    };
    for (const Cas& c : cas) {
        ProcessusDecodeur p(c.programme, LimitesDecodage{.duree = 1000ms});
        EXPECT_EQ(echec(p, bon), c.message) << c.programme;
        EXPECT_FALSE(p.pid());
    }
}

TEST_F(ProcessusDecodeurTest, UnDecodeurNeLancePasDAutreDecodeur) {
    tam_tests::Variable marque(VARIABLE_DECODEUR, "1");
    ProcessusDecodeur p(TAMBREL);
    EXPECT_EQ(echec(p, bon), "Décodeur impossible à lancer : un décodeur n'en lance pas d'autre");
}

TEST(RoleDecodeur, LanceALaMainIlSArreteAussitotAvecUnMessage) {
    const int statut = std::system((std::string("'") + TAMBREL + "' --decodeur </dev/null 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 2);
}

TEST_F(ProcessusDecodeurTest, CeQueLaBibliothequeEcritVaAuJournalUneFoisParFichierEtMessage) {
    // Two frames of an MP3 and then nothing where the next frame should start: the library's MP3
    // reader writes its notes on its error stream at every decoding.
    std::string octets;
    for (int k = 0; k < 2; ++k) octets += std::string("\xff\xfb\x90\x64", 4) + std::string(413, '\0');
    octets += std::string(3000, '\0');
    const auto bruyant = dossier / "bruyant.mp3";
    const auto autre = dossier / "autre.mp3";
    for (const auto& f : {bruyant, autre}) {
        std::ofstream sortie(f, std::ios::binary);
        sortie << octets;
    }
    ProcessusDecodeur p(TAMBREL);
    testing::internal::CaptureStdout();
    for (const auto& f : {bruyant, bruyant, bruyant, autre, autre}) {
        try {
            p.decoder(f);
        } catch (const ErreurDecodage&) {
        }
    }
    verifier_bon(p);
    const std::string journal = testing::internal::GetCapturedStdout();
    std::vector<std::string> lignes;
    std::istringstream flux(journal);
    for (std::string l; std::getline(flux, l);)
        if (!l.empty()) lignes.push_back(l);
    ASSERT_EQ(lignes.size(), 2u) << journal;
    EXPECT_EQ(lignes[0].rfind("[!] Décodeur, « " + bruyant.string() + " » : ", 0), 0u) << lignes[0];
    EXPECT_EQ(lignes[1].rfind("[!] Décodeur, « " + autre.string() + " » : ", 0), 0u) << lignes[1];
    // The first message, and how many more lines came with it.
    EXPECT_NE(lignes[0].find("Illegal Audio-MPEG-Header"), std::string::npos) << lignes[0];
    EXPECT_NE(lignes[0].find(" lignes)"), std::string::npos) << lignes[0];
}
