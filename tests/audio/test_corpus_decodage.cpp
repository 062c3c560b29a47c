// Broken sound files against the decoder process, the preloader and the engine: every file of a
// mutated corpus either decodes into a sound within the bounds or is refused with a decoding
// failure, nothing goes wrong in the program's own code while the library reads them, the
// preloader gets through all of them, and a good file still decodes and plays afterwards.
#include "audio/cache.h"
#include "audio/moteur.h"
#include "audio/prechargeur.h"
#include "audio/processus_decodeur.h"
#include "corpus_mute.h"
#include "outils_audio.h"
#include "son_test.h"
#include "../outils/attente.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

using namespace tam_audio;
using tam_tests::attendre;
using tam_tests::CorpusMute;
using tam_tests::DossierTemporaire;
using tam_tests::FichierMute;

namespace {

constexpr std::uint32_t GRAINE = 15;

// The engine plays `son` into the cable, sample for sample.
void verifier_lecture(const Decode& son) {
    Moteur m;
    m.gain_sons = 1.0;
    auto source = tam_tests::source();
    m.jouer(source, son);
    const std::size_t n = std::min<std::size_t>(son->frames(), 4096);
    const std::vector<float> micro(n, 0.0f);
    std::vector<float> cable(n * 2);
    m.callback_principal(micro.data(), cable.data(), n);
    for (std::size_t i = 0; i < n * 2; ++i)
        ASSERT_EQ(cable[i], static_cast<float>(son->echantillons()[i]) / 32768.0f) << i;
}

// The AddressSanitizer reports whose first two frames lie in the program's sources.
std::string rapports_du_programme(const std::string& erreurs) {
    std::string trouves;
    for (std::size_t debut = erreurs.find("ERROR: AddressSanitizer"); debut != std::string::npos;
         debut = erreurs.find("ERROR: AddressSanitizer", debut + 1)) {
        const std::size_t fin = std::min(erreurs.find("SUMMARY:", debut), erreurs.size());
        const std::string rapport = erreurs.substr(debut, fin - debut);
        for (const char* cadre : {"\n    #0 ", "\n    #1 "}) {
            const std::size_t ligne = rapport.find(cadre);
            if (ligne == std::string::npos) continue;
            if (rapport.substr(ligne + 1, rapport.find('\n', ligne + 1) - ligne - 1).find(TAM_SOURCES) != std::string::npos) {
                trouves += rapport;
                break;
            }
        }
    }
    return trouves;
}

} // namespace

TEST(CorpusDecodage, ChaqueFichierAbimeSeDecodeOuEstRefuseEtUnBonFichierJoueEnsuite) {
    DossierTemporaire dossier;
    CorpusMute corpus(dossier.chemin());
    const std::vector<FichierMute> fichiers = corpus.muter(400, GRAINE);
    const auto journal = dossier / "decodeur.err";
    ProcessusDecodeur p(TAMBREL);
    p.rediriger_erreurs(journal);

    int decodes = 0, refuses = 0, arrets = 0;
    for (const FichierMute& f : fichiers) {
        SCOPED_TRACE(f.chemin.filename().string() + " (" + f.mutation + ")");
        try {
            const Decode d = p.decoder(f.chemin);
            EXPECT_GT(d->frames(), 0u);
            EXPECT_LE(d->octets(), OCTETS_MAX_SON);
            ++decodes;
        } catch (const ErreurDecodage& e) {
            EXPECT_STRNE(e.what(), "");
            ++(std::string_view(e.what()).starts_with("Le décodeur s'est arrêté") ? arrets : refuses);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "pas une erreur de décodage : " << e.what();
        }
    }
    std::cout << fichiers.size() << " fichiers abîmés (graine " << GRAINE << ") : " << decodes << " décodés, " << refuses
              << " refusés, " << arrets << " arrêts du décodeur\n";

    // What the decoder process wrote. The libraries are not instrumented: undefined behaviour can
    // only be reported in the program's own code, while a memory report is the program's when
    // the fault or the call that led to it lies in its sources.
    const std::string erreurs = tam_tests::lire_fichier(journal);
    EXPECT_EQ(erreurs.find("runtime error"), std::string::npos) << erreurs;
    EXPECT_EQ(rapports_du_programme(erreurs), "");

    initialiser_mixeur();
    for (const auto& bon : corpus.bons()) {
        SCOPED_TRACE(bon.filename().string());
        const Decode d = p.decoder(bon);
        EXPECT_EQ(d->echantillons(), decoder_sur_place(bon)->echantillons());
        verifier_lecture(d);
    }
}

TEST(CorpusDecodage, LePrechargeurPasseTousLesFichiersAbimesEtLaFenetreDecodeEnsuite) {
    DossierTemporaire dossier;
    CorpusMute corpus(dossier.chemin());
    const std::vector<FichierMute> fichiers = corpus.muter(150, GRAINE + 1);
    configurer_decodeur(TAMBREL);

    Cache cache;
    Prechargeur prechargeur(cache);
    std::vector<std::shared_ptr<SonFichier>> sons;
    for (const FichierMute& f : fichiers) sons.push_back(tam_tests::son_fichier(f.chemin.string()));
    // A good file at the end of the list: reached only if no bad one stopped the thread.
    const auto dernier = tam_tests::son_fichier(corpus.bons().front().string());
    sons.push_back(dernier);
    prechargeur.demander(sons);
    ASSERT_TRUE(attendre([&] { return cache.get(*dernier) != nullptr; }, std::chrono::minutes(10)));
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        const bool cache_ = cache.get(*sons[i]) != nullptr;
        EXPECT_NE(cache_, sons[i]->illisible()) << fichiers[i].chemin.filename() << " (" << fichiers[i].mutation << ")";
    }

    // The play road: a sound not yet decoded, decoded now on this thread, plays.
    const auto clic = tam_tests::son_fichier(corpus.bons().back().string());
    ASSERT_FALSE(cache.get(*clic));
    verifier_lecture(cache.obtenir(*clic));
}
