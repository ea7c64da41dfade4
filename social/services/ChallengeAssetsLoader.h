#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Texture2D.h"
#include "engine/packs/AssetPack.h"
#include "social/services/ChallengeBundleConfig.h"

namespace Tovu::Challenges {

// The assets that give the live challenge its look, from the challenge's downloadable pack
// ("challenges/<bundle id>", lower-cased). Assets are read from the pack by name on every read.
//
// Challenges shipped in built-in resources (`bundlesActive` false) need the challenge view templates, which
// are not built yet: loading then reports false with an error line.
class ChallengeAssetsLoader : public Engine::Object {
public:
    static constexpr const char* kTypeName = "ChallengeAssetsLoader";
    static constexpr const char* kNoBundleConfig =
        "Trying to retrieve challenge bundle config but no bundle is loaded. please check if challenge is "
        "active";

    std::string challengeIconAssetPath = "ChallengeIcon";
    std::string challengeIconSpriteAssetPath = "challenge_icon";
    std::string challengeReelsIconAssetPath = "challenge_reels_icon";
    std::string challengeTopBarIconAssetPath = "ChallengeIcon";
    std::string challengeDescriptionViewAssetPath = "ChallengeView";
    std::string challengeRibbonAssetPath = "ChallengeRibbon";
    std::string descriptionRowPath = "ChallengeRow";
    std::string bundleConfigAssetPath = "ChallengeBundleConfig";
    std::string progressBarMaterialPath = "ProgressBarMat";
    bool bundlesActive = true;

    // The loaded pack, or null.
    std::shared_ptr<Engine::AssetPack> currentChallengeBundle;

    // Where packs come from: the asset loader's GetBundle unless set (tests).
    std::function<Engine::Promise<std::shared_ptr<Engine::AssetPack>>(const std::string&)> fetchPack;

    // The pack name of a bundle id: "challenges/" + id, lower-cased as a whole.
    static std::string PackName(const std::string& bundleId);

    // Resolves true once the pack is held; false (never rejects) with the error "can't load challenge bundle
    // at <pack>" when it cannot be fetched.
    Engine::Promise<bool> LoadAssets(const std::string& bundleId);
    bool AssetsLoaded() const;

    // From the pack's bundle config; without one the error line above, then white and the empty text.
    Engine::Color ProgressBarColor() const;
    std::string ChallengeTitle() const;
    // The challenge's reel symbol from the pack; null when none is loaded or the pack has none.
    std::shared_ptr<Engine::Texture2D> CurrentChallengeReelsIcon() const;

    TOVU_JSON_RECORD(ChallengeAssetsLoader, (challengeIconAssetPath), (challengeIconSpriteAssetPath),
                     (challengeReelsIconAssetPath), (challengeTopBarIconAssetPath),
                     (challengeDescriptionViewAssetPath), (challengeRibbonAssetPath), (descriptionRowPath),
                     (bundleConfigAssetPath), (progressBarMaterialPath), (bundlesActive))

private:
    std::shared_ptr<ChallengeBundleConfig> BundleConfig() const;
};

}  // namespace Tovu::Challenges
