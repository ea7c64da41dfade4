/*
 * Fetches the asset pack of a challenge and answers questions about its look from it. LoadAssets
 * checks the pack name, fetches the pack and keeps it in currentChallengeBundle; the getters read
 * from that pointer and fall back to neutral values while it is null. Failures end as a logged
 * error and a false result, so callers have no rejection to handle.
 */
#include "social/services/ChallengeAssetsLoader.h"

#include <algorithm>
#include <cctype>

#include "core/logger/TovuLogger.h"
#include "engine/data/PathValidator.h"
#include "server/assets/AssetLoader.h"

namespace Tovu::Challenges {

using Core::Logger::TovuLogger;

// For example, "Attack_Blast" becomes "challenges/attack_blast". The lambda takes an unsigned char
// because std::tolower is undefined for negative values other than EOF, which a plain char can
// hold.
std::string ChallengeAssetsLoader::PackName(const std::string& bundleId) {
    std::string name = "challenges/" + bundleId;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

Engine::Promise<bool> ChallengeAssetsLoader::LoadAssets(const std::string& bundleId) {
    if (!bundlesActive) {
        TovuLogger::Error("Challenge assets from built-in resources are not supported yet: " + bundleId);
        return Engine::Promise<bool>::Resolved(false);
    }
    const std::string name = PackName(bundleId);
    // The id comes from the server and becomes a cache path.
    if (!Engine::PathValidator::IsValid(name)) {
        TovuLogger::Error("can't load challenge bundle at " + name + ": not a valid pack name");
        return Engine::Promise<bool>::Resolved(false);
    }
    // The promise is declared outside the try so that a fetch that throws at once becomes a
    // rejection and takes the same error path as one that fails later.
    Engine::Promise<std::shared_ptr<Engine::AssetPack>> fetch;
    try {
        fetch = fetchPack ? fetchPack(name) : Assets::AssetLoader::GetBundle(name, false);
    } catch (...) {
        fetch = Engine::Promise<std::shared_ptr<Engine::AssetPack>>::Rejected(std::current_exception());
    }
    return fetch.Then(
        [this, name](const std::shared_ptr<Engine::AssetPack>& pack) {
            if (!pack) {
                TovuLogger::Error("can't load challenge bundle at " + name);
                return false;
            }
            // The held pack is replaced just on success. After a failed load an earlier pack stays
            // in place and AssetsLoaded keeps its answer.
            currentChallengeBundle = pack;
            std::string names;
            for (const auto& asset : pack->AssetNames()) {
                names += (names.empty() ? "" : ",") + asset;
            }
            TovuLogger::Warn(names);
            return true;
        },
        [name](const std::exception_ptr& failure) {
            TovuLogger::Error(failure, "can't load challenge bundle at " + name);
            return false;
        });
}

bool ChallengeAssetsLoader::AssetsLoaded() const {
    return bundlesActive && currentChallengeBundle != nullptr;
}

// A missing pack, a pack without the config and a config that does not load all end at the same
// error line and null. Callers must check the result.
std::shared_ptr<ChallengeBundleConfig> ChallengeAssetsLoader::BundleConfig() const {
    if (currentChallengeBundle && currentChallengeBundle->Contains(bundleConfigAssetPath)) {
        if (auto config = currentChallengeBundle->LoadAsset<ChallengeBundleConfig>(bundleConfigAssetPath)) {
            return config;
        }
    }
    TovuLogger::Error(kNoBundleConfig);
    return nullptr;
}

// The config is looked up anew on each call, so the error line is repeated on each call made
// without one.
Engine::Color ChallengeAssetsLoader::ProgressBarColor() const {
    const auto config = BundleConfig();
    return config ? config->progressBarColor : Engine::Color::White();
}

std::string ChallengeAssetsLoader::ChallengeTitle() const {
    const auto config = BundleConfig();
    return config ? config->challengeTitle : std::string();
}

// A pack without this icon is an accepted case, so null comes back with no error line, unlike a
// missing bundle config.
std::shared_ptr<Engine::Texture2D> ChallengeAssetsLoader::CurrentChallengeReelsIcon() const {
    if (!currentChallengeBundle || !currentChallengeBundle->Contains(challengeReelsIconAssetPath)) {
        return nullptr;
    }
    return currentChallengeBundle->LoadAsset<Engine::Texture2D>(challengeReelsIconAssetPath);
}

}  // namespace Tovu::Challenges
