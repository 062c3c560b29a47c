// Test support: a sound record with a path and a version set by the test, and a decoder that
// makes a sound of a given length for each path (or fails for paths the test names), counting
// its calls.
#pragma once

#include "audio/cache.h"
#include "audio/son_fichier.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

namespace tam_tests {

class SonTest : public tam_audio::SonFichier {
public:
    SonTest(std::string chemin, std::int64_t mtime = 1) : chemin_(std::move(chemin)), mtime_(mtime) {}
    std::string chemin() const override { return chemin_; }
    std::int64_t mtime() const override { return mtime_.load(); }
    void marquer_illisible() noexcept override { illisible_.store(true); }
    bool illisible() const noexcept override { return illisible_.load(); }
    double volume() const noexcept override { return 1.0; }
    void changer(std::int64_t mtime) { mtime_.store(mtime); }

private:
    const std::string chemin_;
    std::atomic<std::int64_t> mtime_;
    std::atomic<bool> illisible_{false};
};

inline std::shared_ptr<SonTest> son_fichier(std::string chemin, std::int64_t mtime = 1) {
    return std::make_shared<SonTest>(std::move(chemin), mtime);
}

class DecodeurTest {
public:
    // Sounds of `trames` frames (4 bytes each), except for paths listed in `illisibles`.
    explicit DecodeurTest(std::size_t trames = 100000) : trames_(trames) {}

    void longueur(const std::string& chemin, std::size_t trames) {
        std::lock_guard<std::mutex> g(verrou_);
        longueurs_[chemin] = trames;
    }
    void illisible(const std::string& chemin) {
        std::lock_guard<std::mutex> g(verrou_);
        illisibles_.insert(chemin);
    }
    // Runs before each decoding, on the decoding thread (to hold it, for example).
    void avant(std::function<void(const std::string&)> f) { avant_ = std::move(f); }

    int appels(const std::string& chemin) const {
        std::lock_guard<std::mutex> g(verrou_);
        auto it = appels_.find(chemin);
        return it == appels_.end() ? 0 : it->second;
    }
    int appels() const {
        std::lock_guard<std::mutex> g(verrou_);
        int n = 0;
        for (const auto& [c, k] : appels_) n += k;
        return n;
    }

    tam_audio::Cache::Decodeur fonction() {
        return [this](const std::filesystem::path& p) {
            const std::string chemin = p.string();
            if (avant_) avant_(chemin);
            std::size_t trames = trames_;
            {
                std::lock_guard<std::mutex> g(verrou_);
                ++appels_[chemin];
                if (illisibles_.count(chemin)) throw std::runtime_error("Unrecognized audio format");
                if (auto it = longueurs_.find(chemin); it != longueurs_.end()) trames = it->second;
            }
            return tam_audio::faire_decode(std::vector<std::int16_t>(trames * 2, 1));
        };
    }

private:
    std::size_t trames_;
    mutable std::mutex verrou_;
    std::map<std::string, std::size_t> longueurs_;
    std::set<std::string> illisibles_;
    std::map<std::string, int> appels_;
    std::function<void(const std::string&)> avant_;
};

} // namespace tam_tests
